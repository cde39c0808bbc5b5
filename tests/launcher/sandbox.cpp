/*
 * Builds a login session under a temporary folder and acts on its private bus. The constructor
 * connects to the bus, makes the HOME and XDG folders and enters them in a copy of the test
 * process's environment. That copy affects only programs started with it, not the test itself. The
 * other methods write the shared settings file or use the connection, which the destructor closes
 * by name.
 */
#include "sandbox.h"

#include "waitfor.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDir>
#include <QFile>
#include <QUuid>

#include <csignal>

// Members are initialised in the order of their declaration, so the bus and the unique connection
// name exist before the connection that needs both.
Sandbox::Sandbox()
    : m_connectionName(QUuid::createUuid().toString()),
      m_connection(QDBusConnection::connectToBus(m_bus.address(), m_connectionName)),
      m_environment(QProcessEnvironment::systemEnvironment())
{
    const QString home = path(QStringLiteral("home"));
    for (const char* dir : {"home/.config", "home/.local/share", "home/.cache"})
        QDir().mkpath(path(QString::fromLatin1(dir)));
    QDir().mkpath(path(QStringLiteral("run")));
    // The XDG rules ask for a runtime folder that only its owner can enter.
    QFile::setPermissions(path(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    m_environment.insert(QStringLiteral("HOME"), home);
    m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    m_environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    m_environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("run")));
    m_environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus.address());
}

Sandbox::~Sandbox() { QDBusConnection::disconnectFromBus(m_connectionName); }

QString Sandbox::suitePath() const
{
    return path(QStringLiteral("home/.config/Velmora/group.org.velmora.Velmora.share.conf"));
}

void Sandbox::writeSuite(const QByteArray& content) const
{
    QDir().mkpath(path(QStringLiteral("home/.config/Velmora")));
    QFile file(suitePath());
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(content);
}

bool Sandbox::isOwned(const QString& busName)
{
    const QDBusReply<bool> reply = m_connection.interface()->isServiceRegistered(busName);
    // A failed call counts as not owned.
    return reply.isValid() && reply.value();
}

void Sandbox::sendKillLauncher(const QString& appId, QDBusConnection* connection)
{
    QDBusMessage message = QDBusMessage::createSignal(QStringLiteral("/org/velmora/Velmora"),
                                                      QStringLiteral("org.velmora.Velmora"), QStringLiteral("killLauncher"));
    message << appId;
    (connection ? *connection : m_connection).send(message);
}

void Sandbox::endOwnerOf(const QString& busName)
{
    const QDBusReply<uint> pid = m_connection.interface()->servicePid(busName);
    // Without an owner there is nothing to end, and kill with pid 0 would signal the test's own
    // process group.
    if (!pid.isValid() || pid.value() == 0)
        return;
    ::kill(pid_t(pid.value()), SIGTERM);
    // SIGTERM leaves the process 10 seconds to give up the name before it is killed.
    if (!waitFor([&] { return !isOwned(busName); }, 10000))
        ::kill(pid_t(pid.value()), SIGKILL);
}
