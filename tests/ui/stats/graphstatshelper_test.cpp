/*
 * Checks the weekly statistics against figures worked out by hand, and the step from one calendar
 * week to its neighbours. The statistics tests fill a StatsDatabase with the fixture rows, set the
 * clock and the signed-in user where the case needs it, and only then ask a GraphStatsHelper,
 * since its answer depends on all three. A table of weeks covers labels, totals and comparisons;
 * single tests after it cover one day's figures, a week cut short and unusual users. The paging
 * tests use WeekDetails alone, without a database.
 */
#include "database/connection.h"
#include "database/databasequeue.h"
#include "statstestsupport.h"
#include "ui/stats/graphstatshelper.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::testing;

namespace velmora {
// Stands in the namespace of WeekDetails because GoogleTest finds PrintTo by the argument's type;
// failures then read "week 10/2026".
void PrintTo(const WeekDetails& week, std::ostream* out) { *out << "week " << week.weekNumber << "/" << week.year; }
}  // namespace velmora

namespace {

// Expected as the change when there is no earlier figure to compare with, which differs from a
// change of 0.
constexpr int none = GraphStatsWeeklyInfo::noComparison;

// One week to ask for, the moment and user it is asked with, and the figures expected. Without a
// user nobody is signed in by the test.
struct WeekCase {
    const char* name;
    double now;
    std::optional<QString> user;
    WeekDetails week;
    QString label;
    // -1 stands for no figure, as in a week without rows; 0 is a real result.
    int averageProd, numPoints, activeTime, longestFocus;
    // Plain differences from the week before, not percentages. Week 1 of 2026 has 140 points and
    // week 52 of 2025 has 60, so the change is 80; productivity goes from 60 to 57, so -3.
    int prodChange, pointsChange, activeChange, focusChange;
    // Whether the user has any data before this week, even if the week itself is empty.
    bool earlier;
    std::vector<int> days;     // days with a points row
    // A past week with rows has all 7 entries. The current week ends at its last day with a row:
    // rows on days 1 and 3 give 4 entries, whether today is Wednesday or Sunday. A week without
    // rows has none.
    int drawnDays;             // entries of daysStatsArray present, from Monday
};

void PrintTo(const WeekCase& c, std::ostream* os) { *os << c.name; }

const WeekCase weekCases[] = {
    {"pastWeekAgainstTheWholeWeekBefore", at(2026, 3, 18), {}, {10, 2026}, "Mar 02-08", 49, 90, 110, 50, -7, 60, 65,
     25, true, {1, 3}, 7},
    {"currentWeekOnSundayComparesTheWholeWeekBefore", at(2026, 3, 8), {}, {10, 2026}, "This week", 49, 90, 110, 50,
     -7, 60, 65, 25, true, {1, 3}, 4},
    {"currentWeekOnWednesdayComparesMondayToWednesday", at(2026, 3, 4), {}, {10, 2026}, "This week", 49, 90, 110, 50,
     -11, 70, 85, 25, true, {1, 3}, 4},
    {"weekOneAcrossTheYearTurn", at(2026, 3, 18), {}, {1, 2026}, "Dec 29-04", 57, 140, 120, 100, -3, 80, 87, 67, true,
     {2, 6}, 7},
    {"weekOneOnItsSundayComparesWithLastYearsLastWeek", at(2026, 1, 4), {}, {1, 2026}, "This week", 57, 140, 120, 100,
     -3, 80, 87, 67, true, {2, 6}, 7},
    {"lastYearsLastWeekIsLastWeek", at(2026, 1, 4), {}, {52, 2025}, "Last week", 60, 60, 33, 33, none, none, none,
     none, false, {4}, 7},
    {"rowsWithoutActiveMinutesShowZeroMinutes", at(2026, 3, 18), {}, {12, 2026}, "This week", 0, 5, 0, 0, none, none,
     none, none, true, {0}, 1},
    {"emptyWeek", at(2026, 3, 18), {}, {11, 2026}, "Last week", -1, -1, -1, -1, none, none, none, none, true, {}, 0},
    {"emptyWeekBeforeAnyData", at(2026, 3, 18), {}, {30, 2025}, "Jul 21-27", -1, -1, -1, -1, none, none, none, none,
     false, {}, 0},
    {"signedInUserSeesOnlyTheirRows", at(2026, 3, 18), QStringLiteral("u1"), {10, 2026}, "Mar 02-08", 30, 70, 40, 40,
     none, none, none, none, false, {2}, 7},
};

// Its cases run under the prefix FixtureWeeks, which keeps them apart from the plain tests of the
// same suite name below.
class WeeklyStatistics : public ::testing::TestWithParam<WeekCase> {};

TEST_P(WeeklyStatistics, matchTheFiguresWorkedOutByHand)
{
    const WeekCase& c = GetParam();
    StatsDatabase f;
    f.fillFixture();
    f.clock.setNow(c.now);
    if (c.user)
        f.signIn(*c.user);

    const ComparedWeekStats result = GraphStatsHelper(*f.db, f.clock).getComparedStatsForWeek(c.week);
    ASSERT_TRUE(result.stats);
    const GraphStatsWeeklyInfo& s = *result.stats;
    EXPECT_EQ(s.weekLabel, c.label);
    // Compared as one array, so a failure prints the four figures together.
    EXPECT_EQ((std::array{s.averageProd, s.numPoints, s.totalActiveTime, s.longestFocus}),
              (std::array{c.averageProd, c.numPoints, c.activeTime, c.longestFocus}));
    EXPECT_EQ((std::array{s.averageProdChangeBy, s.numPointsChangeBy, s.activeTimeChangeBy, s.longestFocusChangeBy}),
              (std::array{c.prodChange, c.pointsChange, c.activeChange, c.focusChange}));
    EXPECT_EQ(result.hasEarlierData, c.earlier);
    // daysStats holds only days with a points row, keyed from Monday as 0, while daysStatsArray
    // also has placeholders for the days between. In week 10 entry 0 is present but marked empty,
    // and entry 1 is Tuesday's row.
    std::vector<int> days;
    for (const auto& [index, day] : s.daysStats)
        days.push_back(index);
    EXPECT_EQ(days, c.days);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(s.daysStatsArray[size_t(i)].has_value(), i < c.drawnDays) << "day " << i;
        const bool hasRow = s.daysStats.count(i) > 0;
        if (s.daysStatsArray[size_t(i)]) {
            EXPECT_EQ(s.daysStatsArray[size_t(i)]->isEmpty, !hasRow) << "day " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(FixtureWeeks, WeeklyStatistics, ::testing::ValuesIn(weekCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WeeklyStatistics, dayFiguresComeFromItsPointsRowAndItsExecutions)
{
    StatsDatabase f;
    f.fillFixture();
    const auto stats = GraphStatsHelper(*f.db, f.clock).getComparedStatsForWeek({10, 2026}).stats;
    ASSERT_TRUE(stats);
    const GraphStatsDayInfo& tuesday = stats->daysStats.at(1);
    EXPECT_EQ(tuesday.date, "2026-03-03");
    EXPECT_EQ(tuesday.points, 40);        // bonus included
    // The seconds are added before they become minutes: 4200 / 60 = 70.
    EXPECT_EQ(tuesday.activeTime, 70);    // 3000 s + 1200 s
    // Rounded down from 42.86.
    EXPECT_EQ(tuesday.productivity, 42);  // 3000 / 70
    const GraphStatsDayInfo& monday = *stats->daysStatsArray[0];
    EXPECT_EQ(monday.date, "2026-03-02");
    EXPECT_TRUE(monday.isEmpty);
    EXPECT_FALSE(monday.points);
}

// The last argument cuts the week at today's weekday, so a week still running is compared with an
// equal stretch. Whole, week 10 has 90 points and 110 minutes; up to Wednesday only Tuesday's 40
// and 70 remain.
TEST(WeeklyStatistics, partialWeekBeforeTheCurrentOneKeepsItsDaysUpToTodaysWeekday)
{
    StatsDatabase f;
    f.fillFixture();
    f.clock.setNow(at(2026, 3, 11));  // Wednesday of week 11
    GraphStatsHelper helper(*f.db, f.clock);
    std::optional<GraphStatsWeeklyInfo> partial;
    f.db->sharedDatabase().read([&](Connection& db) { partial = helper.getStatsForWeekUsingDB(db, {10, 2026}, true); });
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->numPoints, 40);  // Tuesday only; Thursday lies after Wednesday
    EXPECT_EQ(partial->totalActiveTime, 70);
    EXPECT_EQ(partial->averageProd, 42);
    EXPECT_EQ(partial->longestFocus, 50);
}

// Not the same as being signed out, where the table above expects figures: without an identifier
// there is no result at all, not even an empty week.
TEST(WeeklyStatistics, signedInUserWithoutIdentifierGetsNoStatistics)
{
    StatsDatabase f;
    f.fillFixture();
    f.signedIn->set(UserState::Authorized, std::nullopt);
    const ComparedWeekStats result = GraphStatsHelper(*f.db, f.clock).getComparedStatsForWeek({10, 2026});
    EXPECT_FALSE(result.stats);
    EXPECT_FALSE(result.hasEarlierData);
}

// Pasted into the statement, this text would close the quote and match every row. Bound as a value
// it is just a user without rows, so the week exists but has no days.
TEST(WeeklyStatistics, userTextIsBoundNeverPartOfTheStatement)
{
    StatsDatabase f;
    f.fillFixture();
    f.signIn(QStringLiteral("x' or '1'='1"));
    const ComparedWeekStats result = GraphStatsHelper(*f.db, f.clock).getComparedStatsForWeek({10, 2026});
    ASSERT_TRUE(result.stats);
    EXPECT_TRUE(result.stats->daysStats.empty());
    EXPECT_FALSE(result.hasEarlierData);
}

struct PagingCase {
    WeekDetails week;
    QDate monday;
    WeekDetails previous, next;
};

void PrintTo(const PagingCase& c, std::ostream* out) { PrintTo(c.week, out); }

class WeekPaging : public ::testing::TestWithParam<PagingCase> {};

// previous() and next() return optionals, so a missing neighbour fails the comparison too.
TEST_P(WeekPaging, findsTheMondayAndTheNeighbouringWeeksAcrossAYearTurn)
{
    // Weeks start on Monday in this locale. The default is shared by the whole process, so the
    // test sets it instead of relying on what ran before.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    const PagingCase& c = GetParam();
    const auto start = c.week.weekStartDate();
    ASSERT_TRUE(start);
    EXPECT_EQ(*start, QDateTime(c.monday, QTime(0, 0)));
    EXPECT_EQ(c.week.previous(), c.previous);
    EXPECT_EQ(c.week.next(), c.next);
}

// Weeks follow the ISO rule that week 1 holds the year's first Thursday. 1 January 2026 is a
// Thursday, so week 1 starts on 29 December 2025 and 2026 has 53 weeks, while 2025 has 52. Paging
// must therefore take the length of the year before, not a fixed 52.
INSTANTIATE_TEST_SUITE_P(Weeks, WeekPaging,
                         ::testing::Values(PagingCase{{1, 2026}, {2025, 12, 29}, {52, 2025}, {2, 2026}},
                                           PagingCase{{52, 2025}, {2025, 12, 22}, {51, 2025}, {1, 2026}},
                                           PagingCase{{53, 2026}, {2026, 12, 28}, {52, 2026}, {1, 2027}},
                                           PagingCase{{1, 2027}, {2027, 1, 4}, {53, 2026}, {2, 2027}},
                                           PagingCase{{10, 2026}, {2026, 3, 2}, {9, 2026}, {11, 2026}}));

TEST(WeekPaging, weeksThatDoNotExistHaveNoStart)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    // Week 53 exists in 2026 but not in 2025, so the number alone cannot decide; the other two are
    // outside the range in any year.
    for (const WeekDetails week : {WeekDetails{53, 2025}, WeekDetails{0, 2026}, WeekDetails{-1, -1}}) {
        EXPECT_FALSE(week.weekStartDate()) << week.weekNumber << "/" << week.year;
        EXPECT_FALSE(week.previous());
    }
}

}  // namespace
