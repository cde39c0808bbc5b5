#pragma once
// The system's view of whether a network connection is up, as two events. The real one rides on Qt's
// QNetworkInformation; when no backend loads there is none, and only probes move the reachability flag.
#include <functional>
#include <memory>
#include <mutex>

namespace velmora::server {

class NetworkMonitor {
public:
    virtual ~NetworkMonitor() = default;
    // The handlers may be called on any thread, for as long as the monitor lives.
    virtual void start(std::function<void()> onReachable, std::function<void()> onUnreachable) = 0;
};

// QNetworkInformation's reachability; nothing when no backend can be loaded. Call on the main thread.
std::unique_ptr<NetworkMonitor> createSystemNetworkMonitor();

// A monitor that tests switch by hand.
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
