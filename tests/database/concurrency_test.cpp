// Several threads write through the database queue while another reads on the read connection. Plain
// standard threads only, so that ThreadSanitizer (cmake -DVELMORA_TSAN=ON) sees every synchronisation.
#include "database/eventinfo.h"
#include "database/taskinfo.h"
#include "database/teampointsinfo.h"
#include "databasetestsupport.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using namespace velmora;
using namespace velmora::testing;

TEST(DatabaseQueue, concurrentWritersLoseNothingWhileAReaderNeverFails)
{
    DatabaseFixture f;
    f.signIn("u1");
    constexpr int writers = 4;
    constexpr int rowsPerWriter = 150;

    std::atomic<bool> writing{true};
    std::atomic<int> failedReads{0};
    std::atomic<int> reads{0};
    std::thread reader([&] {
        qint64 seen = 0;
        while (writing.load()) {
            const bool ran = f.db->sharedDatabase().read([&](Connection& c) {
                const auto rows = c.query("select count(*) as n from task_info");
                if (!rows || rows->empty() || rows->front().integer(u"n") < seen) {
                    ++failedReads;
                    return;
                }
                seen = rows->front().integer(u"n");
            });
            if (!ran)
                ++failedReads;
            ++reads;
        }
    });

    std::vector<std::thread> threads;
    for (int w = 0; w < writers; ++w) {
        threads.emplace_back([&, w] {
            for (int i = 0; i < rowsPerWriter; ++i) {
                TaskInfo task(*f.db);
                task.taskName = QString("writer-%1").arg(w);
                task.wfExecutionID = i;
                task.insert();
                EXPECT_GT(task.id, 0);

                EventInfo events(*f.db);  // every writer adds to the same hour's row
                events.eventType = EventType::KeyDown;
                events.eventCount = 1;
                events.hour = 10;  // the clock stands at 10:30
                events.insert();

                TeamPointsInfo team(*f.db);  // and to the same day's team row
                team.teamID = "T";
                team.memberID = "M";
                team.numPoints = 1;
                team.activeMinutes = 1;
                team.productivity = 1;
                team.insert();
            }
        });
    }
    for (auto& t : threads)
        t.join();
    writing = false;
    reader.join();

    EXPECT_EQ(failedReads.load(), 0);
    EXPECT_GT(reads.load(), 0);
    EXPECT_EQ(sql(*f.db, "select count(*) as n from task_info").front().integer(u"n"), writers * rowsPerWriter);
    EXPECT_EQ(sql(*f.db, "select count(distinct id) as n from task_info").front().integer(u"n"), writers * rowsPerWriter);
    const auto events = sql(*f.db, "select eventCount from event_info");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events.front().integer(u"eventCount"), writers * rowsPerWriter);
    const auto team = sql(*f.db, "select numPoints, activeMinutes from team_points_info");
    ASSERT_EQ(team.size(), 1u);
    EXPECT_EQ(team.front().integer(u"numPoints"), writers * rowsPerWriter);
}

TEST(DatabaseQueue, aRowWrittenThroughTheQueueIsVisibleToTheNextRead)
{
    DatabaseFixture f;
    for (int i = 0; i < 50; ++i) {
        TaskInfo task(*f.db);
        task.taskName = "Editor";
        task.insert();
        ASSERT_TRUE(task.getRecordWithID(task.id)) << "row " << task.id;
    }
}
