// The X server goes away under the running program (the X session ends, the server crashes): the
// program runs its termination steps before it ends, as after a Quit, and leaves with Qt's status 1.
#include "storedvalue.h"
#include "xtestsupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <memory>

using namespace velmora::testing;

TEST(DisplayLost, theOpenTaskIsClosedAndThePendingInputCountsAreStored)
{
    PrivateXServer server;
    ASSERT_TRUE(server.isRunning());
    QTemporaryDir home;
    const QString config = home.filePath(".config/Velmora");
    ASSERT_TRUE(QDir().mkpath(config));
    {
        QFile file(config + "/Velmora.conf");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[General]\nHAVE_TRIGGERD_ONBOARD_FLOW=true\n");
    }
    ASSERT_TRUE(QDir().mkpath(home.filePath("run")));
    QFile::setPermissions(home.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home.path());
    environment.insert("XDG_CONFIG_HOME", home.filePath(".config"));
    environment.insert("XDG_DATA_HOME", home.filePath(".local/share"));
    environment.insert("XDG_CACHE_HOME", home.filePath(".cache"));
    environment.insert("XDG_RUNTIME_DIR", home.filePath("run"));
    environment.insert("DISPLAY", QString::fromLatin1(server.name()));
    environment.remove("DBUS_SESSION_BUS_ADDRESS");
    environment.remove("QT_QPA_PLATFORM");
    QProcess velmora;
    velmora.setProcessEnvironment(environment);
    velmora.setProcessChannelMode(QProcess::ForwardedChannels);
    velmora.start(VELMORA_PROGRAM, {});
    ASSERT_TRUE(velmora.waitForStarted(5000));

    // Other programs come to the front (one after the other until the program, still starting, sees
    // it): a task is opened.
    qputenv("DISPLAY", server.name());
    TestWindows one("org.example.One");
    TestWindows two("org.example.Two");
    auto input = std::make_unique<XInjector>(server.name());
    ASSERT_TRUE(input->isOpen());
    const QString database = home.filePath(".local/share/Velmora/velmora.db");
    const auto hasTask = [&] { return storedValue(database, "select count(*) from task_info") > 0; };
    for (int i = 0; i < 15 && !hasTask(); ++i) {
        input->announceActive((i % 2 ? two : one).window(0));
        waitUntil(hasTask, 2000);
    }
    ASSERT_TRUE(hasTask());
    // A few keys: fewer than a stored batch, so they are still pending in memory.
    for (int i = 0; i < 20; ++i)
        input->tapKey(XK_a);
    input->flush();
    waitUntil([] { return false; }, 2000);

    input.reset();  // Xlib ends a process whose display goes away under an open connection
    server.kill();
    ASSERT_TRUE(waitUntil([&] { return velmora.state() == QProcess::NotRunning; }, 30'000));
    EXPECT_EQ(velmora.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(velmora.exitCode(), 1);
    EXPECT_EQ(storedValue(database, "select count(*) from task_info where endTime is null"), 0);
    EXPECT_GT(storedValue(database, "select count(*) from task_info where endTime is not null"), 0);
    EXPECT_GE(storedValue(database, "select coalesce(sum(eventCount), 0) from event_info"), 20);
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
