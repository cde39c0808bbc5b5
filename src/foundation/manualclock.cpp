/*
 * Keeps time as plain numbers that change only through advance() and setNow(), so timer code runs
 * without real waiting. The entry list holds weak pointers and the ManualTimer given to the caller
 * owns the entry, so dropping that timer cancels it. advance() steps from one due entry to the
 * next and runs each callback on the calling thread with the mutex released.
 */
#include "foundation/manualclock.h"

#include <algorithm>
#include <limits>

namespace velmora {

struct ManualClock::Entry {
    TimeInterval fireAt;
    TimeInterval interval;
    bool repeats;
    bool valid = true;
    std::function<void()> fire;
};

class ManualClock::ManualTimer final : public Timer {
public:
    explicit ManualTimer(std::shared_ptr<Entry> entry) : m_entry(std::move(entry)) {}
    ~ManualTimer() override { invalidate(); }
    void invalidate() override { m_entry->valid = false; }
    bool isValid() const override { return m_entry->valid; }

private:
    std::shared_ptr<Entry> m_entry;
};

ManualClock::ManualClock(TimeInterval start) : m_now(start) {}

TimeInterval ManualClock::now() const
{
    std::lock_guard lock(m_mutex);
    return m_now;
}

TimeInterval ManualClock::monotonicNow() const
{
    std::lock_guard lock(m_mutex);
    return m_monotonic;
}

TimerPtr ManualClock::schedule(TimeInterval interval, bool repeats, std::function<void()> fire)
{
    std::lock_guard lock(m_mutex);
    // A negative delay counts as due now, but nothing fires until advance() runs; advance(0) is
    // enough.
    auto entry = std::make_shared<Entry>(Entry{m_now + std::max(0.0, interval), interval, repeats, true,
                                               std::move(fire)});
    m_entries.push_back(entry);
    return std::make_shared<ManualTimer>(entry);
}

void ManualClock::advance(TimeInterval seconds)
{
    std::unique_lock lock(m_mutex);
    // With now at 100 and a repeating 3-second timer, advance(10) fires at 103, 106 and 109 and
    // ends at 110.
    const TimeInterval target = m_now + seconds;
    for (;;) {
        // Drop timers that were invalidated or whose owner let go of them.
        std::erase_if(m_entries, [](const std::weak_ptr<Entry>& weak) {
            auto e = weak.lock();
            return !e || !e->valid;
        });
        std::shared_ptr<Entry> next;
        for (const auto& weak : m_entries) {
            auto e = weak.lock();
            if (e && e->fireAt <= target && (!next || e->fireAt < next->fireAt))
                next = e;
        }
        if (!next)
            break;
        m_monotonic += std::max(0.0, next->fireAt - m_now);
        m_now = std::max(m_now, next->fireAt);
        // The entry is updated before its callback runs, so a callback that invalidates its timer
        // has the last word. A repeating timer with an interval of zero or less fires once;
        // otherwise this loop would never end.
        if (next->repeats && next->interval > 0)
            next->fireAt += next->interval;
        else
            next->valid = false;
        auto fire = next->fire;
        lock.unlock();
        fire();
        lock.lock();
    }
    m_monotonic += std::max(0.0, target - m_now);
    m_now = std::max(m_now, target);
}

void ManualClock::setNow(TimeInterval t)
{
    std::lock_guard lock(m_mutex);
    const TimeInterval shift = t - m_now;
    m_now = t;
    // Timers keep their remaining time, as run-loop timers do when the wall clock jumps.
    for (const auto& weak : m_entries) {
        // A timer due at 105 when now is 100 is due at 55 after a jump to 50.
        if (auto e = weak.lock())
            e->fireAt += shift;
    }
}

int ManualClock::pendingTimers() const
{
    std::lock_guard lock(m_mutex);
    return int(std::count_if(m_entries.begin(), m_entries.end(), [](const std::weak_ptr<Entry>& weak) {
        auto e = weak.lock();
        return e && e->valid;
    }));
}

}  // namespace velmora
