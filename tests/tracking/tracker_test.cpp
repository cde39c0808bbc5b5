#include "trackingharness.h"

#include <gtest/gtest.h>

#include "database/taskinfo.h"
#include "database/wfexecutioninfo.h"

using namespace velmora;
using namespace velmora::testing;

namespace {

const auto emacs = app(QStringLiteral("org.gnu.emacs"), QStringLiteral("Emacs"));
const auto terminal = app(QStringLiteral("org.gnome.Terminal"), QStringLiteral("Terminal"));
const auto firefox = app(QStringLiteral("firefox"), QStringLiteral("Firefox"));
const auto gimp = app(QStringLiteral("gimp"), QStringLiteral("GIMP"));

// A harness with one user workflow "Writing" (Emacs, Terminal) and one "Drawing" (GIMP).
struct Tracker : ::testing::Test {
    TrackingHarness h{localTime(2026, 3, 2, 10, 0)};

    void SetUp() override
    {
        h.start();
        addWorkflow(QStringLiteral("Writing"), {emacs, terminal});
        addWorkflow(QStringLiteral("Drawing"), {gimp});
    }
    void addWorkflow(const QString& name, const std::vector<platform::AppIdentity>& apps)
    {
        auto workflow = std::make_shared<WorkflowInfo>(*h.db);
        workflow->workflowName = name;
        workflow->workflowType = WorkflowInfo::UserType;
        workflow->createdDate = h.clock.now();
        h.workflows().addWorkflow(workflow);
        for (const auto& a : apps) {
            auto wfApp = std::make_shared<WorkflowAppInfo>(*h.db);
            wfApp->appID = a.bundleId;
            wfApp->appName = a.name;
            h.workflows().addWorkflowApp(workflow, wfApp);
        }
    }
    struct TaskRow { QString name; double start; std::optional<double> end; qint64 exec; qint64 done; double inactive; };
    std::vector<TaskRow> tasks()
    {
        std::vector<TaskRow> result;
        for (const Row& r : h.rows(QStringLiteral("select * from task_info order by id")))
            result.push_back({*r.text(u"taskName"), r.real(u"startTime"), r.optionalReal(u"endTime"),
                              r.integer(u"wfExecutionID"), r.integer(u"done"), r.real(u"inactiveTime")});
        return result;
    }
    struct ExecRow { QString name; double start; std::optional<double> end; qint64 done; };
    std::vector<ExecRow> executions()
    {
        std::vector<ExecRow> result;
        for (const Row& r : h.rows(QStringLiteral("select * from wf_execution_info order by id")))
            result.push_back({*r.text(u"workflowName"), r.real(u"startTime"), r.optionalReal(u"endTime"),
                              r.integer(u"done")});
        return result;
    }
    double t0() const { return localTime(2026, 3, 2, 10, 0); }
};

}  // namespace

TEST_F(Tracker, firstApplicationOpensTaskAndExecutionAfterHalfASecond)
{
    h.activate(emacs);
    EXPECT_TRUE(tasks().empty());
    h.clock.advance(0.5);
    const auto t = tasks();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].name, "Emacs");
    EXPECT_EQ(t[0].start, t0());
    EXPECT_FALSE(t[0].end);
    const auto e = executions();
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].name, "Writing");
    EXPECT_EQ(e[0].start, t0() + 0.5);
    EXPECT_EQ(h.tracker().moveToActiveTaskWaitTime(), 60);
}

TEST_F(Tracker, switchInsideTheWorkflowIsRecordedAtOnce)
{
    h.activate(emacs);
    h.advance(10);
    h.activate(terminal);
    const auto t = tasks();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].end, t0() + 10);
    EXPECT_EQ(t[0].done, 1);
    EXPECT_EQ(t[1].name, "Terminal");
    EXPECT_EQ(t[1].start, t0() + 10);
    EXPECT_EQ(t[1].exec, t[0].exec);
    EXPECT_EQ(executions().size(), 1u);
    EXPECT_EQ(h.shell.sameAppSwitches, 1);
    EXPECT_FALSE(h.tracker().hasPendingSwitch());
}

TEST_F(Tracker, switchToAnotherWorkflowWaitsAMinute)
{
    h.activate(emacs);
    h.advance(10);

    // A short look at GIMP and back: Emacs's task goes on.
    h.activate(gimp);
    EXPECT_EQ(h.shell.appChanges, 1);
    h.advance(30);
    h.activate(emacs);
    EXPECT_FALSE(h.tracker().hasPendingSwitch());
    h.advance(60);
    EXPECT_EQ(tasks().size(), 1u);

    // Staying on GIMP: after 60 s Emacs ends when GIMP came to the front.
    const double switchedAt = h.clock.now();
    h.activate(gimp);
    h.advance(60);
    const auto t = tasks();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].end, switchedAt);
    EXPECT_EQ(t[1].name, "GIMP");
    EXPECT_EQ(t[1].start, switchedAt);
    const auto e = executions();
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].end, switchedAt + 60);
    EXPECT_EQ(e[1].name, "Drawing");
    EXPECT_EQ(e[1].start, switchedAt + 60);
    EXPECT_EQ(t[1].exec, h.tracker().activeWFExecution()->rowId());
}

TEST(TrackerFocusCountdown, leavingTheActiveWorkflowForAnotherOrForNoneTellsTheIconUpdater)
{
    const struct {
        const char* what;
        platform::AppIdentity target;
        int appChanges;
        int sameAppSwitches;
    } cases[] = {
        {"another workflow", gimp, 1, 0},
        {"an application of no workflow", firefox, 1, 0},
        {"the same workflow", terminal, 0, 1},
    };
    struct FreshTracker : Tracker {
        void TestBody() override {}
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshTracker t;
        t.SetUp();
        t.h.activate(emacs);  // the first application: nothing to leave yet
        t.h.advance(1);
        EXPECT_EQ(t.h.shell.appChanges, 0);
        t.h.activate(c.target);
        EXPECT_EQ(t.h.shell.appChanges, c.appChanges);
        EXPECT_EQ(t.h.shell.sameAppSwitches, c.sameAppSwitches);
    }
}

TEST_F(Tracker, aNewerCandidateReplacesThePendingOneAndTheOwnProgramChangesNothing)
{
    h.activate(emacs);
    h.advance(1);
    h.activate(gimp);
    h.advance(20);
    h.activate(firefox);  // belongs to no workflow: the timer restarts for Firefox
    const double firefoxAt = h.clock.now();
    h.advance(30);
    h.workspace.activate(h.workspace.currentApplication());
    h.activate(firefox);  // again the candidate: the running timer stays
    h.advance(30);
    const auto t = tasks();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[1].name, "Firefox");
    EXPECT_EQ(t[1].start, firefoxAt);
    EXPECT_EQ(t[0].end, firefoxAt);  // GIMP's time belongs to no task
    const auto e = executions();
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[1].name, "dwf_Firefox");
    const auto rows = h.rows(QStringLiteral("select w.workflowType, a.appID, a.appName from workflows_info w "
                                            "join workflow_app_info a on a.workflowID = w.id where w.workflowName = ?"),
                             {QStringLiteral("dwf_Firefox")});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text(u"workflowType"), "System");
    EXPECT_EQ(rows[0].text(u"appID"), "firefox");
    EXPECT_EQ(rows[0].text(u"appName"), "Firefox");
}

TEST_F(Tracker, aManualCompletionEndsTheTaskByTheWaitButNeverBeforeItsStart)
{
    h.activate(emacs);
    h.advance(1);
    h.activate(gimp);
    h.advance(60);  // Drawing runs now, GIMP's task began 59.5 s ago; the wait is 60 s
    const double gimpStart = *h.tracker().activeTask()->startTime;
    h.calculator().resetStatsOnTaskComplete();
    auto t = tasks();
    EXPECT_EQ(t[1].end, gimpStart);  // now - 60 would lie before the start
    EXPECT_EQ(h.tracker().moveToActiveTaskWaitTime(), 0.3);
    h.advance(1);
    t = tasks();
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[2].name, "GIMP");
    EXPECT_EQ(executions().size(), 3u);
    EXPECT_EQ(executions()[2].name, "Drawing");
}

TEST_F(Tracker, aDeferredSwitchEndsTheOldTaskWhenTheUserLeftItAfterAWake)
{
    // GIMP comes to the front during a sleep (5 s wait); the wake sets the wait to 0.3 s before it fires.
    h.activate(emacs);
    h.advance(120);
    h.workspace.simulateSleep();
    h.advance(1);
    const double leftAt = h.clock.now();
    h.activate(gimp);
    h.advance(2);
    h.workspace.simulateWake();
    h.settle();  // the wake ends on the main thread after its calculation run
    EXPECT_EQ(h.tracker().moveToActiveTaskWaitTime(), 0.3);
    h.advance(4);
    const auto t = tasks();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].end, leftAt);
    EXPECT_EQ(t[1].start, leftAt);
}

TEST_F(Tracker, theFocusAdjustmentGetsTheSecondsReallyWaited)
{
    h.activate(emacs);
    h.advance(600);  // ten runs: a running focus value exists
    const double before = *h.calculator().currentProductivity();
    h.advance(20);   // the last run was 20 s ago
    h.activate(gimp);
    h.advance(60);   // waited 60 s, but a run came in between: nothing is lowered by the switch
    EXPECT_NE(h.calculator().currentProductivity(), std::nullopt);

    // Sleep-time switch: 5 s wait, no run in between; the seconds waited (5) lower the focus.
    h.activate(emacs);
    h.advance(59.5);  // the next run comes in half a second
    h.advance(0.5);
    const double lastRun = h.calculator().lastStatsCalculationTimeInterval();
    EXPECT_EQ(lastRun, h.clock.now());
    const double running = *h.calculator().currentProductivity();
    h.workspace.simulateSleep();
    h.activate(firefox);
    h.advance(5);
    EXPECT_NEAR(*h.calculator().currentProductivity(), std::max(0.0, running - 5 / 60.0 * 3.33), 1e-9);
    (void)before;
}

TEST(TrackerAtStart, theApplicationAlreadyInFrontIsTakenAsJustActivated)
{
    const struct {
        const char* what;
        std::optional<platform::AppIdentity> inFront;  // the own program when empty
        bool nothingInFront;
        bool ownWindowDuringTheWait;  // this program's window comes over it before the half second is out
    } cases[] = {
        {"another application", firefox, false, false},
        {"this program", std::nullopt, false, false},
        {"nothing (the desktop)", std::nullopt, true, false},
        {"another application, then this program's window", firefox, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const double t0 = localTime(2026, 3, 2, 10, 0);
        TrackingHarness h(t0);
        if (!c.nothingInFront)
            h.workspace.activate(c.inFront.value_or(h.workspace.currentApplication()));
        h.start();
        if (c.ownWindowDuringTheWait) {
            h.advance(0.1);
            h.activate(h.workspace.currentApplication());
        }
        h.advance(0.5);
        const auto tasks = h.rows(QStringLiteral("select taskName, startTime from task_info"));
        const auto executions = h.rows(QStringLiteral("select workflowName, startTime from wf_execution_info"));
        if (!c.inFront || c.ownWindowDuringTheWait) {
            // Nothing opens until the user brings an application to the front, and that one is the first.
            EXPECT_TRUE(tasks.empty());
            EXPECT_TRUE(executions.empty());
            const double switchedAt = h.clock.now();
            h.activate(emacs);
            h.advance(0.5);
            const auto opened = h.rows(QStringLiteral("select taskName, startTime from task_info"));
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0].text(u"taskName"), "Emacs");
            EXPECT_EQ(opened[0].real(u"startTime"), switchedAt);
            EXPECT_EQ(h.rows(QStringLiteral("select id from wf_execution_info")).size(), 1u);
            continue;
        }
        ASSERT_EQ(tasks.size(), 1u);
        EXPECT_EQ(tasks[0].text(u"taskName"), "Firefox");
        EXPECT_EQ(tasks[0].real(u"startTime"), t0);
        ASSERT_EQ(executions.size(), 1u);
        EXPECT_EQ(executions[0].text(u"workflowName"), "dwf_Firefox");
        EXPECT_EQ(h.rows(QStringLiteral("select id from workflows_info where workflowType = 'System'")).size(), 1u);

        // A later switch waits its minute as usual.
        h.activate(gimp);
        h.advance(59);
        EXPECT_EQ(h.rows(QStringLiteral("select id from task_info")).size(), 1u);
        h.advance(1);
        EXPECT_EQ(h.rows(QStringLiteral("select id from task_info")).size(), 2u);
    }
}
