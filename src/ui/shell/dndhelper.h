#pragma once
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
    static void enableDND();
    static void disableDND();
};

}  // namespace velmora
