// The launcher as the session starts it at login: a copy of it in a folder of its own, a stand-in velmora
// beside it or on PATH, a private session bus and a temporary HOME per test.
#include "sandbox.h"
#include "waitfor.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <ostream>

namespace {

// QSettings keeps keys without a group under [General] in an INI file, so this is the form in
// which a plain OPEN_AT_LOGIN key is stored.
const QByteArray openAtLoginOn = "[General]\nOPEN_AT_LOGIN=true\n";
const QByteArray openAtLoginOff = "[General]\nOPEN_AT_LOGIN=false\n";

// Names each case of a table after its `name`.
const auto caseName = [](const auto& info) { return std::string(info.param.name); };

class LauncherTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sandbox.isReady());
        QDir().mkpath(sandbox.path(QStringLiteral("bin")));
        QDir().mkpath(sandbox.path(QStringLiteral("path")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(VELMORA_LAUNCHER), launcherPath()));
        sandbox.setEnvironment(QStringLiteral("PATH"), sandbox.path(QStringLiteral("path")) + QStringLiteral(":/usr/bin:/bin"));
        sandbox.setEnvironment(QStringLiteral("STANDIN_RECORD"), sandbox.path(QStringLiteral("standin-runs")));
        useStandIn(QStringLiteral("record"));
    }

    void TearDown() override
    {
        if (launcher.state() != QProcess::NotRunning) {
            launcher.kill();
            launcher.waitForFinished(5000);
        }
        // Stand-ins run detached from the launcher; end those still alive, and only ours.
        for (const qint64 pid : standInRuns()) {
            // A recorded pid may belong to another process by now, so the program behind it is
            // looked up. A process that has ended gives an empty target, which does not match the
            // sandbox path.
            const QString exe = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
            if (exe.startsWith(sandbox.path(QString())))
                ::kill(pid_t(pid), SIGKILL);
        }
    }

    QString launcherPath() const { return sandbox.path(QStringLiteral("bin/velmora-launcher")); }

    // "record": the stand-in only notes that it ran; "main": it also plays velmora on the bus.
    void useStandIn(const QString& mode) { sandbox.setEnvironment(QStringLiteral("STANDIN_MODE"), mode); }
    // The folder must exist, and QFile::copy does not overwrite, so a folder can be used once per
    // test. A failing ASSERT in a helper returns from the helper only; the test itself goes on,
    // marked as failed.
    void placeStandIn(const QString& folder)
    {
        ASSERT_TRUE(QFile::copy(QStringLiteral(VELMORA_LAUNCHER_STANDIN), sandbox.path(folder + QStringLiteral("/velmora"))));
    }

    void startLauncher()
    {
        launcher.setProcessEnvironment(sandbox.environment());
        launcher.start(launcherPath(), {});
        ASSERT_TRUE(launcher.waitForStarted(10000));
    }
    // False means it was still running when the time was up, so a short timeout also serves to
    // check that the launcher stays.
    bool launcherEnds(int timeoutMs = 20000)
    {
        return waitFor([&] { return launcher.state() == QProcess::NotRunning; }, timeoutMs);
    }
    // Running and known on the bus under its id, which is how velmora finds it.
    bool launcherWaits()
    {
        // An early exit ends this wait too, so a launcher that quit is noticed without using up
        // the timeout. The line below then tells which of the two happened.
        waitFor([&] { return sandbox.isOwned(launcherAppId) || launcher.state() == QProcess::NotRunning; });
        return launcher.state() == QProcess::Running && sandbox.isOwned(launcherAppId);
    }
    // Reading empties the buffer: a second call returns only what was written since the first.
    QString launcherOutput() { return QString::fromUtf8(launcher.readAllStandardError()); }

    // The pid of every start of the stand-in.
    QList<qint64> standInRuns() const
    {
        QFile record(sandbox.path(QStringLiteral("standin-runs")));
        QList<qint64> pids;
        if (record.open(QIODevice::ReadOnly)) {
            // Each run ends its line with a newline, so "41\n42\n" splits into 41, 42 and an empty
            // piece, which is skipped. With no file yet the list stays empty.
            for (const QByteArray& line : record.readAll().split('\n')) {
                if (!line.isEmpty())
                    pids << line.toLongLong();
            }
        }
        return pids;
    }

    // Plays velmora starting up while the launcher waits: owns velmora's name and says killLauncher.
    void tellLauncherToQuitAsVelmora()
    {
        // The name must be owned before the signal goes out, since the launcher ignores
        // killLauncher from a sender that does not own it.
        ASSERT_EQ(sandbox.bus().interface()->registerService(mainAppId).value(), QDBusConnectionInterface::ServiceRegistered);
        sandbox.sendKillLauncher(mainAppId);
    }

    // Declared before the launcher, so it is destroyed after it: the folder and the bus outlast
    // the QProcess.
    Sandbox sandbox;
    QProcess launcher;
};

class LauncherFindsVelmora : public LauncherTest, public testing::WithParamInterface<const char*> {};

TEST_P(LauncherFindsVelmora, startsItWhenOpenAtLoginIsOnAndEndsWhenVelmoraSaysSo)
{
    placeStandIn(QString::fromLatin1(GetParam()));
    useStandIn(QStringLiteral("main"));
    sandbox.writeSuite(openAtLoginOn);

    startLauncher();
    ASSERT_TRUE(launcherEnds()) << "the launcher did not end on velmora's killLauncher";
    EXPECT_EQ(launcher.exitCode(), 0);
    EXPECT_EQ(standInRuns().size(), 1);
    EXPECT_TRUE(sandbox.isOwned(mainAppId)) << "velmora should outlive its launcher";
}

INSTANTIATE_TEST_SUITE_P(Beside, LauncherFindsVelmora, testing::Values("bin"));
INSTANTIATE_TEST_SUITE_P(OnPath, LauncherFindsVelmora, testing::Values("path"));

TEST_F(LauncherTest, startsVelmoraOnceAndWaitsForItsSignal)
{
    placeStandIn(QStringLiteral("bin"));
    sandbox.writeSuite(openAtLoginOn);

    startLauncher();
    ASSERT_TRUE(waitFor([&] { return !standInRuns().isEmpty(); }));
    ASSERT_TRUE(launcherWaits());

    tellLauncherToQuitAsVelmora();
    ASSERT_TRUE(launcherEnds());
    EXPECT_EQ(launcher.exitCode(), 0);
    EXPECT_EQ(standInRuns().size(), 1);
}

struct SuiteCase {
    const char* name;
    std::optional<QByteArray> content;  // nothing: no file at all
    bool folderInstead = false;
    // googletest finds this when it prints a parameter; otherwise it would dump the bytes of the
    // struct.
    friend void PrintTo(const SuiteCase& c, std::ostream* os) { *os << c.name; }
};

class LauncherWithOpenAtLoginOff : public LauncherTest, public testing::WithParamInterface<SuiteCase> {};

TEST_P(LauncherWithOpenAtLoginOff, startsNothingAndWaitsForVelmora)
{
    placeStandIn(QStringLiteral("bin"));
    placeStandIn(QStringLiteral("path"));
    if (GetParam().content)
        sandbox.writeSuite(*GetParam().content);
    if (GetParam().folderInstead)
        QDir().mkpath(sandbox.suitePath());

    startLauncher();
    ASSERT_TRUE(launcherWaits());
    tellLauncherToQuitAsVelmora();
    ASSERT_TRUE(launcherEnds());

    EXPECT_EQ(launcher.exitCode(), 0);
    EXPECT_FALSE(launcherOutput().contains(QStringLiteral("started")));
    EXPECT_TRUE(standInRuns().isEmpty());
    if (GetParam().content) {  // read, never rewritten nor moved aside
        QFile suite(sandbox.suitePath());
        ASSERT_TRUE(suite.open(QIODevice::ReadOnly));
        EXPECT_EQ(suite.readAll(), *GetParam().content);
        // One file in the folder means that no backup or lock file was left beside the suite.
        EXPECT_EQ(QDir(QFileInfo(sandbox.suitePath()).path()).entryList(QDir::Files).size(), 1);
    }
}

// Anything short of a readable true counts as off: a missing file or key, a word that is no
// boolean, a header without its closing bracket even with a true below it, or a folder at the
// file's path.
INSTANTIATE_TEST_SUITE_P(
    Suites, LauncherWithOpenAtLoginOff,
    testing::Values(SuiteCase{"noFile", std::nullopt}, SuiteCase{"switchedOff", openAtLoginOff},
                    SuiteCase{"neverStored", QByteArray("[General]\nAUTO_ENABLE_DND_IN_FLOW=true\n")},
                    SuiteCase{"notABoolean", QByteArray("[General]\nOPEN_AT_LOGIN=sometimes\n")},
                    SuiteCase{"brokenFile", QByteArray("[General\nOPEN_AT_LOGIN=true\n")},
                    SuiteCase{"folderInPlaceOfTheFile", std::nullopt, true}),
    caseName);

struct RunningCase {
    const char* name;
    QString ownedName;
    QByteArray suite;
    friend void PrintTo(const RunningCase& c, std::ostream* os) { *os << c.name; }
};

class LauncherFindsItsWorkDone : public LauncherTest, public testing::WithParamInterface<RunningCase> {};

TEST_P(LauncherFindsItsWorkDone, endsAtOnceAndStartsNothing)
{
    placeStandIn(QStringLiteral("bin"));
    sandbox.writeSuite(GetParam().suite);
    // The test's own connection holds the name before the launcher starts, so the launcher finds
    // it taken on its first look.
    ASSERT_EQ(sandbox.bus().interface()->registerService(GetParam().ownedName).value(),
              QDBusConnectionInterface::ServiceRegistered);

    startLauncher();
    ASSERT_TRUE(launcherEnds()) << "the launcher should not wait";
    EXPECT_EQ(launcher.exitCode(), 0);
    EXPECT_FALSE(launcherOutput().contains(QStringLiteral("started")));
    EXPECT_TRUE(standInRuns().isEmpty());
}

// Two cases have the setting on, so there only the name already on the bus can keep the launcher
// from starting velmora.
INSTANTIATE_TEST_SUITE_P(
    AlreadyRunning, LauncherFindsItsWorkDone,
    testing::Values(RunningCase{"velmoraWithOpenAtLoginOn", mainAppId, openAtLoginOn},
                    RunningCase{"velmoraWithOpenAtLoginOff", mainAppId, openAtLoginOff},
                    RunningCase{"anotherLauncher", launcherAppId, openAtLoginOn}),
    caseName);

TEST_F(LauncherTest, killLauncherCountsOnlyFromVelmoraNamingItself)
{
    placeStandIn(QStringLiteral("bin"));
    sandbox.writeSuite(openAtLoginOn);
    startLauncher();
    // Once velmora was started, the launcher no longer looks whether velmora runs: it only waits.
    ASSERT_TRUE(waitFor([&] { return !standInRuns().isEmpty(); }));
    ASSERT_TRUE(launcherWaits());

    // Someone who does not own velmora's name, then velmora naming another program.
    const QString strangerName = QStringLiteral("stranger");
    QDBusConnection stranger = QDBusConnection::connectToBus(sandbox.busAddress(), strangerName);
    sandbox.sendKillLauncher(mainAppId, &stranger);
    // The blocking call uses the stranger's connection, and the bus handles the messages of one
    // connection in order. Once it returns, the signal has been passed on while nobody owned
    // velmora's name; without it, registerService on the other connection could overtake the
    // signal.
    stranger.interface()->isServiceRegistered(mainAppId);  // sent before velmora takes its name
    ASSERT_EQ(sandbox.bus().interface()->registerService(mainAppId).value(), QDBusConnectionInterface::ServiceRegistered);
    // Now the sender is right and only the id is wrong, so each signal tests one condition alone.
    sandbox.sendKillLauncher(QStringLiteral("org.velmora.Other"));
    // A round trip to the launcher: both signals have reached it before the answer comes back.
    const QDBusMessage ping = sandbox.bus().call(QDBusMessage::createMethodCall(
        launcherAppId, QStringLiteral("/"), QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping")));
    EXPECT_EQ(ping.type(), QDBusMessage::ReplyMessage) << ping.errorMessage().toStdString();
    EXPECT_FALSE(launcherEnds(500));
    QDBusConnection::disconnectFromBus(strangerName);

    // With owner and id both right the same launcher ends, which shows that it was listening
    // during the earlier signals.
    sandbox.sendKillLauncher(mainAppId);
    ASSERT_TRUE(launcherEnds());
    EXPECT_EQ(launcher.exitCode(), 0);
}

struct NoBusCase {
    const char* name;
    QByteArray suite;
    int expectedRuns;
    friend void PrintTo(const NoBusCase& c, std::ostream* os) { *os << c.name; }
};

class LauncherWithoutSessionBus : public LauncherTest, public testing::WithParamInterface<NoBusCase> {};

TEST_P(LauncherWithoutSessionBus, startsVelmoraWhenAskedAndEnds)
{
    placeStandIn(QStringLiteral("bin"));
    sandbox.writeSuite(GetParam().suite);
    // Replaces the address set by Sandbox with a socket path that the test never creates. Only the
    // launcher is cut off; the test keeps its own connection.
    sandbox.setEnvironment(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                           QStringLiteral("unix:path=") + sandbox.path(QStringLiteral("run/no-bus")));

    startLauncher();
    ASSERT_TRUE(launcherEnds());
    EXPECT_EQ(launcher.exitCode(), 0);
    if (GetParam().expectedRuns > 0)
        EXPECT_TRUE(waitFor([&] { return standInRuns().size() == GetParam().expectedRuns; }));
    else
        EXPECT_FALSE(launcherOutput().contains(QStringLiteral("started")));
    EXPECT_EQ(standInRuns().size(), GetParam().expectedRuns);
}

INSTANTIATE_TEST_SUITE_P(NoBus, LauncherWithoutSessionBus,
                         testing::Values(NoBusCase{"openAtLoginOn", openAtLoginOn, 1},
                                         NoBusCase{"openAtLoginOff", openAtLoginOff, 0}),
                         caseName);

}  // namespace
