#include "ui/shell/dndhelper.h"

#include "foundation/log.h"
#include "platform/donotdisturb.h"

namespace velmora {

namespace {
platform::DoNotDisturb* g_dndControl = nullptr;
}  // namespace

void DNDHelper::setControl(platform::DoNotDisturb* control) { g_dndControl = control; }

bool DNDHelper::haveUserAddedFocusShortcut()
{
    const bool present = g_dndControl && g_dndControl->isSupported();
    LOG_DEBUG(QStringLiteral("Velmora Focus shortcut present: ") + (present ? "true" : "false"));
    return present;
}

void DNDHelper::installFocusShortcut()
{
    LOG_INFO("DNDHelper: this desktop has no do-not-disturb switch that Velmora can use....");
}

void DNDHelper::enableDND()
{
    const bool done = g_dndControl && g_dndControl->enable();
    LOG_INFO(QStringLiteral("EnableDND: DnDStatus - ") + (done ? "on" : "unchanged"));
}

void DNDHelper::disableDND()
{
    const bool done = g_dndControl && g_dndControl->disable();
    LOG_INFO(QStringLiteral("DisableDND: DnDStatus - ") + (done ? "off" : "unchanged"));
}

std::function<void(Deadline)> DNDHelper::beginDisablingDND()
{
    std::function<bool(Deadline)> switching = g_dndControl ? g_dndControl->beginDisabling() : nullptr;
    return [switching = std::move(switching)](Deadline by) {
        const bool done = switching && switching(by);
        LOG_INFO(QStringLiteral("DisableDND: DnDStatus - ") + (done ? "off" : "unchanged"));
    };
}

}  // namespace velmora
