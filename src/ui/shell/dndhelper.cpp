#include "ui/shell/dndhelper.h"

#include "foundation/log.h"
#include "ui/shell/shellports.h"

namespace velmora {

namespace {
DoNotDisturbPort* g_dndControl = nullptr;

DoNotDisturbPort& control()
{
    static NoDoNotDisturb none;
    return g_dndControl ? *g_dndControl : none;
}
}  // namespace

void DNDHelper::setControl(DoNotDisturbPort* control) { g_dndControl = control; }

bool DNDHelper::haveUserAddedFocusShortcut()
{
    const bool present = control().isSupported();
    LOG_DEBUG(QStringLiteral("Velmora Focus shortcut present: ") + (present ? "true" : "false"));
    return present;
}

void DNDHelper::installFocusShortcut()
{
    LOG_INFO("DNDHelper: this desktop has no do-not-disturb switch that Velmora can use....");
}

void DNDHelper::enableDND()
{
    const bool done = control().setEnabled(true);
    LOG_INFO(QStringLiteral("EnableDND: DnDStatus - ") + (done ? "on" : "unchanged"));
}

void DNDHelper::disableDND()
{
    const bool done = control().setEnabled(false);
    LOG_INFO(QStringLiteral("DisableDND: DnDStatus - ") + (done ? "off" : "unchanged"));
}

}  // namespace velmora
