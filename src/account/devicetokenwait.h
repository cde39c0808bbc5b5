#pragma once
// The wait for the device's own token before the live channel opens for an account that is not confirmed
// yet: one check every 12 s (scaled), the first one 12 s after the start. One wait at a time; a tick
// connects only while the account still asks for the device token.
#include "foundation/clock.h"

#include <QString>

#include <functional>

namespace velmora {

class DeviceTokenWait {
public:
    struct Hooks {
        std::function<QString()> deviceToken;  // "" while none is fresh
        std::function<bool()> stillWanted;
        std::function<void()> connect;
    };

    DeviceTokenWait(Clock& clock, TimeInterval interval, Hooks hooks);
    ~DeviceTokenWait();

    // Starts a wait unless one is running.
    void start();
    // Starts the wait anew: the next check comes one interval from now.
    void restart();
    void stop();
    bool isRunning() const { return m_timer && m_timer->isValid(); }

private:
    void tick();

    Clock& m_clock;
    TimeInterval m_interval;
    Hooks m_hooks;
    TimerPtr m_timer;
};

}  // namespace velmora
