// The network thread's stop: what waits there still runs, what is handed over afterwards never does.
#include "server/networkthread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

using velmora::server::NetworkThread;

TEST(NetworkThread, runsWhatWaitsAtItsStopAndDropsWhatIsHandedOverAfterwards)
{
    NetworkThread thread;
    auto waiting = std::make_shared<std::atomic<bool>>(false);
    thread.async([waiting] { *waiting = true; });
    thread.stop();
    EXPECT_TRUE(*waiting);

    auto late = std::make_shared<std::atomic<bool>>(false);
    thread.async([late] { *late = true; });
    // Dropped before async() returns: nothing of it is kept for a thread that no longer runs.
    EXPECT_EQ(late.use_count(), 1);
    EXPECT_FALSE(*late);
}
