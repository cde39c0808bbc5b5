// The system tray as a desktop whose panel starts after the program has it: openbox with no tray at first;
// the test starts the tray (trayer) and ends it, twice, as a late panel at login and a panel that restarts
// (test-desktop.sh --tray=later). And a StatusNotifierItem watcher that comes and goes on the session bus.
#include "platform/linux/x11systemtrayhost.h"
#include "xtestsupport.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QProcess>
#include <gtest/gtest.h>

using namespace velmora::platform;
using velmora::testing::waitUntil;

TEST(SystemTrayHostTest, followsATrayThatComesAndGoesWhileTheProgramRuns)
{
    const QString trayCommand = qEnvironmentVariable("VELMORA_TEST_TRAY");
    ASSERT_FALSE(trayCommand.isEmpty()) << "needs a desktop without a tray yet (test-desktop.sh --tray=later)";
    X11SystemTrayHost host;
    int changes = 0;
    QObject::connect(&host, &SystemTrayHost::changed, [&] { ++changes; });
    EXPECT_FALSE(host.isPresent());

    for (int round = 1; round <= 2; ++round) {
        QProcess tray;
        tray.setProcessChannelMode(QProcess::ForwardedChannels);
        tray.start(QStringLiteral("bash"), {QStringLiteral("-c"), QStringLiteral("exec ") + trayCommand});
        ASSERT_TRUE(tray.waitForStarted(10'000));
        ASSERT_TRUE(waitUntil([&] { return host.isPresent(); }, 60'000)) << "round " << round;
        EXPECT_EQ(changes, 2 * round - 1);

        tray.terminate();
        ASSERT_TRUE(tray.waitForFinished(30'000));
        ASSERT_TRUE(waitUntil([&] { return !host.isPresent(); }, 60'000)) << "round " << round;
        EXPECT_EQ(changes, 2 * round);
    }
}

TEST(SystemTrayHostTest, followsAStatusNotifierWatcherOnTheSessionBus)
{
    const QString watcher = QStringLiteral("org.kde.StatusNotifierWatcher");
    QDBusConnection bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(bus.isConnected());
    ASSERT_TRUE(bus.registerService(watcher));
    {
        X11SystemTrayHost host;
        EXPECT_TRUE(host.isPresent());
        ASSERT_TRUE(bus.unregisterService(watcher));
        EXPECT_TRUE(waitUntil([&] { return !host.isPresent(); }, 30'000));
        ASSERT_TRUE(bus.registerService(watcher));
        EXPECT_TRUE(waitUntil([&] { return host.isPresent(); }, 30'000));
    }
    bus.unregisterService(watcher);
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
