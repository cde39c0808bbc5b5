#pragma once
// Whether the program can reach the internet now. The flag is true at creation; the monitor's unreachable
// event clears it at once; only a probe that got an HTTP answer (any status) sets it again. A failed probe
// probes again 5 s later (times NETWORK_TIMER_SCALE). At most one probe is in flight and one re-probe
// scheduled. Every change is posted as "reachabilityChangedNotification". Without a product server
// configured nothing is probed: the monitor's reachable event sets the flag again by itself.
#include "foundation/clock.h"

#include <atomic>
#include <memory>

namespace velmora {
class Executor;
class NotificationCenter;
class UserDefaults;
}  // namespace velmora

namespace velmora::server {

class NetworkMonitor;
class NetworkThread;

inline const QString reachabilityChangedNotification = QStringLiteral("reachabilityChangedNotification");

class ReachabilityManager {
public:
    // `monitor` may be null (no events: probes alone). State changes happen on `home` (the main queue in
    // the program), where the clock's timers must be able to fire. Everything must outlive the manager.
    ReachabilityManager(NetworkThread& network, const UserDefaults& defaults, Clock& clock,
                        std::unique_ptr<NetworkMonitor> monitor, Executor& home, NotificationCenter& notifications);
    ~ReachabilityManager();
    ReachabilityManager(const ReachabilityManager&) = delete;
    ReachabilityManager& operator=(const ReachabilityManager&) = delete;

    // Installs the monitor's handlers and queues the first probe.
    void start();

    // Never blocks; any thread.
    bool reachableFlag() const;

    // Starts one probe unless one is in flight or a re-probe is already scheduled.
    void checkReachabilityViaHTTP();
    // How many probes this manager has started (Qt's HTTP layer may send a probe whose connection was closed
    // without an answer a second time, so the server can see more).
    int probesStarted() const;

    struct State;

private:
    std::shared_ptr<State> m_state;
    std::unique_ptr<NetworkMonitor> m_monitor;
};

}  // namespace velmora::server
