// What the user earns while another program holds the database file (an exclusive transaction longer
// than any busy timeout): the call that hands it over returns without waiting for the file, the write
// is kept and lands once the file is let go, the log says "Added"/"Saved" only then, and a write that
// is still held at the end is named in the log with what it carried.
#include "databasetestsupport.h"
#include "foreignlock.h"

#include "database/databasequeue.h"
#include "database/eventinfo.h"
#include "database/pointsinfo.h"
#include "database/teampointsinfo.h"
#include "foundation/log.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <functional>
#include <future>
#include <string>
#include <thread>

using namespace velmora;
using namespace velmora::testing;

namespace {

struct HeldWrite {
    const char* name;
    std::function<void(DBManager&)> handOver;  // on the main thread
    const char* storedSql;                     // what landed: one value named v
    qint64 stored;
    const char* landedLine;  // logged once it landed; nothing before
    const char* lostLine;    // logged when it could not land by the end
};

void PrintTo(const HeldWrite& write, std::ostream* out) { *out << write.name; }

class HeldFile : public ::testing::TestWithParam<HeldWrite> {};

bool logged(const std::string& log, const char* line) { return *line && log.find(line) != std::string::npos; }

std::string capturedLog()
{
    logging::flush();
    return ::testing::internal::GetCapturedStderr();
}

TEST_P(HeldFile, theWriteIsKeptWithoutWaitingAndLandsWhenTheFileIsLetGo)
{
    const HeldWrite& write = GetParam();
    DatabaseFixture f;
    // Let go by itself well before the busy timeout: a hand-over that waited for the file sees it go.
    ForeignLock lock(f.path(), std::chrono::seconds(3));
    ASSERT_TRUE(lock.isLocked());
    DatabaseQueue& queue = f.db->sharedDatabaseQueue();

    ::testing::internal::CaptureStderr();
    write.handOver(*f.db);
    EXPECT_FALSE(lock.gaveUp()) << "the hand-over waited for the file";
    EXPECT_EQ(queue.pendingWrites(), 1) << "the write was not kept";
    const std::string whileHeld = capturedLog();
    EXPECT_FALSE(logged(whileHeld, write.landedLine)) << whileHeld;

    ::testing::internal::CaptureStderr();
    lock.release();
    const auto stored = sql(*f.db, QString::fromLatin1(write.storedSql));  // runs after the write landed
    const std::string afterwards = capturedLog();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].integer(u"v"), write.stored);
    EXPECT_EQ(queue.pendingWrites(), 0);
    EXPECT_TRUE(!*write.landedLine || logged(afterwards, write.landedLine)) << afterwards;
}

TEST_P(HeldFile, aWriteStillHeldAtTheEndIsNamedWithWhatItCarried)
{
    const HeldWrite& write = GetParam();
    DatabaseFixture f;
    ForeignLock lock(f.path());
    ASSERT_TRUE(lock.isLocked());
    ::testing::internal::CaptureStderr();
    write.handOver(*f.db);
    f.db->sharedDatabaseQueue().finishPendingWrites(Deadline::in(std::chrono::milliseconds(200)));
    const std::string log = capturedLog();
    EXPECT_TRUE(logged(log, write.lostLine)) << log;
    EXPECT_FALSE(logged(log, write.landedLine)) << log;
}

const HeldWrite heldWrites[] = {
    {"bonus points of a completed task",
     [](DBManager& db) { PointsInfo(db).addBonusPoints(10); },
     "select sum(bonusPoints) as v from points_info", 10, "Added 10 bonus points to the points of 2026-03-04",
     "1 x points_info bonus (10 bonus points of 2026-03-04)"},
    {"the day's points",
     [](DBManager& db) {
         PointsInfo day(db);
         day.writesInBackground = true;
         day.numPoints = 7;
         day.insert();
     },
     "select sum(numPoints) as v from points_info", 7, "", "1 x points_info update (7 points of 2026-03-04)"},
    {"the team's points",
     [](DBManager& db) {
         TeamPointsInfo team(db);
         team.writesInBackground = true;
         team.teamID = QStringLiteral("t1");
         team.memberID = QStringLiteral("m1");
         team.numPoints = 10;
         team.insert();
     },
     "select sum(numPoints) as v from team_points_info", 10, "",
     "1 x team_points_info update (10 points, 0 active minutes of team t1)"},
    {"a count of input events",
     [](DBManager& db) {
         EventInfo events(db);
         events.writesInBackground = true;
         events.eventType = EventType::KeyDown;
         events.eventCount = 100;
         events.insert();
     },
     "select sum(eventCount) as v from event_info", 100, "Saved events count 100 in database",
     "1 x event_info insert (100 input events)"},
};

INSTANTIATE_TEST_SUITE_P(UsersWork, HeldFile, ::testing::ValuesIn(heldWrites));

// Whatever holds it, a read on the main thread gives up after a frame or two instead of waiting: another
// program's write to a file without write-ahead logging (a read-only file the program cannot switch) keeps
// readers out, and so does another reader of the connection. What holds it lets go by itself after a
// while, so that a read that waited comes back with its rows and the test fails instead of hanging.
struct Holder {
    const char* name;
    bool anotherProgram;  // else another reader of the connection
};

void PrintTo(const Holder& holder, std::ostream* out) { *out << holder.name; }

class HeldRead : public ::testing::TestWithParam<Holder> {};

TEST_P(HeldRead, onTheMainThreadGivesUpInsteadOfWaiting)
{
    int argc = 1;
    char name[] = "heldread";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    const QByteArray path = folder.filePath(QStringLiteral("rollback.db")).toUtf8();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "create table t (x); insert into t values (1)", nullptr, nullptr, nullptr), SQLITE_OK);
    ReadConnection reads(Connection::open(QString::fromUtf8(path), Connection::Mode::ReadOnly));
    ASSERT_TRUE(reads.isAvailable());

    std::promise<void> held;
    std::promise<void> letGo;
    std::atomic<bool> gaveUp{false};
    std::thread holder([&] {
        const auto hold = [&] {
            held.set_value();
            gaveUp = letGo.get_future().wait_for(std::chrono::seconds(2)) == std::future_status::timeout;
        };
        if (GetParam().anotherProgram) {
            sqlite3_exec(other, "begin exclusive; insert into t values (2)", nullptr, nullptr, nullptr);
            hold();
            sqlite3_exec(other, "commit", nullptr, nullptr, nullptr);
        } else {
            reads.read([&](Connection&) { hold(); });
        }
    });
    held.get_future().wait();
    std::optional<std::vector<Row>> rows;
    const bool ran = reads.read([&](Connection& db) { rows = db.query(QStringLiteral("select x from t")); });
    const bool stillHeld = !gaveUp;
    letGo.set_value();
    holder.join();
    sqlite3_close(other);

    EXPECT_TRUE(stillHeld) << "the read waited for what held the file";
    EXPECT_FALSE(ran && rows.has_value()) << "the read waited and came back with rows";
}

const Holder holders[] = {
    {"another program's write", true},
    {"another reader of the connection", false},
};

INSTANTIATE_TEST_SUITE_P(MainThread, HeldRead, ::testing::ValuesIn(holders));

}  // namespace
