#include "ui/shell/accessibilityhelper.h"

#include "foundation/log.h"
#include "platform/accessibility.h"

namespace velmora {

namespace {
platform::AccessibilityPermission* g_permission = nullptr;
}

void AccessibilityHelper::setPermission(platform::AccessibilityPermission* permission) { g_permission = permission; }
platform::AccessibilityPermission* AccessibilityHelper::permission() { return g_permission; }

bool AccessibilityHelper::checkAccessabilityPermission(bool openSettings)
{
    if (g_permission && g_permission->isTrusted())
        return true;
    if (openSettings && g_permission)
        g_permission->openSettings();
    LOG_ERROR("Reading Accessibility privileges - Current access status false");
    return false;
}

QString AccessibilityHelper::refusalReason() { return g_permission ? g_permission->refusalReason() : QString(); }

}  // namespace velmora
