#pragma once
// Which level the status icon shows while the user works: from the latest Focus score, and during the
// focus countdown that runs when the user leaves a workflow while Focus is High and rising.
#include "foundation/clock.h"
#include "foundation/enums.h"

#include <functional>
#include <optional>

namespace velmora {

struct FocusReading {
    double value = 0;  // 0 to 100
    StatsLevel level = StatsLevel::Low;
    bool positiveTrend = false;
};
using FocusSource = std::function<std::optional<FocusReading>()>;

// The status icon as the updater drives it.
class StatusIconDisplay {
public:
    virtual ~StatusIconDisplay() = default;
    virtual StatsLevel displayedStatsLevel() const = 0;
    // Sets the level without changing the image (only used to release the inactive latch).
    virtual void setDisplayedStatsLevel(StatsLevel level) = 0;
    virtual void updateStatusItemIcon(StatsLevel level) = 0;
};

class StatusBarUpdater {
public:
    StatusBarUpdater(Clock& clock, FocusSource focus, StatusIconDisplay& display);

    void updateStatusBarIcon();
    void userActivityDetected();
    void userSwitchedToSameApp();
    void activeAppChanged();

    bool isCountdownHeld() const { return m_barIconUpdaterTimer != nullptr; }
    int secondsSpent() const { return m_secondsSpent; }

    // The icon level for a Focus reading, when no countdown decides it.
    static StatsLevel levelForFocus(const FocusReading& focus);

private:
    void iconUpdateTimerElapsed();
    void finalTimeIntervalElapsed();
    void scheduleStep(int seconds, void (StatusBarUpdater::*step)());
    void clearTimer();

    Clock& m_clock;
    FocusSource m_focus;
    StatusIconDisplay& m_display;
    int m_timerIntervalSec = 15;
    TimerPtr m_barIconUpdaterTimer;
    TimerPtr m_retiredTimer;
    int m_secondsSpent = 0;
};

}  // namespace velmora
