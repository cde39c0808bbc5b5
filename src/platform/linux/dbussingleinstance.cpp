/*
 * Keeps one instance per application id and lets a later start pass its request to the running
 * one. With a session bus the claim is a bus name and requests are method calls; without one it is
 * a lock file, with a local socket that carries one-line requests. claim, isRunning and the ask
 * methods choose between the two by the same connection test. Both routes end in showWindow or
 * openUrl, which emit the signals for the program, and release gives the claim back.
 */
#include "platform/linux/dbussingleinstance.h"

#include "foundation/log.h"
#include "platform/private/applicationid.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

namespace velmora::platform {

namespace {
constexpr int askTimeoutMs = 3000;
const QByteArray showWindowRequest = "showWindow\n";
const QByteArray showWindowAnswer = "ok\n";
const QByteArray openUrlPrefix = "openUrl ";
// 8208 bytes for a whole line; the openUrl prefix and the line break take 9 of them.
constexpr qint64 longestRequest = 16 + 8 * 1024;
}  // namespace

DBusSingleInstance::DBusSingleInstance(QDBusConnection bus, QString runtimeDir, QObject* parent)
    : SingleInstance(parent), m_bus(std::move(bus)), m_runtimeDir(std::move(runtimeDir))
{
    if (m_runtimeDir.isEmpty())
        m_runtimeDir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

DBusSingleInstance::~DBusSingleInstance() { release(); }

// True means this process holds the id, also when it had claimed it before. A second, different id
// is refused while one is held. False covers another holder as well as an error.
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
    // The name has an owner already. DontQueueService keeps us from inheriting it later without
    // noticing.
    if (reply.value() != QDBusConnectionInterface::ServiceRegistered)
        return false;
    // A failure here does not undo the claim: the process still counts as the single instance, but
    // requests over the bus will not reach it.
    if (!m_bus.registerObject(busObjectPath, this, QDBusConnection::ExportScriptableSlots))
        LOG_ERROR(QStringLiteral("SingleInstance: can't offer %1 on the bus").arg(busObjectPath));
    return true;
}

bool DBusSingleInstance::claimLockFile(const QString& appId)
{
    LOG_INFO(QStringLiteral("SingleInstance: no session bus, using a lock file for %1").arg(appId));
    QDir().mkpath(m_runtimeDir);
    auto lock = std::make_unique<QLockFile>(runtimePath(appId, ".lock"));
    lock->setStaleLockTime(0);  // a lock is stale only when its process is gone
    // Does not wait: a held lock means another instance, and the caller should learn that at once.
    if (!lock->tryLock(0))
        return false;
    m_lock = std::move(lock);
    listenOnLocalSocket(appId);
    return true;
}

void DBusSingleInstance::listenOnLocalSocket(const QString& appId)
{
    const QString path = runtimePath(appId, ".socket");
    QLocalServer::removeServer(path);  // left by a holder that died; the lock says none is alive
    m_localServer = new QLocalServer(this);
    m_localServer->setSocketOptions(QLocalServer::UserAccessOption);
    // As with the bus object, the claim stands without a listener; later starts just get no
    // answer.
    if (!m_localServer->listen(path)) {
        LOG_ERROR(QStringLiteral("SingleInstance: can't listen on %1: %2").arg(path, m_localServer->errorString()));
        return;
    }
    connect(m_localServer, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_localServer->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                // A request may arrive in pieces, so nothing is read before a full line is there.
                // A sender that exceeds the limit without a line break is cut off.
                if (!socket->canReadLine()) {
                    if (socket->bytesAvailable() > longestRequest)
                        socket->disconnectFromServer();
                    return;
                }
                // A line over the limit comes back without its line break, so it matches neither
                // request below and the connection closes unanswered.
                const QByteArray request = socket->readLine(longestRequest + 1);
                if (request == showWindowRequest) {
                    socket->write(showWindowAnswer);
                    showWindow();
                } else if (request.startsWith(openUrlPrefix) && request.endsWith('\n')) {
                    // Strips the 8-byte prefix and the line break: "openUrl app:x" plus line break
                    // gives "app:x".
                    const QString url = QString::fromUtf8(request.mid(openUrlPrefix.size()).chopped(1));
                    if (isForwardableUrl(url)) {
                        socket->write(showWindowAnswer);
                        openUrl(url);
                    }
                }
                // An answer still being written goes out before the connection closes. An unknown
                // or refused request gets none, which the asking side takes as failure.
                socket->disconnectFromServer();
            });
        }
    });
}

void DBusSingleInstance::release()
{
    if (m_claimed.isEmpty())
        return;
    // The lock, not the present state of the bus, tells which way the claim was made. The server
    // goes before the lock: closing it removes the socket file, which could already belong to the
    // next holder if the lock were free.
    if (m_lock) {
        delete std::exchange(m_localServer, nullptr);
        m_lock->unlock();
        m_lock.reset();
    } else if (m_bus.isConnected()) {
        m_bus.unregisterObject(busObjectPath);
        // Not waited for: a bus that does not answer holds up no exit, and the bus frees the name anyway
        // once this process is gone. Later calls on this connection reach the bus after it.
        QDBusMessage releaseName = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ReleaseName"));
        releaseName << m_claimed;
        m_bus.send(releaseName);
    }
    // Cleared last, because the ReleaseName call above still needs the id. A further release, such
    // as the one in the destructor, then does nothing.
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
    // Without a bus the only way to tell is to try the lock. With the default stale time the probe
    // could take over a lock that a live process has held for long, hence 0.
    QLockFile probe(runtimePath(appId, ".lock"));
    probe.setStaleLockTime(0);
    // Only a lock held by someone else counts as running; other errors, such as a folder that
    // cannot be written, answer false.
    if (!probe.tryLock(0))
        return probe.error() == QLockFile::LockFailedError;
    // The probe must not keep the lock, or it would block a real claim.
    probe.unlock();
    return false;
}

bool DBusSingleInstance::askToShowWindow(const QString& appId)
{
    if (!isApplicationId(appId))
        return false;
    if (!m_bus.isConnected())
        return askOverLocalSocket(appId, showWindowRequest);
    return askOverBus(appId, QStringLiteral("showWindow"), {});
}

bool DBusSingleInstance::askToOpenUrl(const QString& appId, const QString& url)
{
    // A line break inside the URL would end the socket request early, so it is checked before
    // either route is taken.
    if (!isApplicationId(appId) || !isForwardableUrl(url)) {
        LOG_ERROR("SingleInstance: refusing to hand over a URL that is empty, too long or has a line break");
        return false;
    }
    if (!m_bus.isConnected())
        return askOverLocalSocket(appId, openUrlPrefix + url.toUtf8() + '\n');
    return askOverBus(appId, QStringLiteral("openUrl"), {url});
}

bool DBusSingleInstance::askOverBus(const QString& appId, const QString& method, const QVariantList& arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall(appId, busObjectPath, busInterface, method);
    call.setArguments(arguments);
    // Blocks the calling thread without running its event loop, for at most 3 seconds.
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, askTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        LOG_ERROR(QStringLiteral("SingleInstance: %1 did not answer %2: %3").arg(appId, method, reply.errorMessage()));
        return false;
    }
    return true;
}

void DBusSingleInstance::showWindow()
{
    LOG_INFO("SingleInstance: another start asked to show the window....");
    Q_EMIT showWindowRequested();
}

void DBusSingleInstance::openUrl(const QString& url)
{
    // The URL holds the sign-in code: only that a URL came is logged.
    if (!isForwardableUrl(url)) {
        // Checked here as well because a call from the bus arrives directly, without the check
        // made in the socket handler.
        LOG_ERROR("SingleInstance: a URL from another start is refused: empty, too long or with a line break");
        return;
    }
    LOG_INFO("SingleInstance: another start handed over a URL....");
    Q_EMIT openUrlRequested(url);
}

bool DBusSingleInstance::askOverLocalSocket(const QString& appId, const QByteArray& request)
{
    QLocalSocket socket;
    socket.connectToServer(runtimePath(appId, ".socket"));
    if (!socket.waitForConnected(askTimeoutMs)) {
        LOG_ERROR(QStringLiteral("SingleInstance: %1 did not answer showWindow: %2").arg(appId, socket.errorString()));
        return false;
    }
    socket.write(request);
    // One deadline for the whole answer: if the first piece takes 1 second, 2 remain for the rest.
    // Connecting has its own 3 seconds, so the call can block for about 6 in total.
    const QDeadlineTimer deadline(askTimeoutMs);
    while (!socket.canReadLine() && socket.waitForReadyRead(int(deadline.remainingTime()))) {
    }
    // The loop also ends on a timeout or a closed connection, so a full line is checked for once
    // more; anything but the exact answer is a failure.
    return socket.canReadLine() && socket.readLine(64) == showWindowAnswer;
}

QString DBusSingleInstance::runtimePath(const QString& appId, const char* suffix) const
{
    // The claiming and the asking process must arrive at the same path, so both need the same
    // runtime folder.
    return m_runtimeDir + u'/' + appId + QLatin1String(suffix);
}

}  // namespace velmora::platform
