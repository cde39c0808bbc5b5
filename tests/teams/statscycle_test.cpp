// The live statistics ask once per minute, also while an answer is awaited (so a server that answers again
// is heard at the next tick), count the unanswered ticks, and show the offline banner on every fourth tick
// of silence; answers reset the count and are kept per team.
#include "foundation/manualclock.h"
#include "teams/teamstatscycle.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Records the cycle's calls by tick number instead of by time. The clock is declared before the
// cycle, which holds on to it, so it is built first and destroyed last. The callbacks capture
// this, so a fixture has to stay where it was built.
struct CycleFixture {
    ManualClock clock;
    bool authorized = true;
    std::vector<int> sentAt, bannerAt;
    std::vector<QString> sentFor;
    int tick = 1;  // the selection's immediate tick is tick 1
    // The interval of 60 has to match the step in runTicks, so that one advance fires exactly one
    // tick.
    TeamStatsCycle cycle{clock, 60,
                         {[this] { return authorized; },
                          [this](const QString& team) {
                              sentAt.push_back(tick);
                              sentFor.push_back(team);
                          },
                          [] {}, [this] { bannerAt.push_back(tick); }}};

    // Runs the ticks after the current one up to and including `last`: after a selection,
    // runTicks(9) advances the clock eight times. `before` is called ahead of the advance, so an
    // answer given there arrives between two ticks.
    void runTicks(int last, const std::function<void(int)>& before = {})
    {
        while (tick < last) {
            // Counted up before the clock moves, because the callbacks fire inside advance() and
            // record this number.
            ++tick;
            if (before)
                before(tick);
            clock.advance(60);
        }
    }
};

TEST(TeamStatsCycle, ASilentServerIsAskedOnEveryTickAndWarnedOnEveryFourth)
{
    CycleFixture f;
    f.cycle.select("alpha");
    f.runTicks(9);
    EXPECT_EQ(f.sentAt, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(f.bannerAt, (std::vector<int>{4, 8}));
}

TEST(TeamStatsCycle, AReconnectedChannelAsksAgainAtOnceOnlyWhileAnAnswerIsAwaited)
{
    CycleFixture f;
    f.cycle.askAgainIfAwaited();  // nothing selected yet
    EXPECT_TRUE(f.sentAt.empty());
    f.cycle.select("alpha");
    f.runTicks(2);
    f.cycle.askAgainIfAwaited();
    // The second 2 is the extra request: the clock has not moved since tick 2, so it is recorded
    // under the same number.
    EXPECT_EQ(f.sentAt, (std::vector<int>{1, 2, 2}));
    EXPECT_EQ(f.cycle.attempts(), 2) << "the count of unanswered ticks stays";

    // The answer ends the waiting, so neither this reconnection nor the one after stop() sends
    // anything, and the size stays 3.
    f.cycle.receive({{"teamID", "alpha"}});
    f.cycle.askAgainIfAwaited();
    f.cycle.stop();
    f.cycle.askAgainIfAwaited();
    EXPECT_EQ(f.sentAt.size(), 3u);
}

TEST(TeamStatsCycle, AnAnswerForAnotherTeamResetsTheCountButIsNotKept)
{
    CycleFixture f;
    f.cycle.select("alpha");
    // Two ticks are unanswered when beta's answer arrives. It sets the count to 0 and tick 3 then
    // makes it 1; without the reset it would be 3.
    f.runTicks(3, [&](int tick) {
        if (tick == 3) {
            EXPECT_EQ(f.cycle.receive({{"teamID", "beta"}}), std::nullopt);
        }
    });
    EXPECT_EQ(f.sentAt, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(f.cycle.attempts(), 1) << "counted anew from the answer";
    EXPECT_EQ(f.cycle.lastStats("beta"), std::nullopt);

    const QVariantMap alpha{{"teamID", "alpha"}, {"totalPoints", 5}};
    EXPECT_EQ(f.cycle.receive(alpha), alpha);
    // Statistics without a team id are not kept, and they leave alpha's last ones as they were,
    // which the check after the switch to beta shows.
    EXPECT_EQ(f.cycle.receive({{"activeTime", 5}}), std::nullopt);
    f.cycle.select("beta");
    EXPECT_EQ(f.cycle.lastStats("alpha"), alpha);
}

TEST(TeamStatsCycle, ASelectionWhileAnAnswerIsAwaitedAsksForTheNewTeamAtOnce)
{
    for (int awaitedTicks : {1, 2}) {
        CycleFixture f;
        f.cycle.select("alpha");
        f.runTicks(awaitedTicks);
        f.cycle.select("beta");
        // Alpha was asked once per tick and beta once at its selection, which makes 2 requests
        // after one tick and 3 after two.
        ASSERT_EQ(f.sentFor.size(), std::size_t(awaitedTicks + 1)) << awaitedTicks;
        EXPECT_EQ(f.sentFor.back(), "beta") << awaitedTicks;
        // The new selection replaces the running timer. A second one left behind would make the
        // cycle tick twice a minute.
        EXPECT_EQ(f.clock.pendingTimers(), 1);
    }
}

TEST(TeamStatsCycle, AUserWhoIsNotAuthorizedGetsNoRequestAndNoBanner)
{
    CycleFixture f;
    f.authorized = false;
    f.cycle.select("alpha");
    // Nine ticks pass both the fourth and the eighth, where a silent server would have raised the
    // banner.
    f.runTicks(9);
    EXPECT_TRUE(f.sentAt.empty());
    EXPECT_TRUE(f.bannerAt.empty());
    // Ticks that send nothing are not counted as unanswered.
    EXPECT_EQ(f.cycle.attempts(), 0);
}

TEST(TeamStatsCycle, StoppingEndsTheTicks)
{
    CycleFixture f;
    f.cycle.select("alpha");
    f.cycle.stop();
    f.runTicks(9);
    // The request of tick 1 went out within select(), before the stop; the eight minutes that
    // follow add none.
    EXPECT_EQ(f.sentAt, (std::vector<int>{1}));
}

}  // namespace
}  // namespace velmora
