// A day of work offline: rows written through the real records while the server's port is closed and every
// cycle asks to reconnect; then the port opens. Afterwards the double holds one record per local row, every
// row was sent once and is confirmed, and one connection is live.
#include "../database/databasetestsupport.h"
#include "channeltestsupport.h"

#include "database/pointsinfo.h"
#include "database/taskinfo.h"
#include "database/teampointsinfo.h"
#include "database/wfexecutioninfo.h"
#include "server/datasynchronizer.h"

#include <gtest/gtest.h>

namespace velmora::testing {
namespace {

// Runs the real record classes and a DataSynchronizer through a simulated day against the server
// double. Rows go into the fixture's database, the synchronizer works on that same database and
// sends through the rig's manager, and answers reach it through setUploadReplies(). The test moves
// the fixture's clock with step(), while the rig takes the system clock. The closing checks
// compare the double's state with counts from the local tables.
const QString ada = QStringLiteral("65f1a0000000000000000001");
const QString alpha = QStringLiteral("65f1b0000000000000000001");
const QString adaInAlpha = QStringLiteral("65f1c0000000000000000001");

// The statement has to name its result n; a count without grouping gives one row even for an empty
// table, so front() has a row to read.
qint64 count(DBManager& db, const char* statement)
{
    return sql(db, QString::fromLatin1(statement)).front().integer(u"n");
}

TEST(OfflineDay, everyRowWrittenOfflineIsUploadedOnceAndConfirmedAfterReconnecting)
{
    testsupport::ProductServerDouble server;
    server.reset();
    server.setStrict({{"socketHandshake", false}});
    DatabaseFixture f;
    f.signIn(ada);
    f.db->setDeviceServerIdProvider([] { return QStringLiteral("65f17000000000000000d001"); });
    ChannelRig rig(server, systemClock(), SocketIoClient::Options{.reconnectDelay = 0.2, .reconnectDelayMax = 1.0});
    rig.signedIn->set(UserState::Authorized, ada);
    rig.account.onConnectRequest = [&] {
        // The connect is queued rather than made inside the request callback, so it runs in a
        // later turn of the main queue.
        mainQueue().async([&] {
            rig.manager->connectWithAuthorizationToken();
            rig.manager->subscribeTo(QStringLiteral("Velmora"));
        });
    };
    DataSynchronizer sync(*f.db, f.clock, *rig.manager, rig.account, rig.notifications,
                          {[] { return true; }, 1.0, [] { return QStringLiteral("64"); }});
    rig.manager->setUploadReplies(&sync);
    // The order matters: the clock makes timers due, waitUntilIdle() lets the synchronizer finish
    // what that started, and pumping then runs what was queued for the main thread, such as the
    // connects above.
    auto step = [&](double seconds) {
        f.clock.advance(seconds);
        sync.waitUntilIdle();
        pumpFor(0.02);
    };

    server.setListenerUp("base", false);
    for (int hour = 0; hour < 24; ++hour) {
        WFExecutionInfo execution(*f.db);
        execution.workflowName = QStringLiteral("Writing");
        execution.workflowID = 1;
        execution.startTime = f.clock.now();
        execution.insert();
        TaskInfo task(*f.db);
        task.wfExecutionID = execution.id;
        task.taskName = QStringLiteral("org.example.Editor");
        task.startTime = f.clock.now();
        task.insert();
        for (int i = 0; i < 5; ++i)
            step(600);
        if (hour == 23)
            break;  // the last execution is still running when the network comes back
        task.endTime = f.clock.now();
        // 3000 seconds are the five steps of 600 just taken, the same 50 minutes the points below
        // record.
        task.timeSpent = 3000;
        task.updateOnTaskSwitch();
        execution.endTime = f.clock.now();
        execution.timeSpent = 3000;
        execution.updateOnWorkflowSwitch();

        PointsInfo points(*f.db);
        points.loadTodaysRecord();
        points.numPoints += 10;
        points.productivity += 500;
        points.productivity_mins += 50;
        points.insert();
        // True only for hour 11, since hour 23 has already left the loop, so the bonus is added
        // once.
        if (hour % 12 == 11)
            points.addBonusPoints(5);
        TeamPointsInfo team(*f.db);
        team.numPoints = 10;
        team.activeMinutes = 50;
        team.productivity = 500;
        team.teamID = alpha;
        team.memberID = adaInAlpha;
        team.insert();
        step(600);
    }
    // 24 times five steps and 23 closing ones make 143; the bound of 100 leaves room for steps
    // without a request.
    EXPECT_GE(rig.account.connectRequests.load(), 100);
    EXPECT_TRUE(server.socketClients().empty());
    ASSERT_GE(count(*f.db, "select count(distinct date) as n from points_info"), 2) << "the day changed";

    server.setListenerUp("base", true);
    // Executions and tasks count as pending in both states 0 and 1, the two points tables only in
    // state 0.
    auto pending = [&] {
        return count(*f.db, "select count(*) as n from points_info where done = 0")
            + count(*f.db, "select count(*) as n from wf_execution_info where done in (0, 1)")
            + count(*f.db, "select count(*) as n from task_info where done in (0, 1)")
            + count(*f.db, "select count(*) as n from team_points_info where done = 0");
    };
    for (int cycle = 0; cycle < 30 && pending() > 0; ++cycle) {
        step(120);
        pumpUntil([&] { return rig.manager->isConnected(); }, 10.0);
        pumpFor(0.7);  // the acknowledgements and answers
        sync.waitUntilIdle();
    }
    EXPECT_EQ(pending(), 0);

    const auto state = server.state();
    EXPECT_EQ(state["devicePoints"].size(), std::size_t(count(*f.db, "select count(*) as n from points_info")));
    EXPECT_EQ(state["executions"].size(), std::size_t(count(*f.db, "select count(*) as n from wf_execution_info")));
    EXPECT_EQ(state["memberStats"].size(), std::size_t(count(*f.db, "select count(*) as n from team_points_info")));
    // Equal sizes alone would not show a record that was sent twice; its upload counter does.
    for (const char* kind : {"devicePoints", "executions", "memberStats"})
        for (const auto& row : state[kind])
            EXPECT_EQ(row["uploads"], 1) << kind << " sent again after its confirmation: " << row.dump();
    for (const auto& execution : state["executions"])
        EXPECT_EQ(execution["tasks"].size(), 1u);
    EXPECT_EQ(count(*f.db, "select count(*) as n from points_info where serverid is null"), 0);
    EXPECT_EQ(count(*f.db, "select count(*) as n from wf_execution_info where serverid is null"), 0);
    EXPECT_EQ(rig.openClients(), 1);
    // Being declared later, sync is destroyed before rig, so the manager has to drop its pointer
    // first.
    rig.manager->setUploadReplies(nullptr);
}

}  // namespace
}  // namespace velmora::testing
