/*
 * Turns Qt's reachability changes into two calls, one for a connection and one for its loss. The
 * factory loads a backend first and makes a monitor only if that worked; start() then connects the
 * handlers, and the destructor cuts that connection.
 */
#include "server/networkmonitor.h"

#include "foundation/log.h"

#include <QNetworkInformation>
#include <QObject>

namespace velmora::server {

namespace {

class SystemNetworkMonitor final : public NetworkMonitor {
public:
    explicit SystemNetworkMonitor(QNetworkInformation* information) : m_information(information) {}
    // The connection's context is the information object, not this monitor, so without the
    // disconnect the handlers would still be called after the monitor is gone.
    ~SystemNetworkMonitor() override { QObject::disconnect(m_connection); }

    void start(std::function<void()> onReachable, std::function<void()> onUnreachable) override
    {
        m_connection = QObject::connect(
            m_information, &QNetworkInformation::reachabilityChanged, m_information,
            [onReachable = std::move(onReachable), onUnreachable = std::move(onUnreachable)](
                QNetworkInformation::Reachability reachability) {
                switch (reachability) {
                case QNetworkInformation::Reachability::Disconnected:
                    onUnreachable();
                    break;
                case QNetworkInformation::Reachability::Online:
                case QNetworkInformation::Reachability::Site:
                case QNetworkInformation::Reachability::Local:
                    onReachable();
                    break;
                // Unknown says nothing either way: neither handler runs, and what the last change
                // reported stands.
                case QNetworkInformation::Reachability::Unknown:
                    break;
                }
            });
    }

private:
    QNetworkInformation* m_information;
    QMetaObject::Connection m_connection;
};

}  // namespace

std::unique_ptr<NetworkMonitor> createSystemNetworkMonitor()
{
    if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        LOG_INFO("No network information backend: reachability is judged by probes alone");
        return nullptr;
    }
    return std::make_unique<SystemNetworkMonitor>(QNetworkInformation::instance());
}

}  // namespace velmora::server
