#pragma once
// A session bus of the test's own that starts no services (no keyring answers, so secrets go to the 0600
// file), with a fake notification server on it, for the real program under test.
#include "fakenotificationserver.h"

#include <QDBusConnection>
#include <QFile>
#include <QProcess>
#include <QString>

#include <memory>

class PrivateSessionBus {
public:
    ~PrivateSessionBus() { stop(); }

    // Starts the bus with its configuration written into `folder`; false when it did not come up.
    bool start(const QString& folder)
    {
        QFile config(folder + QStringLiteral("/bus.conf"));
        if (!config.open(QIODevice::WriteOnly))
            return false;
        config.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                     " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                     "<busconfig><type>session</type><listen>unix:tmpdir=/tmp</listen>"
                     "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                     "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
        config.close();
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--nofork"),
                        QStringLiteral("--print-address=1")});
        if (!m_daemon.waitForReadyRead(5000))
            return false;
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        auto connection = QDBusConnection::connectToBus(m_address, connectionName());
        if (!connection.isConnected())
            return false;
        notifications = std::make_unique<FakeNotificationServer>(connection);
        return notifications->isRegistered();
    }

    void stop()
    {
        notifications.reset();
        QDBusConnection::disconnectFromBus(connectionName());
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.kill();
            m_daemon.waitForFinished(2000);
        }
    }

    const QString& address() const { return m_address; }

    std::unique_ptr<FakeNotificationServer> notifications;

private:
    QString connectionName() const { return QStringLiteral("velmora-test-bus-%1").arg(quintptr(this)); }

    QProcess m_daemon;
    QString m_address;
};
