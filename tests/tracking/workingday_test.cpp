// A simulated working evening, replayed through the fake platform on a manual clock and a real database
// file, checked row by row against what was worked out by hand (see the notes at each check).
#include "trackingharness.h"

#include <gtest/gtest.h>

#include "foundation/constants.h"

using namespace velmora;
using namespace velmora::testing;

namespace {

const auto emacs = app(QStringLiteral("org.gnu.emacs"), QStringLiteral("Emacs"));
const auto terminal = app(QStringLiteral("org.gnome.Terminal"), QStringLiteral("Terminal"));
const auto firefox = app(QStringLiteral("firefox"), QStringLiteral("Firefox"));

double at(int hour, int minute, double second = 0)
{
    const int day = hour < 12 ? 3 : 2;  // the evening of Monday 2 March 2026 and the night after
    return localTime(2026, 3, day, hour, minute) + second;
}

struct WorkingDay : ::testing::Test {
    TrackingHarness h{at(21, 30)};

    void SetUp() override
    {
        h.start();
        auto writing = std::make_shared<WorkflowInfo>(*h.db);
        writing->workflowName = QStringLiteral("Writing");
        writing->workflowType = WorkflowInfo::UserType;
        writing->createdDate = h.clock.now();
        h.workflows().addWorkflow(writing);
        for (const auto& a : {emacs, terminal}) {
            auto wfApp = std::make_shared<WorkflowAppInfo>(*h.db);
            wfApp->appID = a.bundleId;
            wfApp->appName = a.name;
            h.workflows().addWorkflowApp(writing, wfApp);
        }
    }

    void runUntil(double time) { h.advance(time - h.clock.now()); }
    // 300 keys five seconds into every minute from `from` up to, not including, `until`.
    void typeEveryMinute(double from, double until)
    {
        for (double minute = from; minute < until; minute += 60) {
            runUntil(minute + 5);
            h.type(300);
        }
    }
    void sleepFor(double seconds)
    {
        h.workspace.simulateSleep();
        h.settle();
        h.clock.setNow(h.clock.now() + seconds);  // a suspended machine: timers keep their remaining time
        h.workspace.simulateWake();
        h.settle();
    }
};

}  // namespace

TEST_F(WorkingDay, replaysAnEveningRowByRow)
{
    h.activate(emacs);
    typeEveryMinute(at(21, 30), at(21, 35));
    runUntil(at(21, 35, 30));
    h.activate(terminal);
    typeEveryMinute(at(21, 36), at(21, 45));
    runUntil(at(21, 45, 30));
    h.activate(firefox);  // no workflow, and two minutes without input
    typeEveryMinute(at(21, 47), at(21, 50));
    runUntil(at(21, 50, 10));
    h.activate(emacs);
    typeEveryMinute(at(21, 51), at(22, 0));
    runUntil(at(22, 0, 30));
    sleepFor(5 * 60);
    typeEveryMinute(at(22, 6), at(22, 10));
    runUntil(at(22, 10, 30));
    sleepFor(15 * 60);
    typeEveryMinute(at(22, 26), at(0, 5));
    runUntil(at(0, 5, 30));
    h.tracker().saveStatsOnAppExit();

    // Tasks. Emacs ends at the switch to Terminal inside the workflow. Terminal ends when Firefox came to
    // the front, and holds two idle gaps of 115 s (last input 21:34:05, booked at 21:36:00; last input
    // 21:44:05, booked at 21:46:00 before the deferred switch at 21:46:30). Firefox holds 60 s (21:46 to
    // 21:47) and 115 s (last input 21:49:05, booked at 21:51:00 before the switch at 21:51:10). The long
    // Emacs task holds both sleeps as idle time: 385 s (21:59:05 to the wake at 22:05:30) and 985 s (22:09:05
    // to 22:25:30); the day change completes it at midnight less the wait in force (0.3 s since the wake).
    struct Task { const char* name; double start, end, spent, inactive; qint64 execution; const char* date; };
    const Task tasks[] = {
        {"Emacs", at(21, 30), at(21, 35, 30), 330, 0, 1, "2026-03-02"},
        {"Terminal", at(21, 35, 30), at(21, 45, 30), 600, 230, 1, "2026-03-02"},
        {"Firefox", at(21, 45, 30), at(21, 50, 10), 280, 175, 2, "2026-03-02"},
        {"Emacs", at(21, 50, 10), at(23, 59, 59.7), 7789.7, 1370, 3, "2026-03-02"},
        {"Emacs", at(0, 0), at(0, 5, 30), 330, 0, 4, "2026-03-03"},
    };
    const auto taskRows = h.rows(QStringLiteral("select * from task_info order by id"));
    ASSERT_EQ(taskRows.size(), std::size(tasks));
    for (std::size_t i = 0; i < std::size(tasks); ++i) {
        const Row& r = taskRows[i];
        const Task& e = tasks[i];
        EXPECT_EQ(r.text(u"taskName"), e.name) << i;
        EXPECT_NEAR(r.real(u"startTime"), e.start, 1e-6) << i;
        EXPECT_NEAR(r.real(u"endTime"), e.end, 1e-6) << i;
        EXPECT_NEAR(r.real(u"timeSpent"), e.spent, 1e-6) << i;
        EXPECT_NEAR(r.real(u"inactiveTime"), e.inactive, 1e-6) << i;
        EXPECT_EQ(r.integer(u"wfExecutionID"), e.execution) << i;
        EXPECT_EQ(r.integer(u"done"), 1) << i;
        EXPECT_EQ(r.text(u"date"), e.date) << i;
    }

    // Executions. The first Writing execution earns one point, at 21:45 (Activity 90, Focus 43.29). The
    // second earns one a minute from 22:39 (Activity 90 and Focus 1.665 + 3.33 k from 22:26 reach 132 at
    // k = 13) through 23:59: 81 points. The day change closes it at midnight; its follow-up opens the next
    // execution 0.3 s later.
    struct Execution { const char* name; double start, end, spent, inactive; qint64 points; };
    const Execution executions[] = {
        {"Writing", at(21, 30, 0.5), at(21, 46, 30), 989.5, 230, 1},
        {"dwf_Firefox", at(21, 46, 30), at(21, 51, 10), 280, 175, 0},
        {"Writing", at(21, 51, 10), at(0, 0), 7730, 1370, 81},
        {"Writing", at(0, 0, 0.3), at(0, 5, 30), 329.7, 0, 0},
    };
    const auto executionRows = h.rows(QStringLiteral("select * from wf_execution_info order by id"));
    ASSERT_EQ(executionRows.size(), std::size(executions));
    for (std::size_t i = 0; i < std::size(executions); ++i) {
        const Row& r = executionRows[i];
        const Execution& e = executions[i];
        EXPECT_EQ(r.text(u"workflowName"), e.name) << i;
        EXPECT_NEAR(r.real(u"startTime"), e.start, 1e-6) << i;
        EXPECT_NEAR(r.real(u"endTime"), e.end, 1e-6) << i;
        EXPECT_NEAR(r.real(u"timeSpent"), e.spent, 1e-6) << i;
        EXPECT_NEAR(r.real(u"inactiveTime"), e.inactive, 1e-6) << i;
        EXPECT_EQ(r.integer(u"earnedPoints"), e.points) << i;
        EXPECT_EQ(r.integer(u"done"), 1) << i;
    }

    // Firefox belongs to no workflow: its default workflow was made for it.
    const auto workflowRows = h.rows(QStringLiteral("select workflowName, workflowType from workflows_info order by id"));
    ASSERT_EQ(workflowRows.size(), 2u);
    EXPECT_EQ(workflowRows[1].text(u"workflowName"), "dwf_Firefox");
    EXPECT_EQ(workflowRows[1].text(u"workflowType"), "System");

    // Points. Monday: 82 points and the 10-point day-end bonus (the 23:59 run was High), credited to
    // Monday's row. Productive minutes: 129 ticks (149 minutes less the 20 slept through) with a positive
    // focus; the two runs after the wakes lower the focus to 0 and count neither minutes nor productivity.
    // Tuesday: the run one second after midnight and five ticks.
    const auto pointRows = h.rows(QStringLiteral("select * from points_info order by id"));
    ASSERT_EQ(pointRows.size(), 2u);
    EXPECT_EQ(pointRows[0].text(u"date"), "2026-03-02");
    EXPECT_EQ(pointRows[0].integer(u"numPoints"), 82);
    EXPECT_EQ(pointRows[0].integer(u"bonusPoints"), 10);
    EXPECT_EQ(pointRows[0].integer(u"productivity_mins"), 129);
    EXPECT_EQ(pointRows[0].integer(u"done"), 0);
    EXPECT_EQ(pointRows[1].text(u"date"), "2026-03-03");
    EXPECT_EQ(pointRows[1].integer(u"numPoints"), 0);
    EXPECT_EQ(pointRows[1].integer(u"bonusPoints"), 0);
    EXPECT_EQ(pointRows[1].integer(u"productivity_mins"), 6);

    // The day's total, bonus included, in one of the seven texts.
    ASSERT_EQ(h.shell.notifications.size(), 1u);
    EXPECT_EQ(h.shell.notifications[0].title, "Day Changed!");
    EXPECT_EQ(h.shell.notifications[0].type, "INFORMATIVE");
    EXPECT_TRUE(h.shell.notifications[0].text.contains(QStringLiteral(" 92 points"))) << h.shell.notifications[0].text.toStdString();

    // Input counts per hour: 300 keys in each typed minute (26, 38, 60 and 5 minutes).
    const auto eventRows = h.rows(QStringLiteral("select date, hour, eventCount from event_info order by id"));
    const std::pair<qint64, qint64> counts[] = {{21, 7800}, {22, 11400}, {23, 18000}, {0, 1500}};
    ASSERT_EQ(eventRows.size(), std::size(counts));
    for (std::size_t i = 0; i < std::size(counts); ++i) {
        EXPECT_EQ(eventRows[i].integer(u"hour"), counts[i].first);
        EXPECT_EQ(eventRows[i].integer(u"eventCount"), counts[i].second);
    }

    // The icon showed Inactive after each run that booked a gap of a minute or more.
    EXPECT_EQ(std::count(h.shell.itemLevels.begin(), h.shell.itemLevels.end(), StatsLevel::Inactive), 6);
}
