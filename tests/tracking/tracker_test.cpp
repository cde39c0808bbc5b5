#include "trackingharness.h"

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
            wfApp->workflowID = workflow->id;
            wfApp->appID = a.bundleId;
            wfApp->appName = a.name;
            wfApp->insert();
            workflow->workflowApps.push_back(wfApp);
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
