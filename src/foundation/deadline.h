#pragma once
// A moment by which some work must be over, on the monotonic clock of the computer. The termination steps
// share one, so that the program ends in time whatever the database or a peer does. It is real time, as
// the waits it bounds (a lock, a socket) are.
#include <algorithm>
#include <chrono>

namespace velmora {

class Deadline {
public:
    using Clock = std::chrono::steady_clock;

    static Deadline in(std::chrono::milliseconds time) { return Deadline(Clock::now() + time); }
    static Deadline never() { return Deadline(Clock::time_point::max()); }

    Clock::time_point at() const { return m_at; }
    bool isNever() const { return m_at == Clock::time_point::max(); }
    bool hasPassed() const { return Clock::now() >= m_at; }
    // The time left, zero once it has passed.
    std::chrono::milliseconds remaining() const
    {
        if (isNever())
            return std::chrono::milliseconds::max();
        return std::max(std::chrono::milliseconds(0),
                        std::chrono::duration_cast<std::chrono::milliseconds>(m_at - Clock::now()));
    }
    Deadline earliest(Deadline other) const { return Deadline(std::min(m_at, other.m_at)); }

private:
    explicit Deadline(Clock::time_point at) : m_at(at) {}
    Clock::time_point m_at;
};

}  // namespace velmora
