// Sleep and wake from a stand-in for logind on a private bus that plays the system bus.
#include "platform/linux/logindsleepwatcher.h"
#include "xtestsupport.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velmora::platform;
using velmora::testing::waitUntil;

namespace {

QString busAddress;

// Sends PrepareForSleep from its own connection, owning login1's name or not.
class Login1 {
public:
    explicit Login1(const QString& connectionName, bool ownsName)
        : m_bus(QDBusConnection::connectToBus(busAddress, connectionName))
    {
        if (ownsName)
            m_bus.registerService(QStringLiteral("org.freedesktop.login1"));
    }
    ~Login1() { QDBusConnection::disconnectFromBus(m_bus.name()); }

    void prepareForSleep(bool sleeping)
    {
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/login1"),
                                                         QStringLiteral("org.freedesktop.login1.Manager"),
                                                         QStringLiteral("PrepareForSleep"));
        signal << sleeping;
        m_bus.send(signal);
        m_bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.DBus"));  // the bus has it once this returns
    }

private:
    QDBusConnection m_bus;
};

TEST(LogindSleepWatcher, reportsSleepAndWakeFromLogindOnly)
{
    LogindSleepWatcher watcher;
    QStringList notices;
    QObject::connect(&watcher, &LogindSleepWatcher::willSleep, [&] { notices << QStringLiteral("sleep"); });
    QObject::connect(&watcher, &LogindSleepWatcher::didWake, [&] { notices << QStringLiteral("wake"); });
    ASSERT_TRUE(watcher.start());

    Login1 impostor(QStringLiteral("impostor"), false);
    impostor.prepareForSleep(true);  // not from logind: ignored
    Login1 logind(QStringLiteral("logind"), true);
    logind.prepareForSleep(true);
    logind.prepareForSleep(false);

    ASSERT_TRUE(waitUntil([&] { return notices.size() >= 2; })) << notices.join(u',').toStdString();
    EXPECT_EQ(notices, (QStringList{"sleep", "wake"}));
}

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir dir;
    QProcess daemon;
    daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=/usr/share/dbus-1/session.conf"), QStringLiteral("--nofork"),
                                                 QStringLiteral("--print-address=1"),
                                                 QStringLiteral("--address=unix:path=%1/system_bus_socket").arg(dir.path())});
    if (!daemon.waitForReadyRead(10000))
        return 1;
    busAddress = QString::fromUtf8(daemon.readLine().trimmed());
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", busAddress.toUtf8());
    int result = 0;
    {
        QCoreApplication app(argc, argv);
        result = RUN_ALL_TESTS();
    }
    daemon.kill();
    daemon.waitForFinished(5000);
    return result;
}
