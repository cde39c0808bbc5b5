// The workflow records and helper on a real database file.
#include "trackingharness.h"

#include <gtest/gtest.h>

#include "database/taskinfo.h"
#include "database/wfexecutioninfo.h"

using namespace velmora;
using namespace velmora::testing;

namespace {
struct Workflows : ::testing::Test {
    TrackingHarness h{localTime(2026, 3, 2, 10, 0)};
    void SetUp() override { h.start(); }

    WorkflowPtr add(const QString& name, const QString& type, const std::vector<QString>& appIDs)
    {
        auto workflow = std::make_shared<WorkflowInfo>(*h.db);
        workflow->workflowName = name;
        workflow->workflowType = type;
        h.workflows().addWorkflow(workflow);
        for (const QString& id : appIDs) {
            auto wfApp = std::make_shared<WorkflowAppInfo>(*h.db);
            wfApp->appID = id;
            wfApp->appName = id;
            wfApp->appPath = QStringLiteral("/usr/share/applications/") + id + QStringLiteral(".desktop");
            h.workflows().addWorkflowApp(workflow, wfApp);
        }
        return workflow;
    }
};
}  // namespace

TEST_F(Workflows, userWorkflowsComeBeforeSystemOnesAndEmptyIdsNeverMatch)
{
    add(QStringLiteral("dwf_gimp"), WorkflowInfo::SystemType, {QStringLiteral("gimp")});
    add(QStringLiteral("blank"), WorkflowInfo::SystemType, {QString()});
    add(QStringLiteral("Art"), WorkflowInfo::UserType, {QStringLiteral("inkscape"), QStringLiteral("gimp")});
    add(QStringLiteral("Art again"), WorkflowInfo::UserType, {QStringLiteral("gimp")});
    h.landWrites();
    h.workflows().reloadWorkflows();  // as stored, in id order

    struct Case { QString id; const char* workflow; };
    const Case cases[] = {
        {QStringLiteral("gimp"), "Art"},
        {QStringLiteral("inkscape"), "Art"},
        {QString(), nullptr},
        {QStringLiteral("firefox"), nullptr},
    };
    for (const Case& c : cases) {
        const auto [workflow, wfApp] = h.workflows().findWorkflow(c.id);
        if (!c.workflow) {
            EXPECT_FALSE(workflow) << c.id.toStdString();
            EXPECT_FALSE(wfApp);
            continue;
        }
        ASSERT_TRUE(workflow) << c.id.toStdString();
        EXPECT_EQ(workflow->workflowName, c.workflow);
        EXPECT_EQ(wfApp->appID, c.id);
        EXPECT_FALSE(wfApp->appPath->isEmpty());
    }
}

TEST_F(Workflows, removedWorkflowsLeaveTheCacheAndTheTable)
{
    auto art = add(QStringLiteral("Art"), WorkflowInfo::UserType, {QStringLiteral("gimp")});
    add(QStringLiteral("Code"), WorkflowInfo::UserType, {QStringLiteral("code")});
    h.workflows().removeWorkflow(art);
    ASSERT_EQ(h.workflows().getWorkflows().size(), 1u);
    h.landWrites();
    h.workflows().reloadWorkflows();
    ASSERT_EQ(h.workflows().getWorkflows().size(), 1u);
    EXPECT_EQ(h.workflows().getWorkflows()[0]->workflowName, "Code");
}

TEST_F(Workflows, aTaskWithoutARunningApplicationGetsADefaultWorkflowFromItsOwnFields)
{
    TaskInfo task(*h.db);
    task.taskName = QStringLiteral("Terminal");
    task.appID = QStringLiteral("org.gnome.Terminal");
    task.startTime = h.clock.now();
    const auto [workflow, execution] = h.workflows().startWorkflowExecution(nullptr, task, std::nullopt);
    EXPECT_EQ(workflow->workflowName, "dwf_Terminal");
    EXPECT_EQ(workflow->workflowType, "System");
    ASSERT_EQ(workflow->workflowApps.size(), 1u);
    EXPECT_EQ(workflow->workflowApps[0]->appPath, "org.gnome.Terminal");
    EXPECT_EQ(workflow->workflowApps[0]->appID, "org.gnome.Terminal");
    EXPECT_EQ(workflow->workflowApps[0]->appName, "Terminal");
    EXPECT_EQ(task.wfExecutionID, execution->id);
    // Four rows, in this order of ids.
    EXPECT_EQ(h.rows(QStringLiteral("select id from workflows_info")).size(), 1u);
    EXPECT_EQ(h.rows(QStringLiteral("select id from workflow_app_info")).size(), 1u);
    EXPECT_EQ(h.rows(QStringLiteral("select id from wf_execution_info")).size(), 1u);
    EXPECT_EQ(h.rows(QStringLiteral("select id from task_info where wfExecutionID = ?"), {execution->id}).size(), 1u);
}

TEST_F(Workflows, theFirstSignInAdoptsRowsWithoutAUserInOneTransaction)
{
    add(QStringLiteral("Before"), WorkflowInfo::UserType, {QStringLiteral("gimp")});
    h.exec(QStringLiteral("insert into workflows_info (workflowName, workflowType, userID) values ('Other', 'User', 'u2')"));
    h.exec(QStringLiteral("insert into task_info (taskName, userID) values ('Empty', '')"));

    // A user identifier that would break spliced SQL is stored as it stands.
    const QString user = QStringLiteral("u1'; drop table task_info; --");
    h.signedIn->set(UserState::Authorized, user);
    h.workflows().performDataMigrationUponFirstLogin();
    h.landWrites();
    EXPECT_TRUE(h.defaults->boolean(WorkflowHelper::HaveAnyUserLoggedInKey));
    EXPECT_EQ(h.rows(QStringLiteral("select id from workflows_info where userID = ?"), {user}).size(), 1u);
    EXPECT_EQ(h.rows(QStringLiteral("select id from workflow_app_info where userID = ?"), {user}).size(), 1u);
    EXPECT_EQ(h.rows(QStringLiteral("select id from task_info where userID = ?"), {user}).size(), 1u);
    EXPECT_EQ(h.rows(QStringLiteral("select id from workflows_info where userID = 'u2'")).size(), 1u);

    // The cache is reloaded on the main thread after the adoption: the user's own workflow only.
    h.settle();
    ASSERT_EQ(h.workflows().getWorkflows().size(), 1u);
    EXPECT_EQ(h.workflows().getWorkflows()[0]->workflowName, "Before");

    // A second sign-in adopts nothing.
    h.exec(QStringLiteral("insert into task_info (taskName) values ('Later')"));
    h.workflows().performDataMigrationUponFirstLogin();
    EXPECT_EQ(h.rows(QStringLiteral("select id from task_info where userID is null")).size(), 1u);
}

TEST_F(Workflows, aFailedAdoptionChangesNothingAndIsTriedAgain)
{
    add(QStringLiteral("Before"), WorkflowInfo::UserType, {QStringLiteral("gimp")});
    h.exec(QStringLiteral("drop table team_points_info"));  // the last statement fails
    h.signedIn->set(UserState::Authorized, QStringLiteral("u1"));
    h.workflows().performDataMigrationUponFirstLogin();
    h.landWrites();
    EXPECT_FALSE(h.defaults->boolean(WorkflowHelper::HaveAnyUserLoggedInKey));
    EXPECT_EQ(h.rows(QStringLiteral("select id from workflows_info where userID is null")).size(), 1u);

    // Without a user identifier nothing is tried.
    h.signedIn->set(UserState::NoProfile);
    h.workflows().performDataMigrationUponFirstLogin();
    h.landWrites();
    EXPECT_FALSE(h.defaults->boolean(WorkflowHelper::HaveAnyUserLoggedInKey));
}

TEST_F(Workflows, eachUserSeesOnlyTheirOwnWorkflows)
{
    add(QStringLiteral("Mine before sign-in"), WorkflowInfo::UserType, {});
    h.signedIn->set(UserState::Authorized, QStringLiteral("u1"));
    add(QStringLiteral("Mine"), WorkflowInfo::UserType, {});
    h.landWrites();
    h.workflows().reloadWorkflows();
    ASSERT_EQ(h.workflows().getWorkflows().size(), 1u);
    EXPECT_EQ(h.workflows().getWorkflows()[0]->workflowName, "Mine");
    EXPECT_EQ(h.workflows().getWorkflows()[0]->createdDate, 0);  // NULL reads as 0
    h.signedIn->set(UserState::NoProfile);
    h.landWrites();
    h.workflows().reloadWorkflows();
    ASSERT_EQ(h.workflows().getWorkflows().size(), 1u);
    EXPECT_EQ(h.workflows().getWorkflows()[0]->workflowName, "Mine before sign-in");
    EXPECT_EQ(WorkflowAppInfo(*h.db).getAppPathForName(QStringLiteral("nothing")), std::nullopt);
}
