#pragma once
// A network monitor that tests switch by hand; the program never links it.
#include "server/networkmonitor.h"

#include <mutex>

namespace velmora::server {

class FakeNetworkMonitor final : public NetworkMonitor {
public:
    void start(std::function<void()> onReachable, std::function<void()> onUnreachable) override
    {
        std::lock_guard lock(m_mutex);
        m_onReachable = std::move(onReachable);
        m_onUnreachable = std::move(onUnreachable);
    }
    void becomeReachable() { call(true); }
    void becomeUnreachable() { call(false); }

private:
    void call(bool reachable)
    {
        std::function<void()> handler;
        {
            std::lock_guard lock(m_mutex);
            handler = reachable ? m_onReachable : m_onUnreachable;
        }
        if (handler)
            handler();
    }
    std::mutex m_mutex;
    std::function<void()> m_onReachable;
    std::function<void()> m_onUnreachable;
};

}  // namespace velmora::server
