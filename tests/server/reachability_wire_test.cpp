// The reachability flag with a hand-switched network monitor, the double's probe listener and a manual clock.
#include "wiresupport.h"

#include "foundation/executor.h"
#include "foundation/manualclock.h"
#include "foundation/notificationcenter.h"
#include "server/fake/fakenetworkmonitor.h"
#include "server/reachabilitymanager.h"

#include <atomic>

using namespace velmora;
using namespace velmora::server;
using namespace velmora::server::testing;

// Tests when ReachabilityManager raises and clears its flag, posts a change and starts a probe.
// The fake monitor supplies network events, the double answers or fails the probes over a real
// connection, and the manual clock decides when a re-probe is due. Because probe answers arrive in
// real time, tests spin until a state is reached before they advance the clock.
class Reachability : public ServerWire {
protected:
    void SetUp() override
    {
        ServerWire::SetUp();
        auto fake = std::make_unique<FakeNetworkMonitor>();
        // The manager takes ownership of the fake below; this pointer stays usable only as long as
        // the manager lives.
        monitor = fake.get();
        observer = ScopedObserver(notifications, notifications.addObserver(reachabilityChangedNotification, nullptr,
                                                                           nullptr, [this](const Notification&) {
                                                                               ++posted;
                                                                           }));
        manager = std::make_unique<ReachabilityManager>(network, *defaults, clock, std::move(fake), mainQueue(),
                                                        notifications);
    }

    int probes() { return manager->probesStarted(); }
    // Lets queued work and the probe's round trip finish.
    void settle() { spinUntil([] { return false; }, std::chrono::milliseconds(300)); }
    // The probe number `count` has failed and its re-probe is scheduled.
    bool failedProbeAnswered(int count)
    {
        // Waiting for the timer as well matters: advancing the clock before the re-probe is
        // scheduled would not make it due.
        return spinUntil([&] { return probes() == count && clock.pendingTimers() == 1; });
    }

    ManualClock clock;
    NotificationCenter notifications;
    std::atomic<int> posted{0};
    ScopedObserver observer;
    FakeNetworkMonitor* monitor = nullptr;
    // Declared last and so destroyed first, while the clock and the notification center it was
    // given still exist.
    std::unique_ptr<ReachabilityManager> manager;
};

TEST_F(Reachability, aFailingFirstProbeTurnsTheFlagFromTrueToFalse)
{
    server().setProbe({{"fail", true}});
    manager->start();
    EXPECT_TRUE(manager->reachableFlag());
    EXPECT_TRUE(spinUntil([&] { return !manager->reachableFlag(); }));
    EXPECT_EQ(allRequests("probe").at(0).at("method"), "HEAD");
    // A first probe that fails clears the flag without a notification, whereas a first one that
    // passes posts, as the third test shows.
    EXPECT_EQ(posted.load(), 0);
}

TEST_F(Reachability, anyHttpAnswerPassesTheProbe)
{
    server().addFault({{"match", {{"service", "probe"}}}, {"status", 500}, {"body", "down for maintenance"}});
    monitor->becomeUnreachable();
    manager->start();
    EXPECT_TRUE(spinUntil([&] { return manager->reachableFlag(); }));
}

TEST_F(Reachability, theUnreachableEventClearsAtOnceAndOnlyAProbeSetsItAgain)
{
    manager->start();
    ASSERT_TRUE(spinUntil([&] { return posted.load() == 1; }));  // the first probe passed
    server().setProbe({{"fail", true}});
    monitor->becomeUnreachable();
    EXPECT_FALSE(manager->reachableFlag());
    EXPECT_EQ(posted.load(), 2);

    monitor->becomeReachable();
    // Probe 1 ran at the start; the reachable event started probe 2, which failed, so the flag
    // stays false.
    ASSERT_TRUE(failedProbeAnswered(2));
    EXPECT_FALSE(manager->reachableFlag());

    server().setProbe({{"fail", false}});
    clock.advance(5.0);
    EXPECT_TRUE(spinUntil([&] { return manager->reachableFlag(); }));
    EXPECT_EQ(probes(), 3);
    // The posts are the first pass, the loss and the recovery; the failed probe changed nothing
    // and added none.
    EXPECT_EQ(posted.load(), 3);
}

TEST_F(Reachability, reachableEventsWhileProbesFailProbeOncePerFiveSeconds)
{
    server().setProbe({{"fail", true}});
    manager->start();
    ASSERT_TRUE(failedProbeAnswered(1));
    // The re-probe is already scheduled, so these five events start no probe of their own.
    for (int i = 0; i < 5; ++i)
        monitor->becomeReachable();
    settle();
    EXPECT_EQ(probes(), 1);
    clock.advance(4.9);
    settle();
    EXPECT_EQ(probes(), 1);
    // 4.9 and 0.1 complete the five seconds, and the one due probe runs.
    clock.advance(0.1);
    ASSERT_TRUE(failedProbeAnswered(2));
    clock.advance(5.0);
    ASSERT_TRUE(failedProbeAnswered(3));
    settle();
    EXPECT_EQ(probes(), 3);
}

TEST_F(Reachability, withoutAProductServerNothingIsProbedAndTheMonitorAloneMovesTheFlag)
{
    // Only the product server's address is gone; the probe's own address is still set.
    defaults->remove(settingkeys::kServerBaseUrl);
    manager->start();
    monitor->becomeUnreachable();
    EXPECT_FALSE(manager->reachableFlag());
    monitor->becomeReachable();
    // Gives a probe started by mistake time to show up before the counts are checked.
    settle();
    EXPECT_EQ(probes(), 0);
    EXPECT_TRUE(allRequests("probe").empty());
    EXPECT_TRUE(manager->reachableFlag());
}
