#pragma once
#include "foundation/deadline.h"

#include <functional>

namespace velmora {

namespace platform {
class DoNotDisturb;
}

// Switches the desktop's do-not-disturb mode for the user. On this desktop the "Focus shortcut" of the
// onboarding is the desktop's own switch: it is there or it is not, and there is nothing to install.
class DNDHelper {
public:
    static void setControl(platform::DoNotDisturb* control);

    static bool haveUserAddedFocusShortcut();
    static void installFocusShortcut();
    // Turns it on or off without waiting for the desktop; `turned` (may be empty) says later whether it was.
    static void turnDND(bool on, std::function<void(bool turned)> turned);
    // For the quit: starts switching it off; the function returned waits for that until the deadline.
    static std::function<void(Deadline)> beginDisablingDND();
};

}  // namespace velmora
