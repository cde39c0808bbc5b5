// The workspace on an X server of the test's own with jwm, against windows of other processes, switched
// with xdotool as a user would.
#include "platform/linux/x11workspace.h"
#include "xtestsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velmora::platform;
using velmora::testing::PrivateXServer;
using velmora::testing::run;
using velmora::testing::TestWindows;
using velmora::testing::waitUntil;
using velmora::testing::WindowManager;
using velmora::testing::XInjector;

namespace {

// Drives X11Workspace against windows of helper processes on a private Xvfb and checks which
// application identities it reports. main prepares the surroundings in order: display, a data
// directory with one desktop entry, the application object, the window manager. For each test the
// fixture starts a fresh workspace and gathers its activation signals in a vector, which the tests
// read while waiting with the event loop running. dataHome points at a local of main, so it is
// valid only while main runs the tests.
QTemporaryDir* dataHome = nullptr;

QString alphaEntryPath() { return dataHome->path() + QStringLiteral("/applications/org.example.Alpha.desktop"); }

class WorkspaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Connected before start(), so that an application reported during the start would be
        // recorded too.
        QObject::connect(&workspace, &Workspace::applicationActivated, [this](const AppIdentity& app) { activations.push_back(app); });
        workspace.start();
    }
    bool activate(unsigned long window)
    {
        // With --sync xdotool returns only once the window is active; run() keeps the event loop
        // going meanwhile, so signals arrive during the call.
        return run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window)});
    }
    bool waitForFront(const QString& bundleId)
    {
        // Looks at the newest entry only, and holds at once if that application is already the
        // last one reported.
        return waitUntil([&] { return !activations.empty() && activations.back().bundleId == bundleId; });
    }
    QStringList activatedIds() const
    {
        QStringList ids;
        for (const AppIdentity& app : activations)
            ids << app.bundleId;
        return ids;
    }

    X11Workspace workspace;
    std::vector<AppIdentity> activations;
};

TEST_F(WorkspaceTest, reportsEachApplicationThatComesToTheFrontWithItsIdentity)
{
    TestWindows alpha(QStringLiteral("AlphaClass"), 2);
    TestWindows beta(QStringLiteral("BetaClass"));
    // window() answers 0 for an index the helper never printed, so this stops the test if a window
    // is missing.
    ASSERT_TRUE(alpha.window(1) && beta.window(0));
    ASSERT_TRUE(activate(alpha.window(0)));
    ASSERT_TRUE(waitForFront(QStringLiteral("org.example.Alpha")));
    // Alpha is now known to be in front; dropping what led here makes the exact count below
    // possible.
    activations.clear();

    ASSERT_TRUE(activate(beta.window(0)));
    ASSERT_TRUE(activate(alpha.window(0)));
    ASSERT_TRUE(activate(alpha.window(1)));  // the same application: not news
    ASSERT_TRUE(activate(beta.window(0)));
    // Four switches give three entries, since going from alpha's first window to its second stays
    // within one application.
    ASSERT_TRUE(waitUntil([&] { return activations.size() == 3; })) << activatedIds().join(u',').toStdString();
    EXPECT_EQ(activatedIds(), (QStringList{"BetaClass", "org.example.Alpha", "BetaClass"}));

    // The entry's StartupWMClass matches AlphaClass, so the id is the entry's file name without
    // its suffix and the path is the entry itself.
    const AppIdentity& fromEntry = activations[1];
    EXPECT_EQ(fromEntry.name, QStringLiteral("Alpha"));
    EXPECT_EQ(fromEntry.path, alphaEntryPath());
    EXPECT_EQ(fromEntry.icon, QStringLiteral("alpha-icon"));
    EXPECT_EQ(fromEntry.pid, alpha.pid());
    // No entry names BetaClass: the window class serves as id and name, and the path is the
    // executable of the process.
    const AppIdentity& fromWindow = activations[0];
    EXPECT_EQ(fromWindow.name, QStringLiteral("BetaClass"));
    EXPECT_EQ(fromWindow.path, QFileInfo(beta.executable()).canonicalFilePath());
    EXPECT_EQ(fromWindow.pid, beta.pid());
    EXPECT_EQ(workspace.frontmostApplication(), activations.back());

    QStringList running;
    for (const AppIdentity& app : workspace.runningApplications())
        running << app.bundleId;
    EXPECT_TRUE(running.contains(QStringLiteral("org.example.Alpha")) && running.contains(QStringLiteral("BetaClass"))) << running.join(u',').toStdString();
}

TEST_F(WorkspaceTest, windowsThatCloseDuringASwitchAreSkipped)
{
    TestWindows alpha(QStringLiteral("AlphaClass"));
    TestWindows beta(QStringLiteral("BetaClass"));
    ASSERT_TRUE(activate(beta.window(0)));
    ASSERT_TRUE(waitForFront(QStringLiteral("BetaClass")));

    XInjector injector;
    injector.announceActive(injector.vanishedWindow());  // gone before anyone could read it
    TestWindows gamma(QStringLiteral("GammaClass"));
    // No --sync and no check of the result: the switch need not be complete when the window is
    // killed.
    run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QString::number(gamma.window(0))});
    gamma.kill();  // while the switch to it is on its way

    ASSERT_TRUE(activate(alpha.window(0)));
    ASSERT_TRUE(waitForFront(QStringLiteral("org.example.Alpha")));
    for (const AppIdentity& app : activations)
        EXPECT_TRUE(app.isValid());
}

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    PrivateXServer display;
    if (!display.isRunning())
        return 1;
    qputenv("DISPLAY", display.name());
    QTemporaryDir home;
    dataHome = &home;
    QDir().mkpath(home.path() + QStringLiteral("/applications"));
    QFile entry(alphaEntryPath());
    if (!entry.open(QIODevice::WriteOnly))
        return 1;
    entry.write("[Desktop Entry]\nType=Application\nName=Alpha\nIcon=alpha-icon\nStartupWMClass=AlphaClass\nExec=alpha %U\n");
    entry.close();
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    // Names a directory that is never created, so entries installed on the machine cannot match
    // the test classes.
    qputenv("XDG_DATA_DIRS", (home.path() + QStringLiteral("/none")).toLocal8Bit());
    QCoreApplication app(argc, argv);
    // Needs DISPLAY set and the application object alive, because its constructor waits by running
    // the event loop.
    WindowManager windowManager;
    if (!windowManager.isRunning())
        return 1;
    return RUN_ALL_TESTS();
}
