#pragma once
#include <QString>

namespace velmora {

namespace platform {
class AccessibilityPermission;
}

// Whether the program may watch global input, and where the user gives that permission.
class AccessibilityHelper {
public:
    static void setPermission(platform::AccessibilityPermission* permission);
    static platform::AccessibilityPermission* permission();

    // True when trusted. When not, logs the refusal and, with `openSettings`, shows the desktop's place for it.
    static bool checkAccessabilityPermission(bool openSettings);
    // Why the permission is refused, for the user; empty when trusted or unknown.
    static QString refusalReason();
};

}  // namespace velmora
