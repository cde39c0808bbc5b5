/*
 * Pins down what each record type stores and what its queries add up, against a real file and a
 * clock that moves when a test moves it. Rows are made either by the records' own insert(), which
 * takes date and user from the fixture, or by raw SQL where a test needs other days, users or
 * values that insert() would not give. Results are then read back through the record's queries or
 * the raw rows. The done column runs through many tests: 0 marks a row as pending, and a changed
 * row goes back to it.
 */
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
constexpr double hour = 3600;
constexpr double day = 24 * hour;
}  // namespace

TEST(EventInfo, batchesOfOneHourAddUpInOneRowAndTheNextHourStartsAnother)
{
    DatabaseFixture f;
    auto save = [&](qint64 count) {
        // A new object for each batch, so the adding up has to happen in the database and not in a
        // field that survives between saves.
        EventInfo event(*f.db);
        event.eventType = EventType::KeyDown;
        event.eventCount = count;
        event.hour = 10;
        event.insert();
        return event;
    };
    const EventInfo first = save(100);
    EXPECT_GT(first.id, 0);
    f.signIn("u1");  // a later batch of the same hour joins the row made before sign-in
    save(100);
    // The hour field stays 10 in the third batch and the user is the same as in the second, so it
    // is the clock's move to 11:30 that starts the new row.
    f.clock.advance(hour);
    save(100);

    const auto rows = sql(*f.db, "select date, hour, eventCount, userID, eventType from event_info order by id");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].text(u"date"), "2026-03-04");
    EXPECT_EQ(rows[0].integer(u"eventCount"), 200);
    // Joining the row after sign-in adds to its count but does not give the row a user.
    EXPECT_TRUE(rows[0].isNull(u"userID"));
    EXPECT_EQ(rows[0].text(u"eventType"), "KeyDown");
    EXPECT_EQ(rows[1].integer(u"eventCount"), 100);
    EXPECT_EQ(rows[1].text(u"userID"), "u1");
}

TEST(EventInfo, leavesUnsetFieldsOutOfItsDictionary)
{
    DatabaseFixture f;
    const auto data = EventInfo(*f.db).getDictionaryOfData();
    ASSERT_TRUE(data);
    // Fields without a value are left out rather than written as null; these four have one from
    // the start.
    EXPECT_EQ(data->keys(), (QStringList{"done", "id", "lastError", "retryCount"}));
}

TEST(TaskInfo, insertStampsTheDayHourWeekAndSignedInUser)
{
    DatabaseFixture f;
    f.signIn("u1");
    TaskInfo task(*f.db);
    task.taskName = "Editor";
    task.wfExecutionID = 7;
    task.startTime = f.clock.now();
    task.insert();
    ASSERT_GT(task.id, 0);
    const auto row = task.getRecordWithID(task.id);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text(u"date"), "2026-03-04");
    // The hour was not set by the test: insert() takes it from the clock, which stands at 10:30.
    EXPECT_EQ(row->integer(u"hour"), 10);
    // ISO week 10 of 2026 runs from Monday 2 March to Sunday 8 March.
    EXPECT_EQ(row->integer(u"weekNumber"), 10);
    EXPECT_EQ(row->integer(u"year"), 2026);
    EXPECT_EQ(row->text(u"userid"), "u1");  // column names match without regard to case
    EXPECT_EQ(row->integer(u"done"), 0);
    EXPECT_TRUE(row->isNull(u"endTime"));
}

TEST(TaskInfo, closingCapsInactiveTimeAtTimeSpentWhileARunningUpdateWritesItAsItIs)
{
    DatabaseFixture f;
    TaskInfo task(*f.db);
    task.taskName = "Editor";
    task.startTime = f.clock.now();
    task.insert();

    // No time spent is stored yet, so a cap at this point would wrongly cut the 500 idle seconds;
    // the running update writes them unchanged.
    task.inactiveTime = 500;
    task.updateInactiveTime();
    EXPECT_EQ(task.getRecordWithID(task.id)->real(u"inactiveTime"), 500);

    task.endTime = *task.startTime + 300;
    task.timeSpent = 300;
    // Closing stores the smaller of the two times: 500 idle seconds against 300 spent become 300,
    // which leaves no active time rather than -200.
    task.updateOnTaskSwitch();
    auto row = task.getRecordWithID(task.id);
    EXPECT_EQ(row->real(u"inactiveTime"), 300);
    EXPECT_EQ(row->integer(u"done"), 1);

    task.updateInactiveTime();  // an acknowledged task that changes is pending again
    EXPECT_EQ(task.getRecordWithID(task.id)->integer(u"done"), 0);
}

TEST(TaskInfo, queriesCountOnlyTheCurrentUsersActiveSecondsAndNeverTheLoginWindow)
{
    DatabaseFixture f;
    struct Seed { const char* name; double spent; double inactive; const char* user; const char* date; };
    // Raw rows let the test choose the user and date. They cover a fraction, a second day, the
    // login window, a missing name, another user's larger total and a user id full of SQL quotes.
    const Seed seeds[] = {
        {"Editor", 100, 40.1, nullptr, "2026-03-04"},   {"Editor", 50, 0, nullptr, "2026-03-03"},
        {"Browser", 80, 0, nullptr, "2026-03-04"},      {"Mail", 30, 0, nullptr, "2026-03-04"},
        {"Chat", 10, 0, nullptr, "2026-03-04"},         {"loginwindow", 900, 0, nullptr, "2026-03-04"},
        {nullptr, 95, 0, nullptr, "2026-03-04"},        {"Editor", 1000, 0, "u1", "2026-03-04"},
        {"Terminal", 5, 0, "o'brien' or '1'='1", "2026-03-04"},
    };
    for (const Seed& s : seeds)
        sql(*f.db, "insert into task_info (taskName, timeSpent, inactiveTime, userID, date) values (?,?,?,?,?)",
            {s.name ? QVariant(s.name) : QVariant(), s.spent, s.inactive, s.user ? QVariant(s.user) : QVariant(), s.date});

    TaskInfo task(*f.db);
    // Signed out: only rows without a user; 59.9 seconds read as 59.
    EXPECT_EQ(task.getTotalActiveTime(), 59 + 50 + 80 + 30 + 10);  // a task without a name fails "!="
    // A null date means no date filter, the same as leaving the argument out, so the sum covers
    // both days.
    EXPECT_EQ(task.getTotalActiveTime(QString()), task.getTotalActiveTime());
    EXPECT_EQ(task.getTotalActiveTime("2026-03-03"), 50);
    // The three largest groups are taken before nameless ones are dropped: loginwindow 900, Editor
    // 59 + 50 = 109, no name 95. Browser with 80 comes fourth and does not move up. The login
    // window is left out of the totals but not out of this ranking.
    EXPECT_EQ(task.getMostActiveTask(), (QMap<QString, int>{{"loginwindow", 900}, {"Editor", 109}}))
        << "the group without a name takes the third place and is skipped";

    f.signIn("u1");
    // Signing in switches the view completely: the rows without a user, visible a moment ago, no
    // longer count.
    EXPECT_EQ(task.getTotalActiveTime(), 1000);
    EXPECT_EQ(task.getMostActiveTask(), (QMap<QString, int>{{"Editor", 1000}}));

    f.signIn("o'brien' or '1'='1");  // a user id is a value, never SQL
    EXPECT_EQ(task.getTotalActiveTime(), 5);
    // A user without rows gets 0 and an empty map, not an error.
    f.signIn("nobody");
    EXPECT_EQ(task.getTotalActiveTime("2026-03-04"), 0);
    EXPECT_TRUE(task.getMostActiveTask().isEmpty());
}

// A running task has idle time booked but its time spent as last stored (0); a row of an earlier version may
// hold more idle time than time spent. Neither makes an application's or the day's active time negative, nor
// takes seconds from the other rows.
TEST(TaskInfo, activeSecondsNeverGoBelowZeroWhileATaskRunsOrForAnOldRow)
{
    DatabaseFixture f;
    TaskInfo running(*f.db);
    running.taskName = "Browser";
    running.startTime = f.clock.now();
    running.insert();
    // Books idle time while timeSpent is still 0, so this row alone would come to -420 active
    // seconds.
    running.inactiveTime = 420;
    running.updateInactiveTime();
    sql(*f.db, "insert into task_info (taskName, timeSpent, inactiveTime, date) values (?,?,?,?)",
        {"Browser", 300, 0, "2026-03-04"});
    sql(*f.db, "insert into task_info (taskName, timeSpent, inactiveTime, date) values (?,?,?,?)",
        {"Mail", 60, 180, "2026-03-04"});

    TaskInfo task(*f.db);
    // The floor of zero applies to each row before summing. Browser is 0 + 300 = 300, where
    // subtracting the sums would give 300 - 420 = -120; Mail is 60 - 180, raised to 0.
    EXPECT_EQ(task.getMostActiveTask(), (QMap<QString, int>{{"Browser", 300}, {"Mail", 0}}));
    // Without the floor on each row the day would come to -420 + 300 - 120 = -240.
    EXPECT_EQ(task.getTotalActiveTime(), 300);
    EXPECT_EQ(task.getTotalActiveTime("2026-03-04"), 300);
}

TEST(WFExecutionInfo, dayTotalsCountOnlyExecutionsWithActiveTimeOfTheCurrentUser)
{
    DatabaseFixture f;
    WFExecutionInfo running(*f.db);
    running.workflowName = "Writing";
    running.startTime = f.clock.now();
    running.insert();
    EXPECT_EQ(running.getTodaysActiveTime(), 0.0) << "no time spent before the first refresh";

    f.clock.advance(120);
    running.inactiveTime = 30;
    running.updateInactiveTime();
    // Unlike a task, an execution reads as done after its idle time is written; the refresh of its
    // time spent below is what makes it pending.
    EXPECT_EQ(running.getRecordWithID(running.id)->integer(u"done"), 1);
    running.earnedPoints = 2;
    // Time spent is worked out from startTime and the clock, here 120 seconds, and the points set
    // just before are stored along with it.
    running.updateTimeSpentToTillNow();
    auto row = running.getRecordWithID(running.id);
    EXPECT_EQ(row->real(u"timeSpent"), 120);
    EXPECT_EQ(row->integer(u"earnedPoints"), 2);
    EXPECT_EQ(row->integer(u"done"), 0);
    // The default unit is minutes: (120 - 30) / 60 = 1.5. Passing true as the second argument
    // gives the 90 seconds themselves.
    EXPECT_DOUBLE_EQ(running.getTodaysActiveTime(), 1.5);
    EXPECT_DOUBLE_EQ(running.getTodaysActiveTime(std::nullopt, true), 90);

    // Executions without active time, of another user or of another day do not count.
    sql(*f.db, "insert into wf_execution_info (date, timeSpent, inactiveTime, userID) values "
               "('2026-03-04', 50, 50, null), ('2026-03-04', 0, 0, null), ('2026-03-04', 600, 0, 'u1'), "
               "('2026-03-05', 600, 0, null)");
    // The row with 50 spent and 50 idle is left out whole. If it were merely worth 0 active
    // seconds, the totals would read 170 spent and 80 idle.
    const TimeStats stats = running.getTimeStats("2026-03-04");
    EXPECT_EQ(stats.totalTimeSpent, 120);
    EXPECT_EQ(stats.totalInactiveTime, 30);
    EXPECT_EQ(stats.totalActiveTime, 90);

    f.signIn("u1");
    // The running execution was saved while signed out, so its 90 seconds are not part of this
    // user's 600.
    EXPECT_EQ(running.getTimeStats("2026-03-04").totalActiveTime, 600);
    EXPECT_EQ(running.getTimeStats("2026-01-01").totalActiveTime, 0);

    running.endTime = f.clock.now();
    running.timeSpent = 120;
    running.inactiveTime = 200;
    // Closing caps the idle time as for a task, 200 down to 120. The row is reached by its id,
    // although it has no user and u1 is signed in now.
    running.updateOnWorkflowSwitch();
    row = running.getRecordWithID(running.id);
    EXPECT_EQ(row->real(u"inactiveTime"), 120);
    EXPECT_EQ(row->integer(u"done"), 1);
}

TEST(PointsInfo, savesOfOneDayUpdateOneRowForEachUserAndEnterprise)
{
    struct Case { const char* name; std::optional<QString> user; std::optional<QString> enterprise; };
    // A missing user or enterprise is stored as null, and SQL's "=" does not match null. The two
    // cases with nulls therefore show that the day's row is still found instead of a second one
    // being made.
    const Case cases[] = {
        {"signed out", std::nullopt, std::nullopt},
        {"signed in without an enterprise", "u1", std::nullopt},
        {"signed in with an enterprise", "u1", "e1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DatabaseFixture f;
        if (c.user)
            f.signIn(*c.user, c.enterprise);
        for (int minute = 1; minute <= 3; ++minute) {
            PointsInfo points(*f.db);
            // Loading first is required, because insert() stores the record's totals and does not
            // add them to the row. If it added, three rounds would give 1, 3 and 7 points instead
            // of 1, 2 and 3.
            points.loadTodaysRecord();
            points.numPoints += 1;
            points.productivity += 70;
            points.productivity_mins += 1;
            points.insert();
            f.clock.advance(60);
        }
        const auto rows = sql(*f.db, "select * from points_info");
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].integer(u"numPoints"), 3);
        // A new record starts with productivity -1 and the first load finds no row to replace it,
        // so the sum is -1 + 210 = 209.
        EXPECT_DOUBLE_EQ(rows[0].real(u"productivity"), -1 + 3 * 70);
        EXPECT_EQ(rows[0].integer(u"productivity_mins"), 3);
        EXPECT_EQ(rows[0].text(u"userID"), c.user);
        EXPECT_EQ(rows[0].text(u"EnterpriseID"), c.enterprise);
        EXPECT_EQ(rows[0].integer(u"done"), 0);
        EXPECT_FALSE(rows[0].isNull(u"lastUpdatedTime"));

        PointsInfo other(*f.db);
        // The load returns the day's points, and the bonus is kept in its own column but counts in
        // both totals: 3 + 10 = 13.
        EXPECT_EQ(other.loadTodaysRecord(), 3);
        other.addBonusPoints(10);
        EXPECT_EQ(other.getTotalPoints(), 13);
        EXPECT_EQ(other.getCurrentWeekPoints(), 13);
    }
}

TEST(PointsInfo, aMinuteThatChangedNothingLeavesTheSentDayAsItWas)
{
    DatabaseFixture f;
    PointsInfo first(*f.db);
    first.numPoints = 2;
    first.productivity = 35.5;
    first.productivity_mins = 4;
    first.insert();
    struct Case { const char* name; void (*change)(PointsInfo&); bool rewritten; };
    // The cases share one database and build on each other, so each starts from the row the one
    // before it left.
    const Case cases[] = {
        {"nothing changed", [](PointsInfo&) {}, false},
        {"a point more", [](PointsInfo& p) { ++p.numPoints; }, true},
        {"more productivity", [](PointsInfo& p) { p.productivity += 0.25; }, true},
        {"a productive minute more", [](PointsInfo& p) { ++p.productivity_mins; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sql(*f.db, "update points_info set done=1");  // sent and confirmed
        const auto was = sql(*f.db, "select * from points_info");
        // Time has to pass, or a needless rewrite would store the same lastUpdatedTime and go
        // unnoticed.
        f.clock.advance(60);
        PointsInfo minute(*f.db);
        minute.loadTodaysRecord();
        c.change(minute);
        minute.insert();
        const auto rows = sql(*f.db, "select * from points_info");
        ASSERT_EQ(rows.size(), 1u);
        // An unchanged save must leave done at 1, or the day would become pending again each
        // minute without news. A real change resets it and also moves changeCount and
        // lastUpdatedTime.
        EXPECT_EQ(rows[0].integer(u"done"), c.rewritten ? 0 : 1);
        EXPECT_EQ(rows[0].integer(u"changeCount") != was[0].integer(u"changeCount"), c.rewritten);
        EXPECT_EQ(rows[0].real(u"lastUpdatedTime") != was[0].real(u"lastUpdatedTime"), c.rewritten);
    }
    EXPECT_EQ(sql(*f.db, "select numPoints from points_info")[0].integer(u"numPoints"), 3);
}

TEST(PointsInfo, loadingWithoutATodaysRowLeavesTheRecordAndBonusPointsMakeTheRow)
{
    DatabaseFixture f;
    f.signIn(QStringLiteral("u1"));
    PointsInfo points(*f.db);
    points.numPoints = 9;
    // With no row for today the load returns 0 and keeps the 9 already in the object, so callers
    // can load without checking first.
    EXPECT_EQ(points.loadTodaysRecord(), 0);
    EXPECT_EQ(points.numPoints, 9);
    // The totals come from the stored rows; the unsaved 9 in this object does not count.
    EXPECT_EQ(points.getTotalPoints(), 0);
    EXPECT_EQ(points.getTotalAverageProductivity(), 0);
    points.addBonusPoints(10);
    const auto rows = sql(*f.db, "select * from points_info");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text(u"date"), QStringLiteral("2026-03-04"));
    EXPECT_EQ(rows[0].integer(u"bonusPoints"), 10);
    // The bonus makes a row with the day's date, week and user but stores none of the object's
    // other fields, hence 0 and not 9.
    EXPECT_EQ(rows[0].integer(u"numPoints"), 0);
    EXPECT_EQ(rows[0].integer(u"weekNumber"), 10);
    EXPECT_EQ(rows[0].text(u"userID"), QStringLiteral("u1"));
    EXPECT_EQ(rows[0].integer(u"done"), 0);
    EXPECT_EQ(points.getTotalPoints(), 10);
    EXPECT_EQ(points.getCurrentWeekPoints(), 10);
    // The first minute of the day finds the row and keeps its bonus.
    PointsInfo minute(*f.db);
    minute.loadTodaysRecord();
    ++minute.numPoints;
    minute.insert();
    EXPECT_EQ(sql(*f.db, "select count(*) as n from points_info")[0].integer(u"n"), 1);
    // One point from the minute plus the 10 bonus points, which the minute's save did not
    // overwrite.
    EXPECT_EQ(points.getTotalPoints(), 11);
}

TEST(PointsInfo, starsCountFullBlocksOfTwoHundredWithinEachWeekOfTheUser)
{
    DatabaseFixture f;
    // week 10: 399 -> 1 star; weeks 11 and 12: 150 each -> none; another user's 1000 points never count.
    sql(*f.db, "insert into points_info (date, numPoints, bonusPoints, weekNumber, year, userID) values "
               "('2026-03-02', 300, 0, 10, 2026, null), ('2026-03-04', 89, 10, 10, 2026, null), "
               "('2026-03-09', 150, 0, 11, 2026, null), ('2026-03-16', 150, 0, 12, 2026, null), "
               "('2026-03-04', 1000, 0, 10, 2026, 'u1')");
    PointsInfo points(*f.db);
    // Each week is divided by 200 and rounded down before adding: 399 gives 1, and 150 gives 0
    // twice. Dividing the lifetime sum of 699 would give 3.
    EXPECT_EQ(points.getLifeTimeStarsEarned(), 1);
    EXPECT_EQ(points.getTotalPoints(), 699);
    EXPECT_EQ(points.getCurrentWeekPoints(), 399);  // the clock stands in week 10 of 2026
    f.signIn("u1");
    // Week 10 of this user holds 1000 points, five full blocks.
    EXPECT_EQ(points.getLifeTimeStarsEarned(), 5);
    EXPECT_EQ(points.getCurrentWeekPoints(), 1000);
}

TEST(PointsInfo, averageProductivityWeighsEachDayByItsActiveMinutes)
{
    DatabaseFixture f;
    // Day one: 600 productivity over 10 active minutes; day two: 300 over 20; a day without executions
    // takes no part.
    sql(*f.db, "insert into points_info (date, productivity, userID) values "
               "('2026-03-02', 600, 'u1'), ('2026-03-03', 300, 'u1'), ('2026-03-04', 900, 'u1')");
    // Active minutes come from the executions: (700 - 100) / 60 = 10 and 1200 / 60 = 20. These
    // rows have no user, yet they count towards the days of u1.
    sql(*f.db, "insert into wf_execution_info (date, timeSpent, inactiveTime) values "
               "('2026-03-02', 700, 100), ('2026-03-03', 1200, 0)");
    f.signIn("u1");
    // Averaging the two days' own rates would give (60 + 15) / 2 = 37.5 instead. The 900 of the
    // third day is left out because no minutes stand against it.
    EXPECT_EQ(PointsInfo(*f.db).getTotalAverageProductivity(), 30);  // (600 + 300) / 30
}

TEST(TeamPointsInfo, savesAddUpPerDayTeamAndMembershipAndComeBackAsPendingAverages)
{
    DatabaseFixture f;
    f.signIn("u1");
    // Here insert() adds to the row of the same day, team and member, so unlike PointsInfo a
    // record holds one save's share and is not loaded first.
    auto save = [&](const char* team, qint64 points, double minutes, double productivity) {
        TeamPointsInfo record(*f.db);
        record.teamID = team;
        record.memberID = QString("m-") + team;
        record.numPoints = points;
        record.activeMinutes = minutes;
        record.productivity = productivity;
        record.insert();
    };
    save("T", 1, 1.0, 70);
    save("T", 1, 1.0, 71);
    save("U", 10, 0.0, 0);   // no active minutes: not offered
    save("V", 1, 0.4, 33);
    // Set after the saves, so the device id in the results is asked for when they are read and
    // does not come from the time of saving.
    f.db->setDeviceServerIdProvider([] { return QString("device-9"); });

    auto pending = TeamPointsInfo(*f.db).getPendingTeamPoints();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].teamID, "T");
    EXPECT_EQ(pending[0].numPoints, 2);
    EXPECT_EQ(pending[0].activeMinutes, 2.0);
    // Productivity is divided by the minutes: (70 + 71) / 2 = 70.5, rounded to 71.
    EXPECT_EQ(pending[0].productivity, 71);  // 70.5 away from zero
    EXPECT_EQ(pending[0].userID, "u1");
    EXPECT_EQ(pending[0].deviceID, "device-9");
    EXPECT_EQ(pending[1].teamID, "V");
    // Less than a minute counts as one. The division uses the raised value too: 33 / 1 = 33, where
    // 33 / 0.4 would give 82.5.
    EXPECT_EQ(pending[1].activeMinutes, 1.0);
    EXPECT_EQ(pending[1].productivity, 33);

    // Status 1 takes both rows out of the pending list, and the call with no ids after it must be
    // harmless.
    TeamPointsInfo(*f.db).updateStatusTo(1, {pending[0].id, pending[1].id});
    TeamPointsInfo(*f.db).updateStatusTo(3, {});
    EXPECT_TRUE(TeamPointsInfo(*f.db).getPendingTeamPoints().empty());

    save("T", 1, 1.0, 60);  // a save after the upload makes the row pending again, totals grown
    // No new points, but the row now has a minute, so its earlier 10 points are offered for the
    // first time. V had no new save and stays out.
    save("U", 0, 1.0, 50);
    pending = TeamPointsInfo(*f.db).getPendingTeamPoints();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].numPoints, 3);
    EXPECT_EQ(pending[1].teamID, "U");
    EXPECT_EQ(pending[1].numPoints, 10);

    f.clock.advance(day);  // a new day starts a new row
    save("T", 1, 1.0, 60);
    EXPECT_EQ(sql(*f.db, "select * from team_points_info where teamID = 'T'").size(), 2u);
}

TEST(TeamPointsInfo, offersAtMostFiftyRowsWithTheLowestIds)
{
    DatabaseFixture f;
    // Sixty different teams, so no rows could be merged; in a new file their ids run from 1 to 60,
    // and the last ten have to wait for a later call.
    for (int i = 0; i < 60; ++i)
        sql(*f.db, "insert into team_points_info (date, numPoints, activeMinutes, productivity, teamID) values "
                   "('2026-03-04', 1, 1, 50, ?)", {QString::number(i)});
    const auto pending = TeamPointsInfo(*f.db).getPendingTeamPoints();
    ASSERT_EQ(pending.size(), 50u);
    EXPECT_EQ(pending.front().id, 1);
    EXPECT_EQ(pending.back().id, 50);
}

TEST(Records, describeThemselvesForTheLog)
{
    DatabaseFixture f;
    TaskInfo task(*f.db);
    task.taskName = "Editor";
    task.timeSpent = 12;
    WFExecutionInfo execution(*f.db);
    execution.timeSpent = 90.5;
    execution.date = "2026-03-04";
    execution.hour = 9;
    EventInfo event(*f.db);
    event.eventType = EventType::MouseMove;
    PointsInfo points(*f.db);
    points.numPoints = 7;
    TeamPointsInfo team(*f.db);
    team.date = "2026-03-04";
    // None of these records was saved, so the texts show the starting values: hour is -1 for a
    // task but 0 for an event, an event's count is -1, and dates are empty. Time spent is printed
    // with one decimal.
    const std::pair<QString, const char*> cases[] = {
        {task.description(), "TaskName: Editor, TimeSpent: 12.0 Date: Hour:-1"},
        {execution.description(), "WorkflowName: , TimeSpent: 90.5 Date:2026-03-04 Hour:9"},
        {event.description(), "TaskName: MouseMove, EventCount: -1 Date: Hour:0"},
        {points.description(), "Date: , NumPoints: 7"},
        {team.description(), "Date: 2026-03-04, NumPoints: 0"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(text, expected);
}

TEST(Records, aFailedSaveNeverReportsTheRowOfAnEarlierSave)
{
    DatabaseFixture f;
    TaskInfo task(*f.db);
    task.taskName = "Editor";
    task.insert();
    EXPECT_EQ(task.id, 1);
    PointsInfo points(*f.db);
    points.insert();
    EXPECT_EQ(points.id, 1);

    // With the tables gone the next saves fail inside SQLite, while both objects still hold id 1
    // from their first save.
    sql(*f.db, "drop table task_info");
    sql(*f.db, "drop table points_info");
    task.insert();
    // The id must fall back to -1, because callers take a negative id as the sign of a failed
    // save; a leftover 1 would pass for success.
    EXPECT_EQ(task.id, -1);
    f.clock.advance(day);
    points.insert();
    EXPECT_EQ(points.id, -1);
}
