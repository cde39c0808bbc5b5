// Every record goes through the same life: saved by its own insert(), rewritten by update(), found by id,
// removed by deleteRecord().
#include "database/eventinfo.h"
#include "database/pointsinfo.h"
#include "database/taskinfo.h"
#include "database/teampointsinfo.h"
#include "database/wfexecutioninfo.h"
#include "databasetestsupport.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::testing;

namespace {

// Left undefined on purpose of the language's rules: a type listed in Records without its own Fill
// does not compile. Each Fill saves a record, changes one field, and names the column and value to
// expect afterwards.
template <typename Record>
struct Fill;

template <> struct Fill<EventInfo> {
    static void save(EventInfo& r) { r.eventType = EventType::ScrollMove; r.eventCount = 5; r.hour = 10; r.insert(); }
    static void change(EventInfo& r) { r.eventCount = 77; }
    static constexpr const char16_t* column = u"eventCount";
    static constexpr qint64 changed = 77;
};
template <> struct Fill<TaskInfo> {
    static void save(TaskInfo& r) { r.taskName = "Editor"; r.startTime = 1.0; r.insert(); }
    static void change(TaskInfo& r) { r.wfExecutionID = 77; }
    static constexpr const char16_t* column = u"wfExecutionID";
    static constexpr qint64 changed = 77;
};
template <> struct Fill<WFExecutionInfo> {
    static void save(WFExecutionInfo& r) { r.workflowName = "Writing"; r.startTime = 1.0; r.insert(); }
    static void change(WFExecutionInfo& r) { r.earnedPoints = 77; }
    static constexpr const char16_t* column = u"earnedPoints";
    static constexpr qint64 changed = 77;
};
template <> struct Fill<PointsInfo> {
    static void save(PointsInfo& r) { r.numPoints = 3; r.insert(); }
    static void change(PointsInfo& r) { r.bonusPoints = 77; }
    static constexpr const char16_t* column = u"bonusPoints";
    static constexpr qint64 changed = 77;
};
template <> struct Fill<TeamPointsInfo> {
    static void save(TeamPointsInfo& r) { r.teamID = "T"; r.memberID = "M"; r.numPoints = 1; r.insert(); }
    // Since insert() adds to a team's row of the day, 77 here shows that update() replaces the
    // value: 1 becomes 77, not 78.
    static void change(TeamPointsInfo& r) { r.numPoints = 77; }
    static constexpr const char16_t* column = u"numPoints";
    static constexpr qint64 changed = 77;
};

template <typename Record>
class RecordLifecycle : public ::testing::Test {};

using Records = ::testing::Types<EventInfo, TaskInfo, WFExecutionInfo, PointsInfo, TeamPointsInfo>;
TYPED_TEST_SUITE(RecordLifecycle, Records);

}  // namespace

TYPED_TEST(RecordLifecycle, isSavedRewrittenFoundAndDeletedByItsId)
{
    // Both states are run because a row saved while signed out has a null userID, which reads back
    // as nullopt, and must be found, changed and deleted just the same.
    for (const bool signedIn : {false, true}) {
        SCOPED_TRACE(signedIn ? "signed in" : "signed out");
        DatabaseFixture f;
        if (signedIn)
            f.signIn("u1", "e1");
        TypeParam record(*f.db);
        Fill<TypeParam>::save(record);
        ASSERT_GT(record.id, 0);
        auto row = record.getRecordWithID(record.id);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->text(u"userID"), signedIn ? std::optional<QString>("u1") : std::nullopt);

        TypeParam other(*f.db);  // a second row that must survive
        // Counts of one hour and type share a row, so the clock moves on an hour to give the
        // second save its own.
        if constexpr (std::is_same_v<TypeParam, EventInfo>)
            f.clock.advance(3600), other.hour = 11;
        // Points are kept in one row a day, so these need the next day. Tasks and executions get a
        // new row from each insert() and need no step.
        if constexpr (std::is_same_v<TypeParam, PointsInfo> || std::is_same_v<TypeParam, TeamPointsInfo>)
            f.clock.advance(24 * 3600);
        Fill<TypeParam>::save(other);
        ASSERT_GT(other.id, record.id);

        // For some types the clock now stands in a later hour or day than the record's row, so
        // update() has to reach it by id and not by the current time.
        Fill<TypeParam>::change(record);
        record.update();
        row = record.getRecordWithID(record.id);
        EXPECT_EQ(row->integer(Fill<TypeParam>::column), Fill<TypeParam>::changed);

        record.deleteRecord();
        // Looking up a deleted id gives an empty result, and the neighbouring row shows that the
        // delete was limited to one id.
        EXPECT_FALSE(record.getRecordWithID(record.id));
        EXPECT_TRUE(other.getRecordWithID(other.id));
    }
}
