#include "server/reachabilitymanager.h"

#include "foundation/executor.h"
#include "foundation/log.h"
#include "foundation/notificationcenter.h"
#include "server/networkmonitor.h"
#include "server/networkthread.h"
#include "server/private/transfer.h"
#include "server/serversettings.h"

namespace velmora::server {

namespace {
constexpr TimeInterval kReprobeDelay = 5.0;
constexpr int kProbeTimeoutMs = 60'000;
}  // namespace

// Shared with the callbacks in flight, so that a late answer after the manager is gone finds a dead state.
struct ReachabilityManager::State : std::enable_shared_from_this<State> {
    NetworkThread& network;
    const UserDefaults& defaults;
    Clock& clock;
    Executor& home;
    NotificationCenter& notifications;
    std::atomic<bool> reachable{true};
    std::atomic<int> probesStarted{0};
    // Only touched on `home`.
    bool alive = true;
    bool probeInFlight = false;
    TimerPtr reprobe;

    State(NetworkThread& n, const UserDefaults& d, Clock& c, Executor& h, NotificationCenter& nc)
        : network(n), defaults(d), clock(c), home(h), notifications(nc)
    {
    }

    void setReachable(bool value)
    {
        reachable.store(value);
        notifications.post(reachabilityChangedNotification);
    }

    void unreachableEvent()
    {
        reachable.store(false);
        LOG_DEBUG("Reachability: Not reachable");
        notifications.post(reachabilityChangedNotification);
    }

    // Every reader of the flag guards a request to the product server: without one configured nothing is
    // probed, so that nothing at all is sent.
    Checked<QUrl> probeTarget() const
    {
        const ServerSettings settings(defaults);
        if (auto base = settings.baseUrl(); !base)
            return base;
        return settings.reachabilityProbeUrl();
    }

    void reachableEvent()
    {
        // Without a probe target nothing else could ever set the flag again.
        const auto target = probeTarget();
        if (!target) {
            setReachable(true);
            return;
        }
        probe();
    }

    void probe()
    {
        if (!alive || probeInFlight || (reprobe && reprobe->isValid()))
            return;
        const auto target = probeTarget();
        if (!target) {
            logSettingErrorOnce(target.error);
            return;
        }
        probeInFlight = true;
        ++probesStarted;
        QUrl url = *target;
        url.setPath(url.path() + QStringLiteral("/"));
        std::weak_ptr<State> weak = shared_from_this();
        network.async([weak, url, &network = network] {
            QNetworkRequest request(url);
            request.setTransferTimeout(kProbeTimeoutMs);
            request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
            detail::startTransfer(network.accessManager(), detail::TransferRequest{request, "HEAD", std::nullopt},
                                  [weak](detail::TransferResult result) {
                                      const auto state = weak.lock();
                                      if (!state)
                                          return;
                                      state->home.async([weak, result = std::move(result)] {
                                          if (const auto s = weak.lock())
                                              s->probeAnswered(result);
                                      });
                                  });
        });
    }

    void probeAnswered(const detail::TransferResult& result)
    {
        probeInFlight = false;
        if (!alive)
            return;
        if (result.status) {
            LOG_DEBUG(QStringLiteral("ReachabilityManager: HTTP Status check passed and code is - %1").arg(*result.status));
            setReachable(true);
            return;
        }
        LOG_DEBUG("ReachabilityManager: HTTP Status check failed ...");
        reachable.store(false);
        std::weak_ptr<State> weak = shared_from_this();
        reprobe = clock.schedule(kReprobeDelay * ServerSettings(defaults).networkTimerScale(), false, [weak] {
            if (const auto s = weak.lock()) {
                s->reprobe.reset();
                s->probe();
            }
        });
    }
};

ReachabilityManager::ReachabilityManager(NetworkThread& network, const UserDefaults& defaults, Clock& clock,
                                         std::unique_ptr<NetworkMonitor> monitor, Executor& home,
                                         NotificationCenter& notifications)
    : m_state(std::make_shared<State>(network, defaults, clock, home, notifications)), m_monitor(std::move(monitor))
{
}

ReachabilityManager::~ReachabilityManager()
{
    m_state->alive = false;
    m_state->reprobe.reset();
    m_monitor.reset();
}

void ReachabilityManager::start()
{
    std::weak_ptr<State> weak = m_state;
    if (m_monitor) {
        m_monitor->start(
            [weak] {
                if (const auto s = weak.lock())
                    s->home.async([weak] {
                        if (const auto state = weak.lock())
                            state->reachableEvent();
                    });
            },
            [weak] {
                if (const auto s = weak.lock())
                    s->unreachableEvent();
            });
    }
    m_state->home.async([weak] {
        if (const auto s = weak.lock())
            s->probe();
    });
}

bool ReachabilityManager::reachableFlag() const { return m_state->reachable.load(); }

int ReachabilityManager::probesStarted() const { return m_state->probesStarted.load(); }

void ReachabilityManager::checkReachabilityViaHTTP()
{
    std::weak_ptr<State> weak = m_state;
    m_state->home.async([weak] {
        if (const auto s = weak.lock())
            s->probe();
    });
}

}  // namespace velmora::server
