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

#include <map>
#include <mutex>
#include <set>

namespace velmora {
namespace {

// Records uploads instead of sending them and keeps each completion uncalled, so a test decides
// when, and whether, an acknowledgement arrives. `sent`, `sentFor` and `completions` run in
// parallel: index i in each belongs to the same upload.
struct FakeChannel final : UploadChannel {
    std::atomic<bool> connected{true};
    // Guards the user and the three lists; `connected` is atomic and is read without it. It is
    // mutable because the const connectedUserId() locks it too.
    mutable std::mutex mutex;
    std::optional<QString> user = QStringLiteral("u1");  // whose sign-in the connection carries
    std::vector<std::pair<QString, Json>> sent;
    std::vector<QString> sentFor;
    std::vector<std::function<void(const Json&)>> completions;

    bool isChannelConnected() const override { return connected; }
    std::optional<QString> connectedUserId() const override
    {
        std::lock_guard lock(mutex);
        // A channel that is down carries nobody's sign-in, whatever `user` holds. A channel that
        // is up may also have no user, which setUser(std::nullopt) produces.
        return connected ? user : std::nullopt;
    }
    void setUser(std::optional<QString> signedIn)
    {
        std::lock_guard lock(mutex);
        user = std::move(signedIn);
    }
    void sendUpload(const QString& userId, const QString& event, const Json& data,
                    std::function<void(const Json& ack)> completion) override
    {
        // One lock covers all three appends, so no reader sees an upload without its user or its
        // completion.
        std::lock_guard lock(mutex);
        sent.emplace_back(event, data);
        sentFor.push_back(userId);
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

// Counts the requests to connect and leaves the channel down, so every cycle of a test meets the
// same state.
struct CountingAccount final : NoAccountChannel {
    std::atomic<int> connects{0};
    void connectSocketForUserState() override { ++connects; }
};

// The synchroniser is handed the database, clock, channel, account and notifications held here.
// Tests keep it in a local variable, so it is destroyed before the things it works with.
struct SynchronizerFixture : ::testing::Test {
    testing::DatabaseFixture f;
    NotificationCenter notifications;
    FakeChannel channel;
    CountingAccount account;
    bool configured = true;

    std::unique_ptr<DataSynchronizer> make(double scale = 1.0)
    {
        // `configured` is looked up through `this` at each call, so a test can change it after
        // construction as well. `scale` multiplies the cycle's interval of 120 seconds.
        return std::make_unique<DataSynchronizer>(
            *f.db, f.clock, channel, account, notifications,
            DataSynchronizer::Settings{[this] { return configured; }, scale, [] { return std::nullopt; }});
    }
};

// Stops one second short of the 120-second interval, then completes it. Member stats go out even
// with no rows, as an empty list, whereas the other two uploads are left out when their tables are
// empty.
TEST_F(SynchronizerFixture, firstCycleRunsOneIntervalAfterCreationAndSendsMemberStatsEvenEmpty)
{
    auto sync = make();
    f.clock.advance(119);
    // The cycle has to finish before the recorded uploads are read, so every step of the clock is
    // followed by this wait.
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
    // A scale of 0.05 turns the 120 seconds into 6, the amount the clock is advanced by.
    auto sync = make(0.05);
    f.clock.advance(6);
    sync->waitUntilIdle();
    EXPECT_EQ(channel.events(), (QStringList{QStringLiteral("DevicePoints"), QStringLiteral("SaveWorkflowExecutionInfoEvent"),
                                             QStringLiteral("MemberStats")}));
    // Member stats are sent last, so the last completion is theirs. The ids in the answer name the
    // rows to mark as done.
    channel.completions.back()(Json::parse(R"({"ids":[4],"failedIds":[]})"));
    sync->waitUntilIdle();
    EXPECT_EQ(testing::sql(*f.db, "select done from team_points_info where id = 4").front().integer(u"done"), 1);
}

// Rows of two users in every uploaded table; the connection carries one user at a time.
TEST_F(SynchronizerFixture, aCycleCarriesOnlyTheRowsOfTheUserSignedInOnTheConnection)
{
    f.signIn(QStringLiteral("u1"));
    for (const auto& [id, user] : {std::pair{1, "u1"}, std::pair{2, "u2"}}) {
        testing::sql(*f.db, "insert into wf_execution_info (id, workflowName, timeSpent, inactiveTime, date, done, userID) "
                            "values (?, 'W', 600, 0, '2026-03-04', 1, ?)",
                     {id, QString::fromLatin1(user)});
        testing::sql(*f.db, "insert into points_info (id, date, numPoints, productivity, userID) values (?, '2026-03-04', 3, 50, ?)",
                     {id, QString::fromLatin1(user)});
        testing::sql(*f.db, "insert into team_points_info (id, date, numPoints, productivity, activeMinutes, teamID, memberID, "
                            "userID) values (?, '2026-03-04', 1, 70, 1, 't', 'm', ?)",
                     {id, QString::fromLatin1(user)});
    }
    auto sync = make();
    // Collects the user each upload was sent for together with the user named in every item,
    // starting at index `from`. A set holding exactly one name therefore proves that no foreign
    // row slipped in.
    const auto usersIn = [&](std::size_t from) {
        std::lock_guard lock(channel.mutex);
        std::set<std::string> users;
        for (std::size_t i = from; i < channel.sent.size(); ++i) {
            const auto& [event, data] = channel.sent[i];
            users.insert(channel.sentFor[i].toStdString());
            // The rows are the list under the payload's first key. Depending on the upload, an
            // item names its user as "userID" or as "user".
            for (const auto& item : data.begin().value())
                users.insert(item.contains("userID") ? item["userID"].get<std::string>() : item["user"].get<std::string>());
        }
        return users;
    };
    // u2 comes first although u1 is signed in on the database side, which shows that the
    // connection's user decides what is sent.
    for (const char* user : {"u2", "u1"}) {
        channel.setUser(QString::fromLatin1(user));
        const std::size_t before = channel.sent.size();
        sync->syncSoon();
        sync->waitUntilIdle();
        // One upload for each of the three tables. No completion is called in this test, so
        // nothing gets marked through an acknowledgement.
        EXPECT_EQ(channel.sent.size() - before, 3u) << user;
        EXPECT_EQ(usersIn(before), std::set<std::string>{user});
    }
    // A connection with the device's token, or one not yet authorised: nothing goes.
    channel.setUser(std::nullopt);
    // The channel still reports itself connected here; the missing user alone has to hold the
    // uploads back.
    const std::size_t before = channel.sent.size();
    sync->syncSoon();
    sync->waitUntilIdle();
    EXPECT_EQ(channel.sent.size(), before);
    // Both rows, one of each user, are still waiting, since no acknowledgement was given.
    EXPECT_EQ(testing::sql(*f.db, "select count(*) as n from team_points_info where done = 0").front().integer(u"n"), 2);
}

// The first answer names rows 4 and 5, but its upload carried only row 4. Marking by the answer
// alone, or by the user connected when it arrives, would set row 5 to done and u2's figures would
// never be sent.
TEST_F(SynchronizerFixture, anAcknowledgementAfterTheUserChangedMarksOnlyTheRowsOfItsOwnUpload)
{
    testing::sql(*f.db, "insert into team_points_info (id, date, numPoints, productivity, activeMinutes, teamID, memberID, userID) "
                        "values (4, '2026-03-04', 1, 70, 1, 't', 'm', 'u1'), (5, '2026-03-04', 1, 70, 1, 't', 'm', 'u2')");
    auto sync = make();
    sync->syncSoon();  // u1's row, no answer yet
    sync->waitUntilIdle();
    channel.setUser(QStringLiteral("u2"));
    sync->syncSoon();  // u2's row, no answer yet
    sync->waitUntilIdle();
    // Only the team table has rows, so each cycle made a single upload: the first completion is
    // u1's and the second u2's.
    ASSERT_EQ(channel.completions.size(), 2u);
    channel.completions.front()(Json::parse(R"({"ids":[4,5],"failedIds":[]})"));
    sync->waitUntilIdle();
    std::map<qint64, qint64> done;
    for (const auto& row : testing::sql(*f.db, "select id, done from team_points_info"))
        done[row.integer(u"id")] = row.integer(u"done");
    EXPECT_EQ(done, (std::map<qint64, qint64>{{4, 1}, {5, 0}}));
}

// Each of the three intervals asks for a connection once, and a cycle that sends nothing is not
// counted as an execution.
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

// 600 seconds span five intervals. The channel is down on purpose: with a server configured, each
// of them would ask for a connection.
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

// 120 seconds times 0.0001 would be 0.012 seconds, so the lower limit of one second applies:
// nothing at 0.9, one cycle at 1.0.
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

// The unscaled wait is 3 seconds. A scale of 4 gives 12, and 0.0001 would give 0.0003, which is
// raised to 1.
TEST_F(SynchronizerFixture, theTimerScaleMultipliesTheUploadAckWaitNeverBelowOneSecond)
{
    for (const auto& [scale, wait] : {std::pair{0.0001, 1.0}, {1.0, 3.0}, {4.0, 12.0}}) {
        // No server is configured here, as the test only reads the option that the constructor
        // worked out from the scale.
        LiveSync live(*f.db, f.clock, mainQueue(), account, ChannelAccess{}, notifications,
                      DataSynchronizer::Settings{[] { return false; }, scale, [] { return std::nullopt; }});
        EXPECT_DOUBLE_EQ(live.socketManager().clientOptions().ackTimeout, wait) << scale;
    }
}

}  // namespace
}  // namespace velmora
