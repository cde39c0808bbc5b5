#include "platform/linux/dbussingleinstance.h"

#include "foundation/log.h"
#include "platform/private/applicationid.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

namespace velmora::platform {

namespace {
constexpr int askTimeoutMs = 3000;
}

DBusSingleInstance::DBusSingleInstance(QDBusConnection bus, QString runtimeDir, QObject* parent)
    : SingleInstance(parent), m_bus(std::move(bus)), m_runtimeDir(std::move(runtimeDir))
{
    if (m_runtimeDir.isEmpty())
        m_runtimeDir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

DBusSingleInstance::~DBusSingleInstance() { release(); }

bool DBusSingleInstance::claim(const QString& appId)
{
    if (!isApplicationId(appId)) {
        LOG_ERROR(QStringLiteral("SingleInstance: refusing the application id '%1'").arg(appId));
        return false;
    }
    if (!m_claimed.isEmpty())
        return m_claimed == appId;
    const bool claimed = m_bus.isConnected() ? claimBusName(appId) : claimLockFile(appId);
    if (claimed)
        m_claimed = appId;
    return claimed;
}

bool DBusSingleInstance::claimBusName(const QString& appId)
{
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = m_bus.interface()->registerService(
        appId, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid()) {
        LOG_ERROR(QStringLiteral("SingleInstance: can't claim %1: %2").arg(appId, reply.error().message()));
        return false;
    }
    if (reply.value() != QDBusConnectionInterface::ServiceRegistered)
        return false;
    if (!m_bus.registerObject(busObjectPath, this, QDBusConnection::ExportScriptableSlots))
        LOG_ERROR(QStringLiteral("SingleInstance: can't offer %1 on the bus").arg(busObjectPath));
    return true;
}

bool DBusSingleInstance::claimLockFile(const QString& appId)
{
    LOG_INFO(QStringLiteral("SingleInstance: no session bus, using a lock file for %1").arg(appId));
    QDir().mkpath(m_runtimeDir);
    auto lock = std::make_unique<QLockFile>(lockFilePath(appId));
    lock->setStaleLockTime(0);  // a lock is stale only when its process is gone
    if (!lock->tryLock(0))
        return false;
    m_lock = std::move(lock);
    return true;
}

void DBusSingleInstance::release()
{
    if (m_claimed.isEmpty())
        return;
    if (m_lock) {
        m_lock->unlock();
        m_lock.reset();
    } else if (m_bus.isConnected()) {
        m_bus.unregisterObject(busObjectPath);
        m_bus.interface()->unregisterService(m_claimed);
    }
    m_claimed.clear();
}

bool DBusSingleInstance::isRunning(const QString& appId) const
{
    if (!isApplicationId(appId))
        return false;
    if (appId == m_claimed)
        return true;
    if (m_bus.isConnected())
        return m_bus.interface()->isServiceRegistered(appId).value();
    QLockFile probe(lockFilePath(appId));
    probe.setStaleLockTime(0);
    if (!probe.tryLock(0))
        return probe.error() == QLockFile::LockFailedError;
    probe.unlock();
    return false;
}

bool DBusSingleInstance::askToShowWindow(const QString& appId)
{
    if (!isApplicationId(appId) || !m_bus.isConnected())
        return false;
    const QDBusMessage call = QDBusMessage::createMethodCall(appId, busObjectPath, busInterface, QStringLiteral("showWindow"));
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, askTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        LOG_ERROR(QStringLiteral("SingleInstance: %1 did not answer showWindow: %2").arg(appId, reply.errorMessage()));
        return false;
    }
    return true;
}

void DBusSingleInstance::showWindow()
{
    LOG_INFO("SingleInstance: another start asked to show the window....");
    Q_EMIT showWindowRequested();
}

QString DBusSingleInstance::lockFilePath(const QString& appId) const
{
    return m_runtimeDir + u'/' + appId + QStringLiteral(".lock");
}

}  // namespace velmora::platform
