#include "tracking/scoreformulas.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::scores;

namespace {
MinuteCounts counts(int keys, int left, int right, int moves, int scrolls)
{
    MinuteCounts c{};
    c[std::size_t(EventType::KeyDown)] = keys;
    c[std::size_t(EventType::Left_MouseDown)] = left;
    c[std::size_t(EventType::Right_MouseDown)] = right;
    c[std::size_t(EventType::MouseMove)] = moves;
    c[std::size_t(EventType::ScrollMove)] = scrolls;
    return c;
}
}  // namespace

TEST(ActivityFormula, minuteScores)
{
    struct Case { MinuteCounts counts; double score; };
    const Case cases[] = {
        {counts(0, 0, 0, 0, 0), 0},
        {counts(300, 0, 0, 0, 0), 100},
        {counts(150, 0, 0, 0, 0), 50},
        {counts(0, 1, 0, 0, 0), 3.33},
        {counts(0, 2, 1, 0, 0), 9.99},
        {counts(0, 0, 0, 1, 1), 3.33},
        {counts(30, 3, 0, 2, 0), 10 + 9.99 + 3.33},
        {counts(150, 10, 2, 30, 10), 100},  // 50 + 39.96 + 66.6 capped
    };
    for (const Case& c : cases)
        EXPECT_NEAR(activityMinuteScore(c.counts), c.score, 1e-9);
}

TEST(ActivityFormula, otherKindsOfEventDoNotCount)
{
    MinuteCounts c{};
    c[std::size_t(EventType::TaskChange)] = 50;
    c[std::size_t(EventType::MouseExited)] = 50;
    c[std::size_t(EventType::Unkown)] = 50;
    EXPECT_EQ(activityMinuteScore(c), 0);
}

TEST(ActivityFormula, tenMinuteMeanAndLevel)
{
    std::array<std::optional<MinuteCounts>, EventCache::kMinutesKept> window{};
    window[3] = counts(150, 10, 2, 30, 10);
    ProductivityData one = activityStats(window);
    EXPECT_DOUBLE_EQ(one.statsValue, 10);
    EXPECT_EQ(one.statsLevel, StatsLevel::Low);
    EXPECT_EQ(one.statsType, StatsType::Activity);

    window.fill(counts(300, 0, 0, 0, 0));
    ProductivityData full = activityStats(window);
    EXPECT_DOUBLE_EQ(full.statsValue, 100);
    EXPECT_EQ(full.statsLevel, StatsLevel::High);
}

TEST(EventCacheWindow, wrapsAfterMinute59AndPrunesToTenMinutes)
{
    EventCache cache;
    for (int minute = 0; minute < 60; ++minute)
        cache.add(minute, EventType::KeyDown);
    auto window = cache.window(55);
    for (const auto& m : window)
        EXPECT_TRUE(m.has_value());

    // At 12:05 the minutes 56..59 and 0..5 stay.
    cache.pruneToMinutesEndingAt(5);
    EXPECT_EQ(cache.minuteCount(), 10);
    for (int minute : {56, 57, 58, 59, 0, 1, 2, 3, 4, 5})
        EXPECT_TRUE(cache.countsAt(minute).has_value()) << minute;
    for (int minute : {55, 6, 30})
        EXPECT_FALSE(cache.countsAt(minute).has_value()) << minute;
}

TEST(FocusFormula, workflowFocusOfActiveMinutes)
{
    struct Case { double spent, inactive, focus; };
    const Case cases[] = {
        {300, 0, 16.65},
        {1800, 0, 99.9},
        {600, 600, 0},
        {90.4, 30.5, 3.33},  // round(round(90.4) - 30.5) = round(59.5) = 60 seconds
        {0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(workflowFocus(c.spent, c.inactive), c.focus, 1e-9) << c.spent << " " << c.inactive;
}

TEST(FocusFormula, stepsInEachBranch)
{
    const double step = focusStep(60);
    EXPECT_NEAR(step, 3.33, 1e-12);
    struct Case {
        const char* name;
        std::optional<double> running;
        double w;
        bool falling;
        double expected;
        bool trend;
    };
    const Case cases[] = {
        {"first computation takes the workflow focus", std::nullopt, 16.65, false, 16.65, true},
        {"first computation with nothing earned", std::nullopt, 0, true, 0, false},
        {"nothing earned and falling lowers", 20, 0, true, 16.67, false},
        {"nothing earned, falling, already 0 stays", 0, 0, true, 0, false},
        {"nothing earned, rising from 0 climbs", 0, 0, false, 3.33, true},
        {"nothing earned, rising but above 0 lowers", 10, 0, false, 6.67, false},
        {"rising below the workflow focus climbs", 50, 60, false, 53.33, true},
        {"rising exactly at the workflow focus climbs", 60, 60, false, 63.33, true},
        {"falling lowers", 50, 60, true, 46.67, false},
        {"above the workflow focus lowers", 70, 60, false, 66.67, false},
        {"climb clamps at 100", 98, 100, false, 100, true},
        {"fall clamps at 0", 2, 30, true, 0, false},
    };
    for (const Case& c : cases) {
        const FocusMove move = nextFocus(c.running, c.w, c.falling, step);
        EXPECT_NEAR(move.runningValue, c.expected, 1e-9) << c.name;
        EXPECT_EQ(move.positiveTrend, c.trend) << c.name;
    }
}

TEST(FocusFormula, stepFollowsTheTimeSinceTheLastComputation)
{
    EXPECT_NEAR(focusStep(30), 1.665, 1e-12);
    EXPECT_NEAR(focusStep(0), 0, 1e-12);
    EXPECT_NEAR(focusStep(1800), 99.9, 1e-9);
}

TEST(RestoreDecay, lowersStoredScoresForTheMinutesAway)
{
    struct Case { double a, f, minutes, ea, ef, ep; };
    const Case cases[] = {
        {80, 50, 9, 8, 20.03, 14.015},
        {80, 50, 0, 80, 50, 65},
        {40, 2, 1, 36, 0, 18},       // Focus below 3.33 per minute is restored as 0
        {100, 100, 9.99, 0.1, 66.7333, 33.41665},
    };
    for (const Case& c : cases) {
        const auto r = decayedScores(c.a, c.f, c.minutes);
        EXPECT_NEAR(r.activity, c.ea, 1e-4);
        EXPECT_NEAR(r.focus, c.ef, 1e-4);
        EXPECT_NEAR(r.productivity, c.ep, 1e-4);
    }
}

TEST(LevelRule, edgesAt33And66)
{
    struct Case { double value; StatsLevel level; };
    const Case cases[] = {{0, StatsLevel::Low},       {32.999, StatsLevel::Low},  {33, StatsLevel::Medium},
                          {65.99, StatsLevel::Medium}, {66, StatsLevel::High},    {100, StatsLevel::High}};
    for (const Case& c : cases)
        EXPECT_EQ(ProductivityData::make(StatsType::Focus, c.value, true).statsLevel, c.level) << c.value;
}
