// The X server goes away under the running program (the X session ends, the server crashes), or only Qt's
// own connection to it breaks: the program runs its termination steps before it ends, as after a Quit,
// and leaves with Qt's status 1. Whichever connection notices first, everything is stored exactly once.
// A hang-up (the terminal closed) ends it through the same steps, and so does SIGTERM while the product
// server and the analytics collector never answer and another program holds the database: then within
// two seconds, repeated signals notwithstanding, saying in its log what it could not store; a session bus
// that stopped answering holds up no exit either. A signal as it starts ends it the same way; a kill while
// a usage report waits leaves the report's items for next time. A display that goes while the exit waits for
// a slow keyring, or just before it, neither cuts that wait short nor runs the steps twice.
#include "foreigndatabaselock.h"
#include "keyringonthebus.h"
#include "privatesessionbus.h"
#include "screenprobeclient.h"
#include "storedvalue.h"
#include "xtestsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <csignal>
#include <memory>

using namespace velmora::testing;
using velmora::testsupport::probeEnvironment;
using velmora::testsupport::ScreenProbeClient;

namespace {

constexpr int pendingKeys = 20;  // fewer than a stored batch: they are still pending in memory

// The program's own home with its folders under `home`, on the test's X server, with no session bus.
QProcessEnvironment programEnvironment(const QTemporaryDir& home, const PrivateXServer& server)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home.path());
    environment.insert("XDG_CONFIG_HOME", home.filePath(".config"));
    environment.insert("XDG_DATA_HOME", home.filePath(".local/share"));
    environment.insert("XDG_CACHE_HOME", home.filePath(".cache"));
    environment.insert("XDG_RUNTIME_DIR", home.filePath("run"));
    environment.insert("DISPLAY", QString::fromLatin1(server.name()));
    environment.remove("DBUS_SESSION_BUS_ADDRESS");
    environment.remove("QT_QPA_PLATFORM");
    return environment;
}

// The whole exit ends within two seconds of the signal, as the test sees it too.
constexpr int exitBoundMs = 2000;

class ProgramEnd : public ::testing::Test {
protected:
    // The program runs on the test's own server with a task open and a few keys counted but not stored.
    void SetUp() override
    {
        ASSERT_TRUE(server.isRunning());
        ASSERT_TRUE(home.isValid());
        const QString config = home.filePath(".config/Velmora");
        ASSERT_TRUE(QDir().mkpath(config));
        {
            QFile file(config + "/Velmora.conf");
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("[General]\nHAVE_TRIGGERD_ONBOARD_FLOW=true\n");
        }
        addSettings(config + "/Velmora.conf");
        ASSERT_TRUE(QDir().mkpath(home.filePath("run")));
        QFile::setPermissions(home.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QProcessEnvironment environment = programEnvironment(home, server);
        addEnvironment(environment);
        velmora.setProcessEnvironment(probeEnvironment(environment, home.filePath("screen-probe")));
        velmora.setProcessChannelMode(QProcess::ForwardedChannels);
        velmora.start(VELMORA_PROGRAM, {});
        ASSERT_TRUE(velmora.waitForStarted(5000));

        // Once the program watches the frontmost application and the input, another program comes to the
        // front: a task is opened.
        ASSERT_TRUE(waitUntil([&] { return logged("Started event tracking..."); }, 60'000))
            << "the program did not start tracking";
        qputenv("DISPLAY", server.name());
        one = std::make_unique<TestWindows>("org.example.One");
        input = std::make_unique<XInjector>(server.name());
        ASSERT_TRUE(input->isOpen());
        input->announceActive(one->window(0));
        ASSERT_TRUE(waitUntil([&] { return storedValue(database, "select count(*) from task_info") > 0; }, 60'000))
            << "no task was opened";
        // Without a tray the program opens its window at start: the keys are typed once that window takes
        // them, each once the program has had the one before (typed faster, they would read as the repeats
        // of a held key).
        ASSERT_TRUE(probe.waitActive("StatsTabID")) << probe.focusDescription();
        const auto before = probe.inputSeen();
        ASSERT_TRUE(before.has_value()) << "the screen probe did not answer";
        for (int typed = 1; typed <= pendingKeys; ++typed) {
            input->tapKey(XK_a);
            input->flush();
            ASSERT_TRUE(waitUntil(
                [&] {
                    const auto seen = probe.inputSeen();
                    return seen && seen->first >= before->first + typed;
                },
                60'000))
                << "the program did not have key " << typed << ": " << probe.focusDescription();
        }
    }

    void TearDown() override
    {
        if (velmora.state() != QProcess::NotRunning) {
            velmora.kill();
            velmora.waitForFinished(10'000);
        }
    }

    virtual void addSettings(const QString&) {}
    virtual void addEnvironment(QProcessEnvironment&) {}

    void expectEndedAfterStoringEverything(int status)
    {
        ASSERT_TRUE(waitUntil([&] { return velmora.state() == QProcess::NotRunning; }, 30'000));
        EXPECT_EQ(velmora.exitStatus(), QProcess::NormalExit);  // no crash on the way out
        EXPECT_EQ(velmora.exitCode(), status);
        EXPECT_EQ(storedValue(database, "select count(*) from task_info where endTime is null"), 0);
        EXPECT_GT(storedValue(database, "select count(*) from task_info where endTime is not null"), 0);
        // The keys of the last minute, once: none lost, none counted twice.
        EXPECT_EQ(storedValue(database, "select coalesce(sum(eventCount), 0) from event_info"), pendingKeys);
    }

    // Whether the program's log has this line.
    bool logged(const QByteArray& line) const { return logs().contains(line); }
    QByteArray logs() const
    {
        QByteArray text;
        QDirIterator files(home.filePath(".local/share/Velmora/Logs"), QDir::Files);
        while (files.hasNext()) {
            QFile file(files.next());
            if (file.open(QIODevice::ReadOnly))
                text += file.readAll();
        }
        return text;
    }

    // A top-level window the program's Qt made on the server (Qt marks them with the program's pid).
    Window qtWindowOfProgram()
    {
        Display* display = input->display();
        const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        Window found = 0;
        if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
            return 0;
        for (unsigned i = 0; i < count && !found; ++i) {
            Atom type = 0;
            int format = 0;
            unsigned long items = 0;
            unsigned long remaining = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                                   &remaining, &data) == Success
                && data && format == 32 && items == 1
                && qint64(*reinterpret_cast<unsigned long*>(data)) == velmora.processId())
                found = children[i];
            if (data)
                XFree(data);
        }
        if (children)
            XFree(children);
        return found;
    }

    PrivateXServer server;
    QTemporaryDir home;
    const QString database = home.filePath(".local/share/Velmora/velmora.db");
    QProcess velmora;
    ScreenProbeClient probe{home.filePath("screen-probe")};
    std::unique_ptr<TestWindows> one;
    std::unique_ptr<XInjector> input;
};

using DisplayLost = ProgramEnd;
using Hangup = ProgramEnd;

// The product server and the analytics collector take the connection and never answer, and a report
// from the last run waits to be sent: the program sends it at start, payload after payload, and is still
// waiting for an answer from both when it is asked to end.
class StuckPeers : public ProgramEnd {
protected:
    void addSettings(const QString& path) override
    {
        ASSERT_TRUE(collector.listen(QHostAddress::LocalHost));
        ASSERT_TRUE(productServer.listen(QHostAddress::LocalHost));
        QSettings settings(path, QSettings::IniFormat);
        const QString serverUrl = QStringLiteral("http://127.0.0.1:%1").arg(productServer.serverPort());
        for (const char* key : {"SERVER_BASE_URL", "PUBLIC_IP_SERVICE_URL", "REACHABILITY_PROBE_URL"})
            settings.setValue(key, serverUrl);
        settings.setValue("REQUEST_CHECKSUM_KEY", "checksum-key-of-the-test");
        settings.setValue("ANALYTICS_COLLECTOR_HOST", QStringLiteral("http://127.0.0.1:%1").arg(collector.serverPort()));
        settings.setValue("ANALYTICS_TRACKING_ID", "UA-TEST-1");
        QVariantList events;
        for (int minutes = 4; minutes <= 40; minutes += 4)
            events << QVariantMap{{"eventCategory", "Application"}, {"eventAction", "Running"}, {"eventValue", minutes}};
        settings.setValue("analyticsEvents", events);
    }

    QTcpServer collector;
    QTcpServer productServer;
};

// The program on a session bus of the test's own, which stops answering (its daemon stopped) before
// the program is asked to end.
class StoppedBus : public ProgramEnd, public ::testing::WithParamInterface<int> {
protected:
    void addEnvironment(QProcessEnvironment& environment) override
    {
        ASSERT_TRUE(bus.start(home.path(), "velmora-exit-test-bus"));
        environment.insert("DBUS_SESSION_BUS_ADDRESS", bus.address);
    }
    void TearDown() override
    {
        ::kill(pid_t(bus.pid()), SIGCONT);
        ProgramEnd::TearDown();
    }

    PrivateSessionBus bus;
};

// The program on a session bus of the test's own with gnome-keyring on it, started with the access token in
// its settings file: the start moves the token to the keyring, which is paused from before the start, as a
// keyring slower than the program. The change of sign-in is still on its way when the display goes.
class KeyringBehind : public ProgramEnd {
protected:
    void addSettings(const QString& path) override
    {
        QSettings settings(path, QSettings::IniFormat);
        settings.setValue("RESPONSE_ID", token);
    }
    void addEnvironment(QProcessEnvironment& environment) override
    {
        ASSERT_TRUE(bus.start(home.path(), "velmora-exit-keyring-test-bus"));
        environment.insert("DBUS_SESSION_BUS_ADDRESS", bus.address);
        ASSERT_TRUE(keyring.start(environment, bus)) << "gnome-keyring did not start";
        keyring.pause();
    }
    bool tokenInTheSettingsFile() const
    {
        return QSettings(home.filePath(".config/Velmora/Velmora.conf"), QSettings::IniFormat).contains("RESPONSE_ID");
    }

    const QString token = QStringLiteral("jwt-of-the-exit-test-0001");
    PrivateSessionBus bus;
    KeyringOnTheBus keyring;
};

}  // namespace

TEST_F(DisplayLost, theOpenTaskIsClosedAndThePendingInputCountsAreStored)
{
    input.reset();  // Xlib ends a process whose display goes away under an open connection
    server.kill();
    expectEndedAfterStoringEverything(1);
}

// The program's own connections still work: only Qt notices, and Qt ends the process as soon as it does.
TEST_F(DisplayLost, qtNoticingAloneStillLeavesEverythingStored)
{
    const Window window = qtWindowOfProgram();
    ASSERT_NE(window, 0u);
    XKillClient(input->display(), window);  // the server closes the connection that made the window
    XSync(input->display(), False);
    expectEndedAfterStoringEverything(1);
}

// The X server ends 25 ms after SIGTERM, as at a logout, while the exit waits for the keyring; or it ends
// alone right after the change of sign-in. The keyring, which needs no display, answers a moment later: the
// exit waits for it, by its share of the exit's time, then stores the counts, once, and says everything is
// stored only because it was.
TEST_F(KeyringBehind, theDisplayGoingDuringTheExitCutsShortNeitherTheKeyringNorTheDatabase)
{
    ASSERT_TRUE(tokenInTheSettingsFile());
    ASSERT_FALSE(logged("moved from the settings file to the secret store")) << "the keyring was not behind";
    input.reset();  // Xlib ends a process whose display goes away under an open connection
    ::kill(pid_t(velmora.processId()), SIGTERM);
    QThread::msleep(25);
    server.kill();
    // A keyring slower than the exit, not one that never answers: back a moment after the exit was asked.
    QThread::msleep(125);
    keyring.resume();
    ASSERT_TRUE(waitUntil([&] { return velmora.state() == QProcess::NotRunning; }, 30'000));
    EXPECT_EQ(velmora.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(storedValue(database, "select count(*) from task_info where endTime is null"), 0);
    EXPECT_EQ(storedValue(database, "select coalesce(sum(eventCount), 0) from event_info"), pendingKeys);
    EXPECT_TRUE(logged("moved from the settings file to the secret store"));
    EXPECT_FALSE(tokenInTheSettingsFile());
    EXPECT_EQ(QString::fromLatin1(logs()).count("termination steps done"), 1) << logs().toStdString();
    EXPECT_TRUE(logged("termination steps done, everything is stored"));
}

TEST_F(KeyringBehind, theDisplayGoingRightAfterAChangeOfSignInStillGivesTheKeyringItsShare)
{
    ASSERT_TRUE(tokenInTheSettingsFile());
    ASSERT_FALSE(logged("moved from the settings file to the secret store")) << "the keyring was not behind";
    input.reset();
    server.kill();
    QThread::msleep(150);
    keyring.resume();
    expectEndedAfterStoringEverything(1);
    EXPECT_TRUE(logged("moved from the settings file to the secret store"));
    EXPECT_FALSE(tokenInTheSettingsFile());
    EXPECT_TRUE(logged("termination steps done, everything is stored"));
}

TEST_F(Hangup, endsThroughTheTerminationStepsAsSigtermDoes)
{
    ::kill(pid_t(velmora.processId()), SIGHUP);
    expectEndedAfterStoringEverything(0);
}

// Waiting for the collector (30 seconds a payload) or for the lock (5 seconds a write) would keep the
// program for a minute or more; it ends by its own deadline instead, the teardown after its steps
// included. The session asks again and again meanwhile: the repeats do not end it halfway. Its log says
// what it lost, and claims nothing stored that was not.
TEST_F(StuckPeers, sigtermEndsSoonAndLogsWhatCouldNotBeStored)
{
    // The waits of the set-up may have taken the connections in already.
    ASSERT_TRUE(collector.hasPendingConnections() || collector.waitForNewConnection(60'000))
        << "the report of the last run was not sent";
    ASSERT_TRUE(productServer.hasPendingConnections() || productServer.waitForNewConnection(60'000))
        << "nothing was asked of the product server";
    const std::unique_ptr<QTcpSocket> unanswered(collector.nextPendingConnection());
    const std::unique_ptr<QTcpSocket> unansweredToo(productServer.nextPendingConnection());
    velmora::testsupport::ForeignDatabaseLock lock(database);
    ASSERT_TRUE(lock.isLocked());
    QElapsedTimer ending;
    ending.start();
    const pid_t pid = pid_t(velmora.processId());
    while (velmora.state() != QProcess::NotRunning && ending.elapsed() < 30'000) {
        ::kill(pid, SIGTERM);
        velmora.waitForFinished(20);
    }
    ASSERT_EQ(velmora.state(), QProcess::NotRunning);
    EXPECT_LT(ending.elapsed(), exitBoundMs);
    EXPECT_EQ(velmora.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(velmora.exitCode(), 0);
    EXPECT_TRUE(logged("the database stayed unwritable, these writes are lost"));
    EXPECT_TRUE(logged("event_info insert"));
    EXPECT_TRUE(logged(QByteArray("Events count ") + QByteArray::number(pendingKeys) + " of the last minute was not stored"));
    EXPECT_FALSE(logged("Saved events count"));
    EXPECT_TRUE(logged("termination steps done; the writes named above are lost"));
    EXPECT_FALSE(logged("everything is stored"));
    EXPECT_TRUE(logged("the report under way was abandoned"));
    // The Close event of this run is kept for the next start with what the report did not send.
    const QVariantList kept = QSettings(home.filePath(".config/Velmora/Velmora.conf"), QSettings::IniFormat)
                                  .value("analyticsEvents")
                                  .toList();
    ASSERT_FALSE(kept.isEmpty());
    EXPECT_EQ(kept.last().toMap().value("eventAction").toString(), "Close");
}

// Killed while the report waits for the collector: every item of the report is still in the settings
// for the next start.
TEST_F(StuckPeers, aReportCutShortByAKillKeepsItsItems)
{
    ASSERT_TRUE(collector.hasPendingConnections() || collector.waitForNewConnection(60'000))
        << "the report of the last run was not sent";
    const std::unique_ptr<QTcpSocket> unanswered(collector.nextPendingConnection());
    velmora.kill();
    ASSERT_TRUE(velmora.waitForFinished(10'000));
    int running = 0;
    for (const QVariant& event : QSettings(home.filePath(".config/Velmora/Velmora.conf"), QSettings::IniFormat)
                                     .value("analyticsEvents")
                                     .toList())
        running += event.toMap().value("eventAction").toString() == "Running" ? 1 : 0;
    EXPECT_EQ(running, 10);
}

// Whatever the program waits for on the session bus as it ends (giving up its single-instance name, say)
// waits no longer than the exit's deadline: a bus that stopped answering holds up no exit, and the
// program ends by itself, with everything stored.
TEST_P(StoppedBus, aSignalEndsItWithinTheBoundAndEverythingStored)
{
    ASSERT_TRUE(waitUntil([&] { return bus.ownsName("org.velmora.Velmora"); }, 60'000));
    ASSERT_EQ(::kill(pid_t(bus.pid()), SIGSTOP), 0);
    QElapsedTimer ending;
    ending.start();
    ::kill(pid_t(velmora.processId()), GetParam());
    const bool ended = waitUntil([&] { return velmora.state() == QProcess::NotRunning; }, 60'000);
    const qint64 took = ending.elapsed();
    ::kill(pid_t(bus.pid()), SIGCONT);
    ASSERT_TRUE(ended);
    EXPECT_LT(took, exitBoundMs);
    expectEndedAfterStoringEverything(0);
    EXPECT_TRUE(logged("termination steps done, everything is stored"));
    EXPECT_FALSE(logged("by the exit's deadline")) << "the program was cut short instead of ending by itself";
}

INSTANTIATE_TEST_SUITE_P(Exit, StoppedBus, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) { return std::string(sigabbrev_np(info.param)); });

// Whether the process has loaded Qt's X11 platform plugin, which it does as it makes its application
// object, the first thing after the signal handlers.
bool loadedXcbPlugin(qint64 pid)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libqxcb");
}

// A logout as the program starts: the signal comes as it makes its application object, long before it
// has started. It ends through the termination steps of what there is, with the status of a quit,
// instead of by the signal's default action.
TEST(ProgramStart, aSignalAtTheStartEndsItThroughTheTerminationSteps)
{
    PrivateXServer server;
    ASSERT_TRUE(server.isRunning());
    QTemporaryDir home;
    ASSERT_TRUE(QDir().mkpath(home.filePath("run")));
    QFile::setPermissions(home.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcess velmora;
    velmora.setProcessEnvironment(programEnvironment(home, server));
    velmora.setProcessChannelMode(QProcess::MergedChannels);
    velmora.start(VELMORA_PROGRAM, {});
    ASSERT_TRUE(velmora.waitForStarted(5000));
    const qint64 pid = velmora.processId();
    ASSERT_TRUE(waitUntil([&] { return loadedXcbPlugin(pid) || velmora.state() == QProcess::NotRunning; }, 60'000));
    ::kill(pid_t(pid), SIGTERM);
    const bool ended = waitUntil([&] { return velmora.state() == QProcess::NotRunning; }, 60'000);
    if (!ended)
        velmora.kill();
    ASSERT_TRUE(ended) << "the program did not take the signal";
    const QByteArray output = velmora.readAll();
    EXPECT_EQ(velmora.exitStatus(), QProcess::NormalExit) << "ended by the signal's default action";
    EXPECT_EQ(velmora.exitCode(), 0);
    // On a loaded machine the start may still be under way at the exit's deadline: then the log says so.
    EXPECT_TRUE(output.contains("termination steps done") || output.contains("before the termination steps could run"))
        << output.toStdString();
}

int main(int argc, char** argv)
{
    // Started from a shell under nohup, the program would inherit an ignored hang-up and keep running.
    std::signal(SIGHUP, SIG_DFL);
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
