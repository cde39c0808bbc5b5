// The wall clock set back or forward between two calculation runs (by hand, by the network, or a
// suspend nobody announced): the run that sees the jump earns nothing and raises nothing, no stored time
// is negative, the time before the jump stays with the day it belongs to, and the log says what happened.
#include "trackingharness.h"

#include <gtest/gtest.h>

#include "foundation/log.h"
#include "tracking/laststats.h"

using namespace velmora;
using namespace velmora::testing;

namespace {
const auto editor = app(QStringLiteral("org.example.Editor"), QStringLiteral("Editor"));

int occurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}
}  // namespace

TEST(ClockJump, theRunThatSeesAJumpEarnsNothingRaisesNothingAndStoresNoNegativeTime)
{
    struct Case {
        const char* name;
        double jump;
    };
    const Case cases[] = {{"30 s back", -30}, {"an hour back", -3600}, {"two hours on", 7200}, {"a day on", 86400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrackingHarness h{localTime(2026, 3, 2, 10, 0)};
        h.start();
        setLastCalculatedStatsFor(*h.defaults, ProductivityData::make(StatsType::Activity, 40, false),
                                  laststats::ActivityKey);
        setLastCalculatedStatsFor(*h.defaults, ProductivityData::make(StatsType::Focus, 50, false), laststats::FocusKey);
        setLastCalculatedStatsFor(*h.defaults, ProductivityData::make(StatsType::Productivity, 45, false),
                                  laststats::ProductivityKey);
        h.defaults->setValue(laststats::TimeIntervalKey, h.clock.now());
        h.calculator().getLatestStats();
        h.activate(editor);
        h.type(150);
        h.advance(60);
        h.type(150);
        const QString oldDay = QStringLiteral("2026-03-02");
        const double focusBefore = h.calculator().currentProductivity().value_or(0);
        const qint64 pointsBefore = h.calculator().todaysPoints().value_or(std::make_pair(0, 0)).first;

        h.advance(30);
        ::testing::internal::CaptureStderr();
        h.clock.setNow(h.clock.now() + c.jump);  // half-way to the next tick
        h.advance(30);                           // the tick that sees the jump
        logging::flush();
        const std::string log = ::testing::internal::GetCapturedStderr();

        EXPECT_EQ(occurrences(log, "the clock was set"), 1) << log;
        EXPECT_NE(log.find(c.jump < 0 ? "set back by" : "set forward by"), std::string::npos);
        EXPECT_LE(h.calculator().currentProductivity().value_or(0), focusBefore);
        const auto points = h.rows(QStringLiteral("select coalesce(sum(numPoints), 0) as n from points_info"));
        EXPECT_EQ(points.front().integer(u"n"), pointsBefore);
        for (const char* table : {"task_info", "wf_execution_info"}) {
            const auto least = h.rows(QStringLiteral("select min(timeSpent) as t, min(inactiveTime) as i, "
                                                     "min(coalesce(endTime - startTime, 0)) as d from ")
                                      + QLatin1String(table));
            EXPECT_GE(least.front().real(u"t"), 0) << table;
            EXPECT_GE(least.front().real(u"i"), 0) << table;
            EXPECT_GE(least.front().real(u"d"), 0) << table;
        }
        // The old day keeps only the time that really passed on it.
        const auto oldDayTime = h.rows(QStringLiteral("select coalesce(sum(timeSpent), 0) as t from wf_execution_info "
                                                      "where date = ?"),
                                       {oldDay});
        EXPECT_LE(oldDayTime.front().real(u"t"), 120);  // 10:00:00.5 to 10:02:00

        h.advance(120);  // life goes on normally on the new clock
        const auto open = h.rows(QStringLiteral("select timeSpent from wf_execution_info where endTime is null"));
        ASSERT_EQ(open.size(), 1u);
        EXPECT_GE(open.front().real(u"timeSpent"), 0);
        EXPECT_LE(open.front().real(u"timeSpent"), 125);
    }
}

TEST(ClockJump, anAnnouncedSleepIsNoJump)
{
    TrackingHarness h{localTime(2026, 3, 2, 10, 0)};
    h.start();
    h.activate(editor);
    h.advance(60);
    ::testing::internal::CaptureStderr();
    h.tracker().systemWillSleep();
    h.clock.setNow(h.clock.now() + 1800);  // the monotonic clock stands still while suspended
    h.tracker().systemDidWake();
    h.settle();
    h.advance(60);
    logging::flush();
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(occurrences(log, "the clock was set"), 0) << log;
}

TEST(ClockJump, aClockSetBackBooksNoIdleTimeShiftsTheLastRunOnceAndInputAfterItIsActivity)
{
    struct Case {
        const char* name;
        double jump;
    };
    const Case cases[] = {{"a minute back", -60}, {"an hour back", -3600}, {"a day back", -86400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrackingHarness h{localTime(2026, 3, 2, 10, 0)};
        h.start();
        h.activate(editor);
        h.advance(60);
        h.type(50);
        h.advance(20);
        const double lastRun = h.calculator().lastStatsCalculationTimeInterval();

        // The user types on at once on the clock set back, before the next run looks at the clock.
        h.clock.setNow(h.clock.now() + c.jump);
        h.type(50);
        h.settle();
        EXPECT_DOUBLE_EQ(h.calculator().lastStatsCalculationTimeInterval(), lastRun + c.jump);
        for (int step = 0; step < 18; ++step) {
            h.advance(10);
            h.type(5);
        }

        for (const char* table : {"task_info", "wf_execution_info"}) {
            const auto idle = h.rows(QStringLiteral("select coalesce(sum(inactiveTime), 0) as i from ")
                                     + QLatin1String(table));
            EXPECT_EQ(idle.front().real(u"i"), 0) << table;
        }
        EXPECT_GT(h.calculator().getLatestStats().at(StatsType::Activity).statsValue, 0);
    }
}

TEST(ClockJump, theRowsOpenedForTheNewClockAreNotKeptWhenTheDayChangeClosesThemAtOnce)
{
    TrackingHarness h{localTime(2026, 3, 2, 10, 0)};
    h.start();
    h.activate(editor);
    h.advance(90);
    h.clock.setNow(h.clock.now() + 86400);
    h.advance(120);  // the tick sees the jump and the new day; the editor is tracked again after it

    for (const char* table : {"task_info", "wf_execution_info"}) {
        SCOPED_TRACE(table);
        const auto empty = h.rows(QStringLiteral("select id from ") + QLatin1String(table)
                                  + QStringLiteral(" where endTime is not null and timeSpent <= 0"));
        EXPECT_TRUE(empty.empty());
        const auto rows = h.rows(QStringLiteral("select endTime from ") + QLatin1String(table) + QStringLiteral(" order by id"));
        ASSERT_EQ(rows.size(), 2u);  // the old day's, closed, and the new day's, open
        EXPECT_FALSE(rows[0].isNull(u"endTime"));
        EXPECT_TRUE(rows[1].isNull(u"endTime"));
    }
}

TEST(ClockJump, theDayChangeSoonAfterAJumpKeepsTheExecutionOpenedAtTheJumpWithItsTask)
{
    TrackingHarness h{localTime(2026, 3, 2, 10, 0)};
    h.start();
    h.activate(editor);
    h.advance(90);
    h.clock.setNow(h.clock.now() + 86400);
    h.type(1);       // the input, taken a moment later, sees the jump: a task and an execution open on the new clock
    h.advance(60);   // the next tick, 30 s on, finds the new day and the day change closes them

    const auto orphans = h.rows(QStringLiteral("select e.id, e.timeSpent from wf_execution_info e where not exists "
                                               "(select 1 from task_info t where t.wfExecutionID = e.id)"));
    EXPECT_TRUE(orphans.empty()) << "an execution of " << orphans.front().real(u"timeSpent") << " s has no task";
    const auto acrossTheDayChange = h.rows(QStringLiteral(
        "select e.timeSpent, count(t.id) as tasks from wf_execution_info e join task_info t on t.wfExecutionID = e.id "
        "where e.date = '2026-03-03' and e.endTime is not null group by e.id"));
    ASSERT_EQ(acrossTheDayChange.size(), 1u);
    EXPECT_NEAR(acrossTheDayChange.front().real(u"timeSpent"), 30, 1);
    EXPECT_EQ(acrossTheDayChange.front().integer(u"tasks"), 1);
}
