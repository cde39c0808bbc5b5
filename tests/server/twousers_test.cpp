// Two users of one computer against the product-server double: what ada recorded and the server did not
// answer before she signed out stays in the database while ben is signed in, none of it goes on ben's
// connection, and it goes once ada signs in again.
#include "../database/databasetestsupport.h"
#include "channeltestsupport.h"

#include "database/pointsinfo.h"
#include "database/teampointsinfo.h"
#include "database/wfexecutioninfo.h"
#include "server/datasynchronizer.h"

#include <gtest/gtest.h>

#include <set>

namespace velmora::testing {
namespace {

using nlohmann::json;

struct Account {
    QString id;
    QString token;
    QString email;
    QString alphaMembership;
};
const Account ada{QStringLiteral("65f1a0000000000000000001"), QStringLiteral("jwt-ada-0001"),
                  QStringLiteral("ada@example.test"), QStringLiteral("65f1c0000000000000000001")};
const Account ben{QStringLiteral("65f1a0000000000000000002"), QStringLiteral("jwt-ben-0002"),
                  QStringLiteral("ben@example.test"), QStringLiteral("65f1c0000000000000000002")};
const QString alpha = QStringLiteral("65f1b0000000000000000001");

const char* const uploadEvents[] = {"DevicePoints", "SaveWorkflowExecutionInfoEvent", "MemberStats"};

// The user ids an upload's items name ("user" for points and executions, "userID" for member statistics).
std::set<std::string> usersIn(const json& received)
{
    std::set<std::string> users;
    const json& data = received["envelope"]["data"];
    for (const auto& [key, items] : data.items())
        for (const auto& item : items)
            users.insert(item.contains("userID") ? item["userID"].get<std::string>() : item["user"].get<std::string>());
    return users;
}

class TwoUsers : public ::testing::Test {
protected:
    TwoUsers()
    {
        server.reset();
        server.setStrict({{"socketHandshake", false}});
        f.db->setDeviceServerIdProvider([] { return QStringLiteral("65f17000000000000000d001"); });
        // The records and the channel read the one signed-in state, as in the program.
        f.db->setSignedInState(rig.signedIn);
        rig.signedIn->set(UserState::NoProfile);
        rig.tokens.set(std::nullopt);
        rig.manager->setUploadReplies(&sync);
    }
    ~TwoUsers() override { rig.manager->setUploadReplies(nullptr); }

    // A sign-in: the new user's connection, joined and authorised; its socket id.
    std::string signIn(const Account& user)
    {
        rig.signedIn->set(UserState::Authorized, user.id);
        rig.tokens.set(user.token, user.id);
        rig.account.email = user.email;
        rig.connectAsUser();
        return rig.waitUntilJoined();
    }
    void signOut()
    {
        rig.signedIn->set(UserState::NoProfile);
        rig.tokens.set(std::nullopt);
        rig.manager->dropSocket();
    }
    // The last worked hour of the signed-in user: an execution, the day's points and the team's share. The
    // clock stays, so that no upload cycle comes but the test's own.
    void recordWork(const Account& user)
    {
        WFExecutionInfo execution(*f.db);
        execution.workflowName = QStringLiteral("Writing");
        execution.workflowID = 1;
        execution.startTime = f.clock.now() - 3600;
        execution.insert();
        execution.endTime = f.clock.now();
        execution.timeSpent = 3600;
        execution.updateOnWorkflowSwitch();
        PointsInfo points(*f.db);
        points.loadTodaysRecord();
        points.numPoints += 10;
        points.productivity += 600;
        points.productivity_mins += 60;
        points.insert();
        TeamPointsInfo team(*f.db);
        team.numPoints = 10;
        team.activeMinutes = 60;
        team.productivity = 600;
        team.teamID = alpha;
        team.memberID = user.alphaMembership;
        team.insert();
    }
    // One upload cycle; the uploads the double received from it on `socket`, once `expectedMessages` came.
    json cycle(const std::string& socket, std::size_t expectedMessages)
    {
        const std::size_t before = server.socketReceived("")["received"].size();
        sync.syncSoon();
        sync.waitUntilIdle();
        json uploads = json::array();
        pumpUntil([&] {
            uploads = json::array();
            const json received = server.socketReceived("")["received"];
            for (std::size_t i = before; i < received.size(); ++i)
                if (received[i]["socketId"] == socket && received[i]["event"] != "JoinRoom")
                    uploads.push_back(received[i]);
            return uploads.size() >= expectedMessages;
        });
        return uploads;
    }
    // Waits until the server's answers have marked the rows.
    bool waitUntilPending(const Account& user, qint64 rows)
    {
        return pumpUntil([&] {
            sync.waitUntilIdle();
            return pendingOf(user) == rows;
        });
    }
    qint64 pendingOf(const Account& user)
    {
        qint64 pending = 0;
        for (const char* table : {"points_info where done = 0", "wf_execution_info where done in (0, 1)",
                                  "team_points_info where done = 0"})
            pending += sql(*f.db, QStringLiteral("select count(*) as n from ") + QString::fromLatin1(table)
                                      + QStringLiteral(" and userID = ?"),
                           {user.id})
                           .front()
                           .integer(u"n");
        return pending;
    }

    testsupport::ProductServerDouble server;
    DatabaseFixture f;
    ChannelRig rig{server};
    DataSynchronizer sync{*f.db, f.clock, *rig.manager, rig.account, rig.notifications,
                          DataSynchronizer::Settings{[] { return true; }, 1.0, [] { return std::nullopt; }}};
};

TEST_F(TwoUsers, adasUnansweredRowsWaitWhileBenIsSignedInAndGoWhenSheIsBack)
{
    const std::string adasSocket = signIn(ada);
    ASSERT_FALSE(adasSocket.empty());
    recordWork(ada);
    // The server takes ada's last uploads but its answers never come.
    for (const char* event : uploadEvents)
        server.socketPolicy({{"event", event}, {"ack", "none"}, {"autoReply", false}});
    ASSERT_EQ(cycle(adasSocket, 3).size(), 3u);
    ASSERT_EQ(pendingOf(ada), 3);
    signOut();
    for (const char* event : uploadEvents)
        server.socketPolicy({{"event", event}, {"ack", "auto"}, {"autoReply", true}});

    const std::string bensSocket = signIn(ben);
    ASSERT_FALSE(bensSocket.empty());
    recordWork(ben);
    for (int round = 0; round < 2; ++round) {
        const json uploads = cycle(bensSocket, round == 0 ? 3 : 1);
        ASSERT_FALSE(uploads.empty()) << round;
        for (const auto& upload : uploads)
            EXPECT_TRUE(usersIn(upload).empty() || usersIn(upload) == std::set<std::string>{ben.id.toStdString()})
                << "another user's rows on ben's connection: " << upload.dump();
        EXPECT_TRUE(waitUntilPending(ben, 0)) << round;
    }
    EXPECT_EQ(pendingOf(ada), 3) << "ada's rows were taken while ben was signed in";
    for (const auto& stat : server.state()["memberStats"])
        if (stat["userID"] == ada.id.toStdString())
            EXPECT_EQ(stat["uploads"], 1) << "ada's row went again while ben was signed in";

    signOut();
    const std::string adasNewSocket = signIn(ada);
    ASSERT_FALSE(adasNewSocket.empty());
    const json uploads = cycle(adasNewSocket, 3);
    ASSERT_EQ(uploads.size(), 3u);
    for (const auto& upload : uploads)
        EXPECT_EQ(usersIn(upload), std::set<std::string>{ada.id.toStdString()}) << upload.dump();
    EXPECT_TRUE(waitUntilPending(ada, 0));
}

TEST_F(TwoUsers, anUploadBuiltForAdaDoesNotGoOnBensConnection)
{
    const std::string bensSocket = signIn(ben);
    ASSERT_FALSE(bensSocket.empty());
    EXPECT_EQ(rig.manager->connectedUserId(), ben.id);
    const auto statOf = [](const Account& user) {
        return Json{{"member_stats", Json::array({Json{{"id", 1}, {"userID", user.id.toStdString()}}})}};
    };
    // Built on the synchroniser's queue while ada was signed in, handed to the main thread after ben's
    // connection came up.
    rig.manager->sendUpload(ada.id, QStringLiteral("MemberStats"), statOf(ada), {});
    rig.manager->sendUpload(ben.id, QStringLiteral("MemberStats"), statOf(ben), {});
    // Both were handed over in this order on one connection: once ben's arrived, ada's would have come first.
    ASSERT_TRUE(pumpUntil([&] {
        const json received = server.socketReceived("MemberStats")["received"];
        return !received.empty() && usersIn(received.back()) == std::set<std::string>{ben.id.toStdString()};
    }));
    const json all = server.socketReceived("MemberStats")["received"];
    ASSERT_EQ(all.size(), 1u) << "ada's rows went on ben's connection: " << all.dump();

    signOut();
    EXPECT_EQ(rig.manager->connectedUserId(), std::nullopt);
}

}  // namespace
}  // namespace velmora::testing
