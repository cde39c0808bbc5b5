#include "foundation/manualclock.h"

#include <gtest/gtest.h>

#include <vector>

using namespace velmora;

TEST(ManualClock, firesTimersInTimeOrderAtTheirOwnTime)
{
    ManualClock clock(1000.0);
    std::vector<std::pair<int, double>> fired;
    auto repeating = clock.schedule(60, true, [&] { fired.push_back({1, clock.now()}); });
    auto once = clock.schedule(90, false, [&] { fired.push_back({2, clock.now()}); });
    clock.advance(150);
    ASSERT_EQ(fired.size(), 3u);
    EXPECT_EQ(fired[0], std::make_pair(1, 1060.0));
    EXPECT_EQ(fired[1], std::make_pair(2, 1090.0));
    EXPECT_EQ(fired[2], std::make_pair(1, 1120.0));
    EXPECT_EQ(clock.now(), 1150.0);
    EXPECT_FALSE(once->isValid());
    EXPECT_TRUE(repeating->isValid());
}

TEST(ManualClock, invalidatedOrDroppedTimersNeverFire)
{
    ManualClock clock;
    int calls = 0;
    auto kept = clock.schedule(1, false, [&] { ++calls; });
    kept->invalidate();
    clock.schedule(1, false, [&] { ++calls; });  // handle dropped at once
    clock.advance(5);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST(ManualClock, aTimerScheduledFromACallbackFiresInTheSameAdvance)
{
    ManualClock clock;
    TimerPtr second;
    int calls = 0;
    auto first = clock.schedule(1, false, [&] { second = clock.schedule(1, false, [&] { ++calls; }); });
    clock.advance(3);
    EXPECT_EQ(calls, 1);
}

TEST(ManualClock, aWallClockSetByHandLeavesTheMonotonicClockWhereItWas)
{
    ManualClock clock(1000);
    clock.advance(90);
    EXPECT_EQ(clock.monotonicNow(), 90);
    clock.setNow(1000 - 3600);  // set back an hour
    EXPECT_EQ(clock.monotonicNow(), 90);
    clock.advance(30);
    EXPECT_EQ(clock.now(), 1000 - 3600 + 30);
    EXPECT_EQ(clock.monotonicNow(), 120);
}
