// The loop on the real platform layer: an X server of the test's own with jwm, two windows of another
// program, input injected through XTEST, and real 60-second ticks on the system clock.
#include "trackingharness.h"
#include "xtestsupport.h"

#include "foundation/constants.h"
#include "foundation/log.h"
#include "foundation/notificationcenter.h"
#include "platform/linux/x11inputmonitor.h"
#include "platform/linux/x11workspace.h"

#include <QCoreApplication>
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <atomic>

using namespace velmora;
using namespace velmora::testing;

namespace {

// The tracker's services on the system clock and the real X11 platform layer, with a count of the
// calculations that have ended.
struct EndToEnd : ::testing::Test {
    QTemporaryDir folder;
    std::shared_ptr<SettableSignedInState> signedIn = std::make_shared<SettableSignedInState>();
    DBManager db{folder.path(), signedIn, systemClock()};
    UserDefaults defaults{folder.filePath(QStringLiteral("Velmora.conf"))};
    RecordingShell shell;
    NoAccountService account;
    NoTeams teams;
    platform::X11InputMonitor input;
    platform::X11Workspace workspace;
    std::atomic<int> calculated{0};
    ScopedObserver observer{NotificationCenter::defaultCenter(),
                            NotificationCenter::defaultCenter().addObserver(
                                notifications::StatsCalculated, nullptr, nullptr,
                                [this](const Notification&) { ++calculated; })};
};

}  // namespace

TEST_F(EndToEnd, twoWindowsInjectedInputAndOneRealTick)
{
    ActivityTracking tracking({systemClock(), db, defaults, shell, mainQueue(), account, teams, {}});
    tracking.tracker().setupEventTracking(input, workspace);
    ASSERT_TRUE(input.isRunning());

    TestWindows alpha(QStringLiteral("AlphaClass"));
    TestWindows beta(QStringLiteral("BetaClass"));
    ASSERT_TRUE(alpha.window(0) && beta.window(0));
    const auto activate = [](unsigned long window) {
        return run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"),
                                               QString::number(window)});
    };
    const auto rowCount = [&](const QString& sql) {
        qint64 n = 0;
        db.sharedDatabaseQueue().inDatabase([&](Connection& c) {
            if (auto rows = c.query(sql); rows && !rows->empty())
                n = rows->front().integer(u"n");
        });
        return n;
    };

    // The first application opens a task in its new default workflow half a second later.
    ASSERT_TRUE(activate(alpha.window(0)));
    ASSERT_TRUE(waitUntil([&] { return rowCount(QStringLiteral("select count(*) as n from task_info")) == 1; }));
    EXPECT_EQ(rowCount(QStringLiteral("select count(*) as n from workflows_info where workflowType = 'System'")), 1);

    // Typing and clicking anywhere are counted.
    XInjector injector;
    ASSERT_TRUE(injector.isOpen());
    for (int i = 0; i < 20; ++i)
        injector.tapKey(XK_a);
    injector.click(1);
    injector.flush();
    const auto keysCounted = [&] {
        int keys = 0;
        for (int minute = 0; minute < 60; ++minute) {
            if (auto counts = tracking.tracker().eventCache().countsAt(minute))
                keys += (*counts)[std::size_t(EventType::KeyDown)];
        }
        return keys;
    };
    ASSERT_TRUE(waitUntil([&] { return keysCounted() >= 20; })) << keysCounted();

    // Another application: the switch waits for the next minute.
    ASSERT_TRUE(activate(beta.window(0)));
    ASSERT_TRUE(waitUntil([&] { return tracking.tracker().hasPendingSwitch(); }));

    // One real tick: the scores are computed, today's points row is written, the icon is refreshed.
    ASSERT_TRUE(waitUntil([&] { return calculated.load() >= 1; }, 75000));
    EXPECT_EQ(rowCount(QStringLiteral("select count(*) as n from points_info")), 1);
    const StatsMap stats = tracking.calculator().getLatestStats();
    EXPECT_GT(stats.at(StatsType::Activity).statsValue, 0);
    ASSERT_TRUE(waitUntil([&] {
        std::lock_guard lock(shell.m);
        return shell.iconRefreshes + int(shell.itemLevels.size()) >= 1;
    }));
    tracking.tracker().saveStatsOnAppExit();
}

TEST_F(EndToEnd, theWindowInFrontAtTheStartIsTrackedWhileTheUserTypesIntoIt)
{

    // The user works in another program's window before tracking starts, and goes on without a switch.
    TestWindows editor(QStringLiteral("EditorClass"));
    ASSERT_TRUE(editor.window(0));
    ASSERT_TRUE(run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"),
                                               QString::number(editor.window(0))}));
    const double startedAt = systemClock().now();
    ActivityTracking tracking({systemClock(), db, defaults, shell, mainQueue(), account, teams, {}});
    tracking.tracker().setupEventTracking(input, workspace);
    ASSERT_TRUE(input.isRunning());

    XInjector injector;
    ASSERT_TRUE(injector.isOpen());
    // A few keys a second for more than a minute, until the first minute's calculation has run.
    const auto typedLongEnough = [&] { return calculated.load() >= 1 && systemClock().now() - startedAt >= 65; };
    while (!typedLongEnough() && systemClock().now() - startedAt < 90) {
        for (int i = 0; i < 3; ++i)
            injector.tapKey(XK_a);
        injector.flush();
        waitUntil(typedLongEnough, 500);
    }
    ASSERT_GE(calculated.load(), 1);
    const StatsMap stats = tracking.calculator().getLatestStats();
    EXPECT_GT(stats.at(StatsType::Focus).statsValue, 0);
    EXPECT_GT(tracking.calculator().todaysLastSoFarActiveTime(), 0);
    tracking.tracker().saveStatsOnAppExit();

    std::vector<Row> tasks;
    std::vector<Row> executions;
    db.sharedDatabaseQueue().inDatabase([&](Connection& c) {
        tasks = c.query(QStringLiteral("select taskName, startTime, endTime from task_info")).value_or(std::vector<Row>{});
        executions = c.query(QStringLiteral("select workflowName, startTime, endTime from wf_execution_info"))
                         .value_or(std::vector<Row>{});
    });
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0].text(u"taskName"), "EditorClass");
    EXPECT_LE(tasks[0].real(u"startTime"), startedAt + 1);
    EXPECT_GE(tasks[0].real(u"endTime") - tasks[0].real(u"startTime"), 60);
    ASSERT_EQ(executions.size(), 1u);
    EXPECT_EQ(executions[0].text(u"workflowName"), "dwf_EditorClass");
    EXPECT_GE(executions[0].real(u"endTime") - executions[0].real(u"startTime"), 59);
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    logging::setGlobalLogLevel(unsigned(LogFlag::Error) | unsigned(LogFlag::Info));
    PrivateXServer display;
    if (!display.isRunning())
        return 1;
    qputenv("DISPLAY", display.name());
    QCoreApplication app(argc, argv);
    WindowManager windowManager;
    if (!windowManager.isRunning())
        return 1;
    return RUN_ALL_TESTS();
}
