#include "foundation/serialqueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using namespace velmora;

TEST(SerialQueue, runsBlocksOneAtATimeInOrder)
{
    SerialQueue queue("order");
    std::vector<int> seen;
    std::atomic<int> running{0};
    bool overlapped = false;
    for (int i = 0; i < 200; ++i) {
        queue.async([&, i] {
            if (running.fetch_add(1) != 0)
                overlapped = true;
            seen.push_back(i);
            running.fetch_sub(1);
        });
    }
    queue.sync([] {});
    ASSERT_EQ(seen.size(), 200u);
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(seen[i], i);
    EXPECT_FALSE(overlapped);
}

TEST(SerialQueue, syncBlocksUntilTheBlockHasRunAfterEverythingBeforeIt)
{
    SerialQueue queue("sync");
    std::atomic<bool> slowDone{false};
    queue.async([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        slowDone = true;
    });
    bool sawSlowDone = false;
    queue.sync([&] { sawSlowDone = slowDone.load(); });
    EXPECT_TRUE(sawSlowDone);
}

TEST(SerialQueue, syncFromInsideTheQueueRunsInPlaceInsteadOfDeadlocking)
{
    SerialQueue queue("reentrant");
    int value = 0;
    queue.sync([&] {
        EXPECT_TRUE(queue.isCurrent());
        queue.sync([&] { value = 7; });
    });
    EXPECT_EQ(value, 7);
    EXPECT_FALSE(queue.isCurrent());
}

TEST(SerialQueue, destructionRunsWhatWasQueued)
{
    std::atomic<int> count{0};
    {
        SerialQueue queue("drain");
        for (int i = 0; i < 50; ++i)
            queue.async([&] { ++count; });
    }
    EXPECT_EQ(count.load(), 50);
}
