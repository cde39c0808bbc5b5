// The user's changes to the workflows (a rename, a removal, the first sign-in's adoption of the rows
// without a user) while another program holds the database file: the call on the main thread returns
// without waiting for the file, and the change lands once the file is let go.
#include "trackingharness.h"
#include "../database/foreignlock.h"

#include <gtest/gtest.h>

#include "database/databasequeue.h"

#include <QCoreApplication>

#include <functional>

using namespace velmora;
using namespace velmora::testing;

namespace {

struct HeldChange {
    const char* name;
    std::function<void(TrackingHarness&, const WorkflowPtr&)> change;  // on the main thread
    const char* storedSql;                                            // one value named v
    qint64 before;
    qint64 after;
};

void PrintTo(const HeldChange& change, std::ostream* out) { *out << change.name; }

class WorkflowsHeldFile : public ::testing::TestWithParam<HeldChange> {};

TEST_P(WorkflowsHeldFile, theChangeReturnsWithoutWaitingAndLandsWhenTheFileIsLetGo)
{
    const HeldChange& change = GetParam();
    int argc = 1;
    char name[] = "workflowsheldfile";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);  // the changes are made on the main thread
    TrackingHarness h(localTime(2026, 3, 2, 10, 0));
    h.start();
    auto workflow = std::make_shared<WorkflowInfo>(*h.db);
    workflow->workflowName = QStringLiteral("Art");
    workflow->workflowType = WorkflowInfo::UserType;
    h.workflows().addWorkflow(workflow);
    auto gimp = std::make_shared<WorkflowAppInfo>(*h.db);
    gimp->workflowID = workflow->id;
    gimp->appID = gimp->appName = QStringLiteral("gimp");
    gimp->insert();
    workflow->workflowApps.push_back(gimp);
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
    {"the rows without a user adopted at the first sign-in",
     [](TrackingHarness& h, const WorkflowPtr&) {
         h.signedIn->set(UserState::Authorized, QStringLiteral("u1"));
         EXPECT_FALSE(h.workflows().performDataMigrationUponFirstLogin()) << "adopted while the file was held";
     },
     "select count(*) as v from workflow_app_info where userID = 'u1'", 0, 1},
};

INSTANTIATE_TEST_SUITE_P(MainThread, WorkflowsHeldFile, ::testing::ValuesIn(heldChanges));

// The adoption is remembered, and the cache reloaded, only once it has landed.
TEST(WorkflowsHeldFile, theAdoptionIsRememberedOnceItLanded)
{
    int argc = 1;
    char name[] = "workflowsheldfile";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    TrackingHarness h(localTime(2026, 3, 2, 10, 0));
    h.start();
    ForeignLock lock(h.db->pathToDatabase(), std::chrono::seconds(3));
    ASSERT_TRUE(lock.isLocked());
    h.signedIn->set(UserState::Authorized, QStringLiteral("u1"));
    h.workflows().performDataMigrationUponFirstLogin();
    h.main.drain();
    EXPECT_FALSE(h.defaults->boolean(WorkflowHelper::HaveAnyUserLoggedInKey));
    lock.release();
    h.rows(QStringLiteral("select 1"));  // after the adoption landed
    h.settle();
    EXPECT_TRUE(h.defaults->boolean(WorkflowHelper::HaveAnyUserLoggedInKey));
}

}  // namespace
