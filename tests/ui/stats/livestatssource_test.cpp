// The popover's figures from the real tracker, calculator and database.
#include "../../database/databasetestsupport.h"
#include "../../database/foreignlock.h"
#include "../../tracking/trackingharness.h"
#include "database/pointsinfo.h"
#include "database/taskinfo.h"
#include "teams/teaminfo.h"
#include "teams/teampointsrecorder.h"
#include "ui/stats/trackinglivestatssource.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

using namespace velmora;
using namespace velmora::testing;

namespace {

struct SourceFixture {
    TrackingHarness h{localTime(2026, 3, 4, 10, 0)};
    TrackingLiveStatsSource source{{[this] { return h.tracking.get(); }, [this]() -> DBManager& { return *h.db; },
                                    [] { return UserState::NoProfile; }, [this] { return &h.teams; }, h.clock}};
};

TEST(TrackingLiveStatsSource, hasNothingBeforeTrackingStarts)
{
    SourceFixture f;
    EXPECT_TRUE(f.source.latestStats().empty());
    EXPECT_FALSE(f.source.activeWorkflow());
    EXPECT_FALSE(f.source.hasUserWorkflow());
    f.source.completeTask(10);  // nothing to complete, nothing breaks
}

TEST(TrackingLiveStatsSource, followsTheOpenExecutionAndAddsTheCompletionBonusToToday)
{
    SourceFixture f;
    f.h.start();
    f.h.activate(app(QStringLiteral("org.example.Editor"), QStringLiteral("Editor")));
    f.h.advance(90);
    const auto active = f.source.activeWorkflow();
    ASSERT_TRUE(active);
    EXPECT_EQ(active->workflowName, QStringLiteral("dwf_Editor"));
    EXPECT_GT(f.source.now() - active->startTime, 60);
    EXPECT_TRUE(active->otherApps.empty());  // the program's own workflow has the one application
    EXPECT_FALSE(f.source.hasUserWorkflow());

    PointsInfo today(*f.h.db);
    today.numPoints = 25;
    today.insert();
    f.source.completeTask(10);
    // The bonus is written behind the main thread: the queue is serial, so one more turn sees it stored.
    f.h.db->sharedDatabaseQueue().inDatabase([](Connection&) {});
    const TodaysPoints points = f.source.todaysPoints();
    EXPECT_EQ(points.numPoints, 25);
    EXPECT_EQ(points.bonusPoints, 10);
    ASSERT_EQ(f.h.teams.saved.size(), 1u);
    EXPECT_EQ(f.h.teams.saved[0].points, 10);
    EXPECT_EQ(f.h.teams.saved[0].minutes, 0);
    EXPECT_EQ(f.source.latestStats().at(StatsType::Focus).statsValue, 0);
}

TEST(TrackingLiveStatsSource, todaysFiguresAreTheLastStoredOnesAndNeverWaitForADatabaseAnotherProgramHolds)
{
    SourceFixture f;
    f.h.start();
    PointsInfo today(*f.h.db);
    today.numPoints = 25;
    today.insert();

    // Another program holds the file for a few seconds; a write of the tracker waits for it meanwhile.
    std::promise<void> taken;
    std::thread holder([&taken, path = f.h.db->pathToDatabase()] {
        auto connection = Connection::open(path, Connection::Mode::ReadWriteCreate);
        connection->execute(QStringLiteral("begin exclusive"));
        taken.set_value();
        std::this_thread::sleep_for(std::chrono::seconds(6));
        connection->execute(QStringLiteral("commit"));
    });
    taken.get_future().wait();
    TaskInfo pending(*f.h.db);
    pending.writesInBackground = true;
    pending.taskName = QStringLiteral("Editor");
    pending.insert();

    const auto started = std::chrono::steady_clock::now();
    const TodaysPoints points = f.source.todaysPoints();
    const double minutes = f.source.todaysActiveMinutes();
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_LT(waited, 1.0);
    EXPECT_EQ(points.numPoints, 25);
    EXPECT_EQ(minutes, 0);
    EXPECT_EQ(f.source.lastCalculationTime(), f.h.calculator().lastStatsCalculationTimeInterval());
    holder.join();
}

// "Mark complete" with the program's own recorder of team points, while another program holds the file:
// the bonus and the team points of each membership are handed over without the main thread waiting for
// the file, and land once it is let go.
TEST(TrackingLiveStatsSource, aCompletionsTeamPointsNeverWaitForADatabaseAnotherProgramHolds)
{
    TrackingHarness h{localTime(2026, 3, 4, 10, 0)};
    h.signedIn->set(UserState::Authorized, QStringLiteral("user-ada"));
    TeamInfo::save(*h.defaults, {{QStringLiteral("alpha"), QStringLiteral("m1")}, {QStringLiteral("beta"), QStringLiteral("m2")}});
    TeamPointsRecorder recorder{*h.defaults, *h.db};
    TrackingLiveStatsSource source{{[] { return nullptr; }, [&h]() -> DBManager& { return *h.db; },
                                    [] { return UserState::Authorized; }, [&recorder] { return &recorder; }, h.clock}};
    // Let go by itself well before the busy timeout: a completion that waited for the file sees it go.
    ForeignLock lock(h.db->pathToDatabase(), std::chrono::seconds(3));
    ASSERT_TRUE(lock.isLocked());

    source.completeTask(10);
    EXPECT_FALSE(lock.gaveUp()) << "Mark complete waited for the file";
    EXPECT_EQ(h.db->sharedDatabaseQueue().pendingWrites(), 3) << "the bonus and the two teams' points are kept";

    lock.release();
    const auto teams = sql(*h.db, QStringLiteral("select teamID, numPoints from team_points_info order by teamID"));
    ASSERT_EQ(teams.size(), 2u);
    EXPECT_EQ(teams[0].text(u"teamID"), "alpha");
    EXPECT_EQ(teams[0].integer(u"numPoints"), 10);
    EXPECT_EQ(teams[1].text(u"teamID"), "beta");
    EXPECT_EQ(teams[1].integer(u"numPoints"), 10);
    EXPECT_EQ(h.db->sharedDatabaseQueue().pendingWrites(), 0);
}

}  // namespace
