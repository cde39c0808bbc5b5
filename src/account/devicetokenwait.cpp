#include "account/devicetokenwait.h"

#include "foundation/log.h"

namespace velmora {

DeviceTokenWait::DeviceTokenWait(Clock& clock, TimeInterval interval, Hooks hooks)
    : m_clock(clock), m_interval(interval), m_hooks(std::move(hooks))
{
}

DeviceTokenWait::~DeviceTokenWait() { stop(); }

void DeviceTokenWait::start()
{
    if (isRunning())
        return;
    m_timer = m_clock.schedule(m_interval, true, [this] { tick(); });
}

// The timer is only invalidated here, not released: a tick may be running inside it.
void DeviceTokenWait::restart()
{
    stop();
    start();
}

void DeviceTokenWait::stop()
{
    if (m_timer)
        m_timer->invalidate();
}

void DeviceTokenWait::tick()
{
    if (!m_hooks.stillWanted()) {
        LOG_INFO("AccountService: the account no longer needs the device token, the wait for it ends....");
        stop();
        return;
    }
    if (m_hooks.deviceToken().isEmpty()) {
        LOG_INFO("AccountService: still waiting for the device token before the socket connects....");
        return;
    }
    stop();
    LOG_INFO("AccountService: device token is present, setting up the socket connection with it....");
    m_hooks.connect();
}

}  // namespace velmora
