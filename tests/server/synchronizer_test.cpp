// The synchroniser's cycle with a fake channel: when it runs, what it sends in which order, and that a
// cycle without a connection only asks the account service to connect.
#include "../database/databasetestsupport.h"

#include "foundation/notificationcenter.h"
#include "server/accountchannel.h"
#include "foundation/executor.h"
#include "server/datasynchronizer.h"
#include "server/livesync.h"
#include "server/uploadchannel.h"

#include <gtest/gtest.h>

#include <mutex>

namespace velmora {
namespace {

struct FakeChannel final : UploadChannel {
    std::atomic<bool> connected{true};
    std::mutex mutex;
    std::vector<std::pair<QString, Json>> sent;
    std::vector<std::function<void(const Json&)>> completions;

    bool isChannelConnected() const override { return connected; }
    void sendUpload(const QString& event, const Json& data, std::function<void(const Json& ack)> completion) override
    {
        std::lock_guard lock(mutex);
        sent.emplace_back(event, data);
        completions.push_back(std::move(completion));
    }
    QStringList events()
    {
        std::lock_guard lock(mutex);
        QStringList names;
        for (const auto& [event, data] : sent)
            names << event;
        return names;
    }
};

struct CountingAccount final : NoAccountChannel {
    std::atomic<int> connects{0};
    void connectSocketForUserState() override { ++connects; }
};

struct SynchronizerFixture : ::testing::Test {
    testing::DatabaseFixture f;
    NotificationCenter notifications;
    FakeChannel channel;
    CountingAccount account;
    bool configured = true;

    std::unique_ptr<DataSynchronizer> make(double scale = 1.0)
    {
        return std::make_unique<DataSynchronizer>(
            *f.db, f.clock, channel, account, notifications,
            DataSynchronizer::Settings{[this] { return configured; }, scale, [] { return std::nullopt; }});
    }
};

TEST_F(SynchronizerFixture, firstCycleRunsOneIntervalAfterCreationAndSendsMemberStatsEvenEmpty)
{
    auto sync = make();
    f.clock.advance(119);
    sync->waitUntilIdle();
    EXPECT_TRUE(channel.events().isEmpty());
    f.clock.advance(1);
    sync->waitUntilIdle();
    EXPECT_EQ(channel.events(), QStringList{QStringLiteral("MemberStats")});
    EXPECT_EQ(channel.sent[0].second, Json::parse(R"({"member_stats":[]})"));
    EXPECT_EQ(sync->totalExecutions(), 1);
}

TEST_F(SynchronizerFixture, aCycleSendsPointsThenExecutionsThenMemberStatsAndAppliesTheAck)
{
    f.signIn(QStringLiteral("u1"));
    testing::sql(*f.db, "insert into wf_execution_info (workflowName, timeSpent, inactiveTime, date, done, userID) "
                        "values ('W', 600, 0, '2026-03-04', 1, 'u1')");
    testing::sql(*f.db, "insert into points_info (id, date, numPoints, productivity, userID) values (1, '2026-03-04', 3, 50, 'u1')");
    testing::sql(*f.db, "insert into team_points_info (id, date, numPoints, productivity, activeMinutes, teamID, memberID, userID) "
                        "values (4, '2026-03-04', 1, 70, 1, 't', 'm', 'u1')");
    auto sync = make(0.05);
    f.clock.advance(6);
    sync->waitUntilIdle();
    EXPECT_EQ(channel.events(), (QStringList{QStringLiteral("DevicePoints"), QStringLiteral("SaveWorkflowExecutionInfoEvent"),
                                             QStringLiteral("MemberStats")}));
    channel.completions.back()(Json::parse(R"({"ids":[4],"failedIds":[]})"));
    sync->waitUntilIdle();
    EXPECT_EQ(testing::sql(*f.db, "select done from team_points_info where id = 4").front().integer(u"done"), 1);
}

TEST_F(SynchronizerFixture, aCycleWithTheChannelDownOnlyAsksTheAccountServiceToConnect)
{
    channel.connected = false;
    auto sync = make();
    for (int cycle = 0; cycle < 3; ++cycle) {
        f.clock.advance(120);
        sync->waitUntilIdle();
    }
    EXPECT_EQ(account.connects.load(), 3);
    EXPECT_TRUE(channel.events().isEmpty());
    EXPECT_EQ(sync->totalExecutions(), 0);
}

TEST_F(SynchronizerFixture, withoutAServerNothingConnectsOrSends)
{
    configured = false;
    channel.connected = false;
    auto sync = make();
    f.clock.advance(600);
    sync->waitUntilIdle();
    EXPECT_EQ(account.connects.load(), 0);
    EXPECT_TRUE(channel.events().isEmpty());
}

TEST_F(SynchronizerFixture, theTimerScaleNeverTakesTheCycleBelowOneSecond)
{
    auto sync = make(0.0001);
    f.clock.advance(0.9);
    sync->waitUntilIdle();
    EXPECT_TRUE(channel.events().isEmpty());
    f.clock.advance(0.1);
    sync->waitUntilIdle();
    EXPECT_EQ(channel.events().size(), 1);
}

TEST_F(SynchronizerFixture, theTimerScaleMultipliesTheUploadAckWaitNeverBelowOneSecond)
{
    for (const auto& [scale, wait] : {std::pair{0.0001, 1.0}, {1.0, 3.0}, {4.0, 12.0}}) {
        LiveSync live(*f.db, f.clock, mainQueue(), account, ChannelAccess{}, notifications,
                      DataSynchronizer::Settings{[] { return false; }, scale, [] { return std::nullopt; }});
        EXPECT_DOUBLE_EQ(live.socketManager().clientOptions().ackTimeout, wait) << scale;
    }
}

}  // namespace
}  // namespace velmora
