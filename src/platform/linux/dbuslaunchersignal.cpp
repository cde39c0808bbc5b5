#include "platform/linux/dbuslaunchersignal.h"

#include "foundation/log.h"
#include "platform/private/applicationid.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace velmora::platform {

DBusLauncherSignal::DBusLauncherSignal(QDBusConnection bus, QObject* parent)
    : LauncherSignal(parent), m_bus(std::move(bus))
{
}

bool DBusLauncherSignal::postKillLauncher(const QString& senderAppId)
{
    if (!m_bus.isConnected()) {
        LOG_ERROR(QStringLiteral("LauncherSignal: no session bus, can't send killLauncher: %1").arg(m_bus.lastError().message()));
        return false;
    }
    QDBusMessage message = QDBusMessage::createSignal(busObjectPath, busInterface, killLauncherSignalName);
    message << senderAppId;
    if (!m_bus.send(message)) {
        LOG_ERROR(QStringLiteral("LauncherSignal: can't send killLauncher: %1").arg(m_bus.lastError().message()));
        return false;
    }
    // Qt has no flush: one blocking round trip makes sure the signal has left before the caller goes on.
    m_bus.interface()->isServiceRegistered(senderAppId);
    return true;
}

bool DBusLauncherSignal::observeKillLauncher(const QString& mainAppId)
{
    if (!isApplicationId(mainAppId) || !m_bus.isConnected()) {
        LOG_ERROR(QStringLiteral("LauncherSignal: can't listen for killLauncher from '%1'").arg(mainAppId));
        return false;
    }
    if (!m_mainAppId.isEmpty())
        m_bus.disconnect(m_mainAppId, busObjectPath, busInterface, killLauncherSignalName, this,
                         SLOT(killLauncherArrived(QString)));
    m_mainAppId = mainAppId;
    // Naming the service makes the bus deliver only what the owner of that name sent.
    return m_bus.connect(mainAppId, busObjectPath, busInterface, killLauncherSignalName, this,
                         SLOT(killLauncherArrived(QString)));
}

void DBusLauncherSignal::killLauncherArrived(const QString& senderAppId)
{
    if (senderAppId != m_mainAppId)
        return;
    Q_EMIT killLauncherReceived();
}

}  // namespace velmora::platform
