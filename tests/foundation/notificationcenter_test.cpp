#include "foundation/notificationcenter.h"
#include "foundation/serialqueue.h"

#include <gtest/gtest.h>

#include <thread>

using namespace velmora;

TEST(NotificationCenter, deliversNameObjectAndUserInfoOnThePostersThread)
{
    NotificationCenter center;
    int poster = 0, other = 0;
    std::thread::id deliveredOn;
    Notification got;
    center.addObserver("Ping", nullptr, nullptr, [&](const Notification& n) {
        got = n;
        deliveredOn = std::this_thread::get_id();
    });
    center.post("Ping", &poster, {{"points", 5}});
    EXPECT_EQ(got.name, "Ping");
    EXPECT_EQ(got.object, &poster);
    EXPECT_EQ(got.userInfo.value("points").toInt(), 5);
    EXPECT_EQ(deliveredOn, std::this_thread::get_id());

    int calls = 0;
    center.addObserver("Pong", &poster, nullptr, [&](const Notification&) { ++calls; });
    center.post("Pong", &other);
    center.post("Pong", &poster);
    center.post("Other", &poster);
    EXPECT_EQ(calls, 1);
}

TEST(NotificationCenter, deliversOnTheGivenQueue)
{
    NotificationCenter center;
    SerialQueue queue("observers");
    std::thread::id deliveredOn;
    std::thread::id queueThread;
    queue.sync([&] { queueThread = std::this_thread::get_id(); });
    center.addObserver("Ping", nullptr, &queue, [&](const Notification&) { deliveredOn = std::this_thread::get_id(); });
    center.post("Ping");
    queue.sync([] {});
    EXPECT_EQ(deliveredOn, queueThread);
}

TEST(NotificationCenter, removedObserversAreNotCalledEvenForDeliveriesAlreadyQueued)
{
    NotificationCenter center;
    SerialQueue queue("observers");
    int calls = 0;
    queue.async([&] { /* keep the queue busy while posting */ });
    auto token = center.addObserver("Ping", nullptr, &queue, [&](const Notification&) { ++calls; });
    queue.sync([&] {
        center.post("Ping");           // queued behind this block
        center.removeObserver(token);  // removed before it runs
    });
    queue.sync([] {});
    EXPECT_EQ(calls, 0);

    {
        ScopedObserver scoped(center, center.addObserver("Ping", nullptr, nullptr, [&](const Notification&) { ++calls; }));
        center.post("Ping");
    }
    center.post("Ping");
    EXPECT_EQ(calls, 1);
}

TEST(NotificationCenter, anObserverMayRemoveItselfWhileBeingCalled)
{
    NotificationCenter center;
    NotificationCenter::ObserverToken token = 0;
    int calls = 0;
    token = center.addObserver("Once", nullptr, nullptr, [&](const Notification&) {
        ++calls;
        center.removeObserver(token);
    });
    center.post("Once");
    center.post("Once");
    EXPECT_EQ(calls, 1);
}
