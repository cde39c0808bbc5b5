#pragma once
// Time and timers, injected everywhere so that tests can run a simulated day in milliseconds.
#include <QDateTime>
#include <functional>
#include <memory>

namespace velmora {

using TimeInterval = double;  // seconds

class Timer {
public:
    virtual ~Timer() = default;
    virtual void invalidate() = 0;
    virtual bool isValid() const = 0;
};
// Dropping the last reference invalidates the timer.
using TimerPtr = std::shared_ptr<Timer>;

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since 1970: the wall clock, which the user or the network may set back or forward.
    virtual TimeInterval now() const = 0;
    // Seconds from a fixed moment, never set by anyone and stopped while the computer is suspended:
    // compared with now(), it tells a wall clock that jumped.
    virtual TimeInterval monotonicNow() const = 0;
    // Calls `fire` on the thread that scheduled it after `interval` seconds, and again every `interval`
    // seconds when `repeats`. The scheduling thread must run an event loop (the real clock) or be the
    // thread that advances the manual clock.
    virtual TimerPtr schedule(TimeInterval interval, bool repeats, std::function<void()> fire) = 0;

    QDateTime nowDateTime() const { return QDateTime::fromMSecsSinceEpoch(qint64(now() * 1000.0)); }
};

// Wall-clock time and Qt timers.
Clock& systemClock();

}  // namespace velmora
