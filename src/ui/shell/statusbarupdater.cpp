/*
 * Turns Focus readings into status icon levels, either at once or through a countdown of one-shot
 * timers. A switch of app while Focus is High and rising starts the countdown, whose steps lower
 * the icon after 15, 30, 45 and 57 seconds and end at Low after 62. While m_barIconUpdaterTimer is
 * held, ordinary updates leave the icon alone; clearTimer gives it back to them.
 */
#include "ui/shell/statusbarupdater.h"

#include "foundation/log.h"

#include <cmath>

namespace velmora {

StatusBarUpdater::StatusBarUpdater(Clock& clock, FocusSource focus, StatusIconDisplay& display)
    : m_clock(clock)
    , m_focus(std::move(focus))
    , m_display(display)
{
}

StatsLevel StatusBarUpdater::levelForFocus(const FocusReading& focus)
{
    const double rounded = std::round(focus.value);  // halves away from zero
    if (focus.level == StatsLevel::High && focus.positiveTrend)
        return StatsLevel::High;
    // Without a positive trend, 0.4 rounds to 0 and gives Level_Up, while 0.5 rounds to 1 and
    // gives Level_Down.
    if (focus.positiveTrend || rounded <= 0)
        return StatsLevel::Level_Up;
    return StatsLevel::Level_Down;
}

void StatusBarUpdater::updateStatusBarIcon()
{
    // The pointer stays set after the last countdown step too, so this returns early until
    // clearTimer runs.
    if (m_barIconUpdaterTimer) {
        LOG_DEBUG("StatusBarUpdater: updateStatusBarIcon - icon timer is running so nothing to do...");
        return;
    }
    const auto focus = m_focus ? m_focus() : std::nullopt;
    if (!focus) {
        LOG_DEBUG("StatusBarUpdater: no Focus score yet, the program may just have started...");
        return;
    }
    m_display.updateStatusItemIcon(levelForFocus(*focus));
}

void StatusBarUpdater::userActivityDetected()
{
    if (m_display.displayedStatsLevel() != StatsLevel::Inactive)
        return;
    // StatusBarController ignores new levels while it displays Inactive, so the latch is released
    // before the update.
    m_display.setDisplayedStatsLevel(StatsLevel::Unkown);
    updateStatusBarIcon();
}

void StatusBarUpdater::clearTimer()
{
    if (m_barIconUpdaterTimer)
        m_barIconUpdaterTimer->invalidate();
    m_barIconUpdaterTimer.reset();
}

void StatusBarUpdater::userSwitchedToSameApp()
{
    // Cancelled first, as updateStatusBarIcon returns early while a timer is held.
    clearTimer();
    if (m_focus && m_focus())
        updateStatusBarIcon();
    else
        LOG_DEBUG("StatusBarUpdater: no Focus score yet on a switch inside the workflow...");
}

void StatusBarUpdater::activeAppChanged()
{
    const auto focus = m_focus ? m_focus() : std::nullopt;
    // Without a reading a running countdown goes on, as clearTimer comes after this return.
    if (!focus) {
        LOG_DEBUG("StatusBarUpdater: no producitivity found, may be app just started...");
        return;
    }
    clearTimer();
    m_secondsSpent = 0;
    if (focus->level == StatsLevel::High && focus->positiveTrend) {
        m_timerIntervalSec = 15;
        scheduleStep(15, &StatusBarUpdater::iconUpdateTimerElapsed);
        return;
    }
    LOG_DEBUG("StatusBarUpdater: productivity is NOT high...");
    updateStatusBarIcon();
}

void StatusBarUpdater::scheduleStep(int seconds, void (StatusBarUpdater::*step)())
{
    // The step that schedules the next one runs inside the old timer's callback: keep that timer alive
    // until the step after.
    m_retiredTimer = std::move(m_barIconUpdaterTimer);
    m_barIconUpdaterTimer = m_clock.schedule(seconds, false, [this, step] { (this->*step)(); });
}

void StatusBarUpdater::iconUpdateTimerElapsed()
{
    // Adds the interval that just ran out before the next one is chosen: 45 sets 12, so the next
    // call reaches 57, and the final step follows 5 seconds later.
    m_secondsSpent += m_timerIntervalSec;
    m_timerIntervalSec = 15;
    LOG_DEBUG(QStringLiteral("StatusBarUpdater: total time spent -%1").arg(m_secondsSpent));
    switch (m_secondsSpent) {
    case 15: m_display.updateStatusItemIcon(StatsLevel::High_75); break;
    case 30: m_display.updateStatusItemIcon(StatsLevel::High_50); break;
    case 45:
        m_timerIntervalSec = 12;
        m_display.updateStatusItemIcon(StatsLevel::High_25);
        break;
    case 57:
        m_display.updateStatusItemIcon(StatsLevel::High_Red);
        m_timerIntervalSec = 5;
        scheduleStep(5, &StatusBarUpdater::finalTimeIntervalElapsed);
        return;
    default: break;
    }
    scheduleStep(m_timerIntervalSec, &StatusBarUpdater::iconUpdateTimerElapsed);
}

void StatusBarUpdater::finalTimeIntervalElapsed()
{
    LOG_DEBUG("StatusBarUpdater: final time interval has elapsed, used has switched to new task...");
    m_display.updateStatusItemIcon(StatsLevel::Low);
}

}  // namespace velmora
