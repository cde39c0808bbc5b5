#pragma once
#include "foundation/clock.h"

#include <map>
#include <mutex>
#include <vector>

namespace velmora {

// A clock that only moves when told to; its timers fire, in time order, inside advance().
class ManualClock final : public Clock {
public:
    explicit ManualClock(TimeInterval start = 1'800'000'000.0);

    TimeInterval now() const override;
    // Starts at 0 and moves only with advance(): setNow() is a wall clock set by hand.
    TimeInterval monotonicNow() const override;
    TimerPtr schedule(TimeInterval interval, bool repeats, std::function<void()> fire) override;

    // Moves time forward by `seconds`, firing every timer that comes due on the way at its own time.
    void advance(TimeInterval seconds);
    // Jumps to a time without firing anything (a clock set back or forward by the user).
    void setNow(TimeInterval t);
    int pendingTimers() const;

private:
    struct Entry;
    class ManualTimer;
    mutable std::recursive_mutex m_mutex;
    TimeInterval m_now;
    TimeInterval m_monotonic = 0;
    std::vector<std::weak_ptr<Entry>> m_entries;
};

}  // namespace velmora
