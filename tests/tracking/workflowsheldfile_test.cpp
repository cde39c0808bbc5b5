// The user's changes to the workflows while another program holds the database file: the call returns
// without waiting for the file, and the change lands once the file is let go.
#include "trackingharness.h"
#include "../database/foreignlock.h"

#include <gtest/gtest.h>

#include "database/databasequeue.h"

#include <functional>

using namespace velmora;
using namespace velmora::testing;

namespace {

WorkflowAppPtr application(TrackingHarness& h, const QString& id)
{
    auto app = std::make_shared<WorkflowAppInfo>(*h.db);
    app->appID = app->appName = id;
    return app;
}

struct HeldChange {
    const char* name;
    std::function<void(TrackingHarness&, const WorkflowPtr&)> change;
    const char* storedSql;  // one value named v
    qint64 before;
    qint64 after;
};

void PrintTo(const HeldChange& change, std::ostream* out) { *out << change.name; }

class WorkflowsHeldFile : public ::testing::TestWithParam<HeldChange> {};

TEST_P(WorkflowsHeldFile, theChangeReturnsWithoutWaitingAndLandsWhenTheFileIsLetGo)
{
    const HeldChange& change = GetParam();
    TrackingHarness h(localTime(2026, 3, 2, 10, 0));
    h.start();
    auto workflow = std::make_shared<WorkflowInfo>(*h.db);
    workflow->workflowName = QStringLiteral("Art");
    workflow->workflowType = WorkflowInfo::UserType;
    h.workflows().addWorkflow(workflow);
    h.workflows().addWorkflowApp(workflow, application(h, QStringLiteral("gimp")));
    const QString stored = QString::fromLatin1(change.storedSql);
    ASSERT_EQ(h.rows(stored).at(0).integer(u"v"), change.before);

    // Let go by itself well before the busy timeout: a change that waited for the file sees it go.
    ForeignLock lock(h.db->pathToDatabase(), std::chrono::seconds(3));
    ASSERT_TRUE(lock.isLocked());
    change.change(h, workflow);
    EXPECT_FALSE(lock.gaveUp()) << "the change waited for the file";
    EXPECT_GE(h.db->sharedDatabaseQueue().pendingWrites(), 1) << "the change was not kept";

    lock.release();
    EXPECT_EQ(h.rows(stored).at(0).integer(u"v"), change.after);  // runs after the change landed
    EXPECT_EQ(h.db->sharedDatabaseQueue().pendingWrites(), 0);
}

const HeldChange heldChanges[] = {
    {"a workflow renamed",
     [](TrackingHarness&, const WorkflowPtr& workflow) {
         workflow->workflowName = QStringLiteral("Drawing");
         workflow->update();
     },
     "select count(*) as v from workflows_info where workflowName = 'Drawing'", 0, 1},
    {"a workflow deleted",
     [](TrackingHarness& h, const WorkflowPtr& workflow) { h.workflows().removeWorkflow(workflow); },
     "select count(*) as v from workflows_info", 1, 0},
    {"an application taken out of a workflow",
     [](TrackingHarness&, const WorkflowPtr& workflow) { workflow->workflowApps.at(0)->deleteRecord(); },
     "select count(*) as v from workflow_app_info", 1, 0},
    {"a workflow added with an application",
     [](TrackingHarness& h, const WorkflowPtr&) {
         auto music = std::make_shared<WorkflowInfo>(*h.db);
         music->workflowName = QStringLiteral("Music");
         music->workflowType = WorkflowInfo::UserType;
         h.workflows().addWorkflow(music);
         h.workflows().addWorkflowApp(music, application(h, QStringLiteral("rhythmbox")));
     },
     "select count(*) as v from workflow_app_info a join workflows_info w on a.workflowID = w.id "
     "where w.workflowName = 'Music' and a.appID = 'rhythmbox'",
     0, 1},
    {"the rows without a user adopted at the first sign-in",
     [](TrackingHarness& h, const WorkflowPtr&) {
         h.signedIn->set(UserState::Authorized, QStringLiteral("u1"));
         h.workflows().performDataMigrationUponFirstLogin();
     },
     "select count(*) as v from workflow_app_info where userID = 'u1'", 0, 1},
};

INSTANTIATE_TEST_SUITE_P(MainThread, WorkflowsHeldFile, ::testing::ValuesIn(heldChanges));

// A workflow made and renamed before its row exists: the rename finds the row once it does, and the ids
// reach the records on the main thread.
TEST(WorkflowsHeldFile, aNewWorkflowGetsItsIdsOnceItsRowsExist)
{
    TrackingHarness h(localTime(2026, 3, 2, 10, 0));
    h.start();
    ForeignLock lock(h.db->pathToDatabase(), std::chrono::seconds(3));
    ASSERT_TRUE(lock.isLocked());
    auto workflow = std::make_shared<WorkflowInfo>(*h.db);
    workflow->workflowName = QStringLiteral("Music");
    workflow->workflowType = WorkflowInfo::UserType;
    h.workflows().addWorkflow(workflow);
    auto app = application(h, QStringLiteral("rhythmbox"));
    h.workflows().addWorkflowApp(workflow, app);
    workflow->workflowName = QStringLiteral("Songs");
    workflow->update();
    EXPECT_FALSE(lock.gaveUp()) << "the changes waited for the file";
    EXPECT_EQ(workflow->id, -1);

    lock.release();
    h.landWrites();
    const auto rows = h.rows(QStringLiteral("select w.id as w, a.id as a, w.workflowName as name from workflows_info w "
                                            "join workflow_app_info a on a.workflowID = w.id"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text(u"name"), "Songs");
    EXPECT_EQ(workflow->id, rows[0].integer(u"w"));
    EXPECT_EQ(app->id, rows[0].integer(u"a"));
    EXPECT_EQ(app->workflowID, rows[0].integer(u"w"));
}

// The adoption is remembered, and the list reloaded, only once it has landed.
TEST(WorkflowsHeldFile, theAdoptionIsRememberedOnceItLanded)
{
    TrackingHarness h(localTime(2026, 3, 2, 10, 0));
    h.start();
    ForeignLock lock(h.db->pathToDatabase(), std::chrono::seconds(3));
    ASSERT_TRUE(lock.isLocked());
    h.signedIn->set(UserState::Authorized, QStringLiteral("u1"));
    h.workflows().performDataMigrationUponFirstLogin();
    EXPECT_FALSE(lock.gaveUp()) << "the adoption waited for the file";
    h.main.drain();
    EXPECT_FALSE(h.defaults->boolean(WorkflowHelper::HaveAnyUserLoggedInKey));
    lock.release();
    h.landWrites();
    EXPECT_TRUE(h.defaults->boolean(WorkflowHelper::HaveAnyUserLoggedInKey));
}

}  // namespace
