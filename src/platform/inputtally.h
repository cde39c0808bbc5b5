#pragma once
// Input counted on a thread of its own, waiting for the main thread (or a queue) to take it: per kind of
// event, by the minute in which it arrived. The counting side never waits: every count is an atomic
// add, and taking exchanges the counts for zero, so nothing is lost or counted twice however the two
// sides interleave.
#include "platform/inputmonitor.h"

#include <QtGlobal>

#include <array>
#include <atomic>
#include <vector>

namespace velmora::platform {

// What was counted since the last take.
struct InputArrivals {
    struct Count {
        qint64 minute = 0;  // whole minutes since 1970
        InputEventKind kind = InputEventKind::KeyDown;
        int count = 0;
    };
    std::vector<Count> counts;  // oldest minute first
    qint64 lastEventMs = 0;     // arrival of the last counted event, ms since 1970; 0 when none
    InputEventKind lastKind = InputEventKind::KeyDown;

    bool empty() const { return counts.empty(); }
    int total() const;
};

class InputTally {
public:
    static constexpr int kKinds = 5;

    // The counting thread: one event of `kind` arrived at `arrivalMs` (ms since 1970). True when the tally
    // had nothing waiting before: the taker should be told, once, that there is something to take.
    bool add(InputEventKind kind, qint64 arrivalMs);
    // Any thread, one taker at a time: everything counted so far; the tally starts again from nothing.
    InputArrivals take();

private:
    // One slot per minute, reused an hour later; a taker an hour late finds the counts under a newer minute,
    // but finds them all.
    struct Slot {
        std::atomic<qint64> minute{-1};
        std::array<std::atomic<quint32>, kKinds> counts{};
    };
    std::array<Slot, 60> m_slots{};
    std::atomic<qint64> m_lastEventMs{0};
    std::atomic<int> m_lastKind{0};
    std::atomic<bool> m_waiting{false};
};

}  // namespace velmora::platform
