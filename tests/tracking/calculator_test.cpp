// The calculator's state: the restore of stored scores, the switch adjustment, a task completion, points
// and team points.
#include "trackingharness.h"

#include <gtest/gtest.h>

#include "tracking/laststats.h"

using namespace velmora;
using namespace velmora::testing;

namespace {
void store(UserDefaults& defaults, double activity, double focus, double productivity, const QVariant& time)
{
    setLastCalculatedStatsFor(defaults, ProductivityData::make(StatsType::Activity, activity, false),
                              laststats::ActivityKey);
    setLastCalculatedStatsFor(defaults, ProductivityData::make(StatsType::Focus, focus, false), laststats::FocusKey);
    setLastCalculatedStatsFor(defaults, ProductivityData::make(StatsType::Productivity, productivity, false),
                              laststats::ProductivityKey);
    if (time.isValid())
        defaults.setValue(laststats::TimeIntervalKey, time);
}

struct Calculator : ::testing::Test {
    TrackingHarness h{localTime(2026, 3, 2, 10, 0)};
};
}  // namespace

TEST_F(Calculator, restoresStoredScoresLoweredForTheMinutesAway)
{
    const double now = h.clock.now();
    struct Case {
        const char* name;
        QVariant storedAt;
        bool restored;
        double activity, focus, productivity;
    };
    const Case cases[] = {
        {"nine minutes ago", now - 540, true, 8, 20.03, 14.015},
        {"just now", now, true, 80, 50, 65},
        {"9.99 minutes ago", now - 599.5, true, 80 - 8 * (599.5 / 60), 50 - 599.5 / 60 * 3.33,
         (80 - 8 * (599.5 / 60) + 50 - 599.5 / 60 * 3.33) / 2},
        {"exactly ten minutes ago", now - 600, false, 0, 0, 0},
        {"in the future (clock set back)", now + 120, false, 0, 0, 0},
        {"without a time", QVariant(), false, 0, 0, 0},
        // Text a hand-edited or damaged settings file can hold; Qt reads the first three as numbers.
        {"nan", QStringLiteral("nan"), false, 0, 0, 0},
        {"inf", QStringLiteral("inf"), false, 0, 0, 0},
        {"-inf", QStringLiteral("-inf"), false, 0, 0, 0},
        {"abc", QStringLiteral("abc"), false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        TrackingHarness fresh{now};
        fresh.start();
        store(*fresh.defaults, 80, 50, 65, c.storedAt);
        fresh.calculator().loadLastCalculatedStatsFromDefaults();
        const StatsMap stats = fresh.calculator().getLatestStats();
        if (!c.restored) {
            // Nothing restored: fresh scores, computed without an execution.
            EXPECT_EQ(stats.at(StatsType::Focus).statsValue, 0) << c.name;
            EXPECT_EQ(fresh.calculator().currentProductivity(), std::nullopt) << c.name;
            continue;
        }
        EXPECT_NEAR(stats.at(StatsType::Activity).statsValue, c.activity, 1e-9) << c.name;
        EXPECT_NEAR(stats.at(StatsType::Focus).statsValue, c.focus, 1e-9) << c.name;
        EXPECT_NEAR(stats.at(StatsType::Productivity).statsValue, c.productivity, 1e-9) << c.name;
        EXPECT_TRUE(stats.at(StatsType::Focus).isItPositiveTrend) << c.name;
        EXPECT_EQ(stats.at(StatsType::Productivity).statsLevel, levelForValue(c.productivity)) << c.name;
        // The running focus starts from Productivity, not Focus.
        EXPECT_NEAR(*fresh.calculator().currentProductivity(), c.productivity, 1e-9) << c.name;
    }
}

TEST_F(Calculator, aSwitchLowersFocusOnlyWhenNoRunCameDuringTheWait)
{
    struct Case { double lastRunAgo; double waited; double expected; };
    const Case cases[] = {{40, 60, 50 - 3.33}, {30, 0.5, 50}, {5, 5, 50 - 5 / 60.0 * 3.33}};
    for (const Case& c : cases) {
        TrackingHarness fresh{localTime(2026, 3, 2, 10, 0)};
        fresh.start();
        store(*fresh.defaults, 50, 50, 50, fresh.clock.now());
        fresh.calculator().getLatestStats();  // restored: running focus 50, last run now
        fresh.clock.advance(c.lastRunAgo);
        fresh.calculator().updatedStatsOnNewTaskSwitch(c.waited);
        EXPECT_NEAR(*fresh.calculator().currentProductivity(), c.expected, 1e-9) << c.waited;
        const StatsMap stats = fresh.calculator().getLatestStats();
        EXPECT_NEAR(stats.at(StatsType::Focus).statsValue, c.expected, 1e-9);
        EXPECT_NEAR(stats.at(StatsType::Productivity).statsValue, (c.expected + 50) / 2, 1e-9);
    }
}

TEST_F(Calculator, aCompletedTaskLeavesFocusAtZeroAndHalvesProductivity)
{
    h.start();
    store(*h.defaults, 60, 40, 50, h.clock.now());
    h.calculator().getLatestStats();
    h.calculator().resetStatsOnTaskComplete();
    const StatsMap stats = h.calculator().getLatestStats();
    EXPECT_EQ(stats.at(StatsType::Focus).statsValue, 0);
    EXPECT_EQ(stats.at(StatsType::Focus).statsLevel, StatsLevel::Low);
    EXPECT_EQ(stats.at(StatsType::Productivity).statsValue, 30);
    EXPECT_EQ(stats.at(StatsType::Productivity).statsLevel, StatsLevel::Low);
    EXPECT_EQ(h.calculator().currentProductivity(), std::nullopt);
}

TEST_F(Calculator, teamPointsOnlyForASignedInUserAndNeverForTheRunAfterAWake)
{
    h.start();
    h.activate(app(QStringLiteral("org.gnu.emacs"), QStringLiteral("Emacs")));
    h.advance(60);
    EXPECT_TRUE(h.teams.saved.empty());  // nobody signed in

    h.signedIn->set(UserState::Authorized, QStringLiteral("u1"));
    h.type(10);
    h.advance(60);
    ASSERT_EQ(h.teams.saved.size(), 1u);
    EXPECT_EQ(h.teams.saved[0].points, 0);

    h.advance(30);
    h.workspace.simulateSleep();
    h.clock.setNow(h.clock.now() + 600);
    h.workspace.simulateWake();
    h.settle();
    EXPECT_EQ(h.teams.saved.size(), 1u);  // the run after the wake recorded nothing
}

TEST_F(Calculator, theScoresAreStoredAfterEveryRun)
{
    h.start();
    h.advance(60);
    EXPECT_EQ(h.defaults->number(laststats::TimeIntervalKey), h.clock.now());
    for (const QString& key : {laststats::ActivityKey, laststats::FocusKey, laststats::ProductivityKey})
        EXPECT_TRUE(getLastCalculatedStatsFor(*h.defaults, key)) << key.toStdString();
}

// A run ends on the calculation queue and hands the icon's refresh to the main queue: when the tracking ends
// before the main queue gets to it, the refresh goes nowhere instead of to a calculator that is gone.
TEST_F(Calculator, whatARunLeftForTheMainQueueIsDroppedOnceTheTrackingEnds)
{
    h.start();
    h.advance(59);
    const auto refreshes = [&] {
        std::lock_guard lock(h.shell.m);
        return h.shell.iconRefreshes + int(h.shell.itemLevels.size());
    };
    const int before = refreshes();
    h.clock.advance(1);  // the minute's run is queued
    h.flush();           // and ends, its refresh waiting on the main queue
    h.tracking.reset();
    EXPECT_GT(h.main.drain(), 0);
    EXPECT_EQ(refreshes(), before);
}
