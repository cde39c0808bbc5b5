/*
 * Switches do-not-disturb through one control shared by the whole process and logs each outcome.
 * Without a control the shortcut counts as absent and every switch reports "unchanged".
 */
#include "ui/shell/dndhelper.h"

#include "foundation/log.h"
#include "platform/donotdisturb.h"

namespace velmora {

namespace {
// Borrowed, not owned: whoever sets it must clear it or keep it alive.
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

void DNDHelper::turnDND(bool on, std::function<void(bool)> turned)
{
    const auto report = [on, turned = std::move(turned)](bool done) {
        LOG_INFO(QLatin1String(on ? "EnableDND: DnDStatus - " : "DisableDND: DnDStatus - ")
                 + QLatin1String(done ? (on ? "on" : "off") : "unchanged"));
        if (turned)
            turned(done);
    };
    // With no control, `turned` runs before turnDND returns, so callers must be ready for an
    // immediate answer.
    if (!g_dndControl)
        report(false);
    else
        g_dndControl->turnInBackground(on, report);
}

std::function<void(Deadline)> DNDHelper::beginDisablingDND()
{
    // Switching starts here, not when the returned function runs. That function holds its own copy
    // of the wait, and an empty one logs "unchanged".
    std::function<bool(Deadline)> switching = g_dndControl ? g_dndControl->beginDisabling() : nullptr;
    return [switching = std::move(switching)](Deadline by) {
        const bool done = switching && switching(by);
        LOG_INFO(QStringLiteral("DisableDND: DnDStatus - ") + (done ? "off" : "unchanged"));
    };
}

}  // namespace velmora
