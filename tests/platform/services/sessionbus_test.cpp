// The session bus of the tests' desktop (tests/support/test-desktop.sh): it holds what the desktop started on
// it for the test and starts nothing on demand, so no service of the machine's answers a test unasked.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

TEST(TestDesktopBus, startsNoServiceOnDemand)
{
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    ASSERT_TRUE(bus) << "no session bus";
    const QDBusReply<QStringList> activatable = bus->call(QStringLiteral("ListActivatableNames"));
    ASSERT_TRUE(activatable.isValid()) << activatable.error().message().toStdString();
    EXPECT_EQ(activatable.value().join(QLatin1Char(' ')).toStdString(), "org.freedesktop.DBus");
    // A service the machine offers its own sessions (dconf's) is not started here.
    const QDBusReply<void> started = bus->startService(QStringLiteral("ca.desrt.dconf"));
    EXPECT_FALSE(started.isValid());
    EXPECT_FALSE(bus->isServiceRegistered(QStringLiteral("ca.desrt.dconf")).value());
}

}  // namespace
