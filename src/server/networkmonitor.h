#pragma once
// The system's view of whether a network connection is up, as two events. The real one rides on Qt's
// QNetworkInformation; when no backend loads there is none, and only probes move the reachability flag.
#include <functional>
#include <memory>

namespace velmora::server {

class NetworkMonitor {
public:
    virtual ~NetworkMonitor() = default;
    // The handlers may be called on any thread, for as long as the monitor lives.
    virtual void start(std::function<void()> onReachable, std::function<void()> onUnreachable) = 0;
};

// QNetworkInformation's reachability; nothing when no backend can be loaded. Call on the main thread.
std::unique_ptr<NetworkMonitor> createSystemNetworkMonitor();

}  // namespace velmora::server
