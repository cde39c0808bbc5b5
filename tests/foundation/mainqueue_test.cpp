#include "foundation/executor.h"
#include "foundation/serialqueue.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <vector>

using namespace velmora;

namespace {
bool runEventsUntil(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(30000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}
}  // namespace

TEST(MainQueue, runsWorkFromAnotherThreadOnTheMainThreadInTheOrderGivenAndInItsPlaceAmongQueuedCalls)
{
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    std::vector<int> seen;
    bool allOnMainThread = true;
    const auto record = [&](int i) {
        return [&, i] {
            allOnMainThread = allOnMainThread && QThread::currentThread() == app.thread();
            seen.push_back(i);
        };
    };

    SerialQueue worker("hands-to-main");
    worker.sync([&] {
        for (int i = 0; i < 100; ++i)
            mainQueue().async(record(i));
    });
    ASSERT_TRUE(runEventsUntil([&] { return seen.size() == 100; }));
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(seen[i], i);
    EXPECT_TRUE(allOnMainThread);

    seen.clear();
    mainQueue().async(record(1));
    QMetaObject::invokeMethod(&app, record(2), Qt::QueuedConnection);
    mainQueue().async(record(3));
    ASSERT_TRUE(runEventsUntil([&] { return seen.size() == 3; }));
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}
