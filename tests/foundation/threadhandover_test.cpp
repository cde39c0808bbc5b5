#include "foundation/executor.h"
#include "foundation/serialqueue.h"
#include "foundation/threadhandover.h"
#include "support/spinuntil.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace velmora;
using velmora::testsupport::spinUntil;

namespace {
struct Application {
    int argc = 1;
    char name[5] = "test";
    char* argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
};
}  // namespace

// What a worker thread wrote before handing work to the main thread is there when the work runs (under
// ThreadSanitizer this is the hand-over it has to see), in the order given, among Qt's own queued calls.
TEST(QueuedCall, mainQueueRunsWorkFromAnotherThreadInOrderWithWhatThePosterWrote)
{
    Application application;
    std::vector<std::vector<int>> seen;
    bool allOnMainThread = true;
    SerialQueue worker("hands-to-main");
    // Not waiting for the worker: the hand-over is the only thing that orders the two threads.
    worker.async([&] {
        for (int i = 0; i < 100; ++i) {
            std::vector<int> payload(3, i);
            mainQueue().async([&, payload = std::move(payload)] {
                allOnMainThread = allOnMainThread && QThread::currentThread() == application.app.thread();
                seen.push_back(payload);
            });
        }
    });
    ASSERT_TRUE(spinUntil([&] { return seen.size() == 100; }));
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(seen[std::size_t(i)], std::vector<int>(3, i));
    EXPECT_TRUE(allOnMainThread);

    std::vector<int> order;
    postQueuedCall(&application.app, [&] { order.push_back(1); });
    QMetaObject::invokeMethod(&application.app, [&] { order.push_back(2); }, Qt::QueuedConnection);
    mainQueue().async([&] { order.push_back(3); });
    ASSERT_TRUE(spinUntil([&] { return order.size() == 3; }));
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(QueuedCall, workForAContextThatIsGoneNeverRunsAndIsReleased)
{
    Application application;
    auto context = std::make_unique<QObject>();
    auto held = std::make_shared<int>(0);
    bool ran = false;
    SerialQueue worker("posts-to-a-context");
    worker.sync([&] { postQueuedCall(context.get(), [&ran, held] { ran = true; }); });
    EXPECT_EQ(held.use_count(), 2);

    context.reset();
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
    EXPECT_EQ(held.use_count(), 1);
}
