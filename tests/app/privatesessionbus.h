#pragma once
// A session bus of the test's own that starts no services (no keyring answers, so secrets go to the 0600
// file), with the fake notification server on it.
#include "fakenotificationserver.h"
#include "support/peerready.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QString>

#include <memory>

class PrivateSessionBus {
public:
    // The bus listens in `folder`; `name` names the test's own connection.
    bool start(const QString& folder, const QString& name)
    {
        m_name = name;
        m_process.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=" VELMORA_SESSION_BUS_CONFIG),
                                                        "--address=unix:dir=" + folder, "--nofork", "--print-address=1"});
        if (!m_process.waitForReadyRead(int(std::chrono::milliseconds(velmora::testsupport::peerReadyTime).count())))
            return false;
        address = QString::fromUtf8(m_process.readLine()).trimmed();
        auto connection = QDBusConnection::connectToBus(address, m_name);
        if (!connection.isConnected())
            return false;
        notifications = std::make_unique<FakeNotificationServer>(connection);
        return notifications->isRegistered();
    }

    ~PrivateSessionBus()
    {
        notifications.reset();
        if (!m_name.isEmpty())
            QDBusConnection::disconnectFromBus(m_name);
        m_process.kill();
        m_process.waitForFinished(2000);
    }

    // Whether a client of the bus owns `service` (the program's single-instance name, say).
    bool ownsName(const QString& service) const
    {
        return QDBusConnection(m_name).interface()->isServiceRegistered(service).value();
    }

    // The bus daemon's process.
    qint64 pid() const { return m_process.processId(); }

    QString address;
    std::unique_ptr<FakeNotificationServer> notifications;

private:
    QProcess m_process;
    QString m_name;
};
