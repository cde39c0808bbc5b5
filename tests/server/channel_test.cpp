// The channel against the product-server double over the wire: the connect query, JoinRoom on every
// "authorized", the client's pings and liveness, reconnection, acknowledgements and pushed messages.
#include "channeltestsupport.h"
#include "tcprelay.h"

#include "foundation/constants.h"
#include "foundation/manualclock.h"
#include "server/uploadreplies.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace velmora::testing {
namespace {

using nlohmann::json;

// One double serves all tests of a suite, so whatever a test sets on it lasts until the reset in
// SetUp(). Acks derives from this class but is a suite of its own, so the double is made anew for
// it through the same static pointer.
class Channel : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_double = std::make_unique<testsupport::ProductServerDouble>(); }
    static void TearDownTestSuite() { s_double.reset(); }
    void SetUp() override
    {
        // The reset comes first so that it cannot undo the setting that follows.
        s_double->reset();
        // The device registration is not part of these tests: any device id passes the handshake.
        s_double->setStrict({{"socketHandshake", false}});
    }
    static std::unique_ptr<testsupport::ProductServerDouble> s_double;
};
std::unique_ptr<testsupport::ProductServerDouble> Channel::s_double;

TEST_F(Channel, connectsWithFourEncodedParametersAndJoinsTheRoom)
{
    ChannelRig rig(*s_double);
    // The token and the e-mail hold +, /, = and @, which must be escaped in a query. A bare + is
    // commonly read back as a space.
    rig.tokens.set(QStringLiteral("jwt+ada/0001="), QStringLiteral("65f1a0000000000000000001"));
    rig.account.email = QStringLiteral("ada+work@example.test");
    rig.connectAsUser();
    pumpUntil([&] { return !s_double->socketClients().empty(); });
    const json client = s_double->socketClients().at(0);
    EXPECT_EQ(client["query"]["authorization"], "jwt+ada/0001=");
    EXPECT_EQ(client["query"]["email"], "ada+work@example.test");
    EXPECT_EQ(client["query"]["tokentype"], "user");
    EXPECT_EQ(client["query"]["deviceID"], "65f17000000000000000d001");
    EXPECT_EQ(client["transport"], "websocket");
    // The decoded values above do not show how the characters travelled, so the escapes are looked
    // for in the raw query too: + as %2B, / as %2F, = as %3D and @ as %40.
    const std::string raw = client["rawQuery"];
    EXPECT_NE(raw.find("authorization=jwt%2Bada%2F0001%3D"), std::string::npos) << raw;
    EXPECT_NE(raw.find("email=ada%2Bwork%40example.test"), std::string::npos) << raw;
    // EIO is the Engine.IO version parameter; this connect query must go without it.
    EXPECT_EQ(raw.find("EIO"), std::string::npos) << raw;

    const auto joins = json{{"received", waitForReceived(*s_double, "JoinRoom", 1)}};
    ASSERT_EQ(joins["received"].size(), 1u);
    // Compared as parsed JSON, so member order does not matter but spelling does: the join data
    // says deviceid, while the connect query says deviceID.
    EXPECT_EQ(joins["received"][0]["envelope"],
              json::parse(R"({"status":"ok","event":"join","error":"","data":{"email":"ada+work@example.test",
                               "deviceid":"65f17000000000000000d001"}})"));
}

TEST_F(Channel, joinsAgainOnEveryAuthorizedAndHandlesAPushOnceAfterThreeServerDisconnects)
{
    // Short reconnect delays keep the three reconnections below within seconds.
    ChannelRig rig(*s_double, systemClock(), SocketIoClient::Options{.reconnectDelay = 0.2, .reconnectDelayMax = 1.0});
    int announced = 0;  // what was asked while the channel was down is asked again on each announcement
    // Declared after rig and announced, so it is destroyed before the notifications and the
    // counter that its callback uses.
    ScopedObserver observer(rig.notifications,
                            rig.notifications.addObserver(notifications::LiveChannelAuthorized, rig.manager.get(),
                                                          nullptr, [&](const Notification&) { ++announced; }));
    rig.connectAsUser();
    for (int round = 0; round < 3; ++round) {
        const std::string id = rig.waitUntilJoined();
        ASSERT_FALSE(id.empty()) << "round " << round;
        s_double->socketDisconnect(id);
        // The drop must be seen before the next round; otherwise waitUntilJoined() could still
        // return the id of the connection just closed.
        ASSERT_TRUE(pumpUntil([&] { return !rig.manager->isConnected(); }));
    }
    ASSERT_FALSE(rig.waitUntilJoined().empty());
    // One join for the first connection and one for each of the three reconnections make four, and
    // the announcements must match.
    EXPECT_EQ(s_double->socketReceived("JoinRoom")["received"].size(), 4u);
    EXPECT_EQ(announced, 4);
    EXPECT_EQ(rig.openClients(), 1);

    EXPECT_EQ(s_double->socketEmit({{"to", "ada@example.test"}, {"event", "UPDATE_TEAM"}, {"data", {{"message", "m"}}}}), 1);
    pumpUntil([&] { return !rig.account.recorded().isEmpty(); });
    // The wait above ends at the first record. This half second gives a second delivery time to
    // show, as would happen if handlers piled up with each reconnection.
    pumpFor(0.5);
    EXPECT_EQ(rig.account.recorded(), QStringList{QStringLiteral("UPDATE_TEAM:m")});
}

TEST_F(Channel, clientPingsKeepAConnectionAliveAndTheDoubleCountsThem)
{
    // Set before the client connects, because the server announces both times in the handshake.
    s_double->socketPing({{"pingInterval", 1000}, {"pingTimeout", 1000}});
    ChannelRig rig(*s_double);
    rig.connectAsUser();
    const std::string id = rig.waitUntilJoined();
    ASSERT_FALSE(id.empty());
    // Ten seconds are five times the 2 s of interval and timeout together, so a connection whose
    // pings failed would have been dropped by now.
    pumpFor(10.0);
    const json clients = s_double->socketClients();
    // One client in the whole list, still open, rules out a quiet reconnection, which
    // isConnected() alone would not show.
    ASSERT_EQ(clients.size(), 1u) << clients.dump();
    EXPECT_TRUE(clients[0]["disconnectedAt"].is_null());
    // One ping a second gives about ten; six leaves room for a slow machine.
    EXPECT_GE(clients[0]["pings"].get<int>(), 6);
    EXPECT_TRUE(rig.manager->isConnected());
}

TEST_F(Channel, aSilentServerIsNoticedWithinPingIntervalAndTimeoutAndReplaced)
{
    s_double->socketPing({{"pingInterval", 1000}, {"pingTimeout", 1000}});
    ChannelRig rig(*s_double, systemClock(), SocketIoClient::Options{.reconnectDelay = 0.2, .reconnectDelayMax = 1.0});
    rig.connectAsUser();
    const std::string first = rig.waitUntilJoined();
    ASSERT_FALSE(first.empty());
    s_double->socketPing({{"answer", false}});  // half-open: pings go unanswered
    const auto start = std::chrono::steady_clock::now();
    // The 15 s only keep the test from hanging; the limit under test is the one compared below.
    ASSERT_TRUE(pumpUntil([&] { return !rig.manager->isConnected(); }, 15.0));
    const double noticed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(noticed, 2.0 + 3.0);  // pingInterval + pingTimeout, with room for a loaded machine
    // Answers are switched on again so that the replacement is not found dead in its turn.
    s_double->socketPing({{"answer", true}});
    const std::string second = rig.waitUntilJoined();
    EXPECT_FALSE(second.empty());
    // A new id shows that the connection was replaced and not merely revived.
    EXPECT_NE(second, first);
}

// The network stops carrying anything while both ends keep the connection: the client's own liveness
// check must notice, since no error ever arrives.
TEST_F(Channel, aFrozenNetworkIsNoticedWithinPingIntervalAndTimeoutAndReplaced)
{
    s_double->socketPing({{"pingInterval", 1000}, {"pingTimeout", 1000}});
    // The relay stands between the client and the double and forwards to the port taken from the
    // double's base address.
    TcpRelay relay(QUrl(QString::fromStdString(s_double->urls().base)).port());
    ChannelRig rig(*s_double, systemClock(), SocketIoClient::Options{.reconnectDelay = 0.2, .reconnectDelayMax = 1.0});
    // Must be set before connectAsUser(), or the connection would bypass the relay and freezing it
    // would have no effect.
    rig.baseUrl = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(relay.port()));
    rig.connectAsUser();
    const std::string first = rig.waitUntilJoined();
    ASSERT_FALSE(first.empty());
    relay.freeze();
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(pumpUntil([&] { return !rig.manager->isConnected(); }, 15.0));
    const double noticed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(noticed, 2.0 + 3.0);  // pingInterval + pingTimeout, with room for a loaded machine
    // The freeze is not lifted, and the replacement goes through the same relay port. The test
    // counts on freeze() holding only the connections that existed when it was called.
    const std::string second = rig.waitUntilJoined();
    EXPECT_FALSE(second.empty());
    EXPECT_NE(second, first);
}

TEST_F(Channel, anUnauthorizedConnectionIsNotRetriedWithTheSameToken)
{
    s_double->socketAuth("unauthorized");
    // With delays of at most half a second, the 3 s wait below would show several retries if there
    // were any.
    ChannelRig rig(*s_double, systemClock(), SocketIoClient::Options{.reconnectDelay = 0.2, .reconnectDelayMax = 0.5});
    rig.connectAsUser();
    // The double keeps closed clients in its list and marks them with disconnectedAt. Waiting for
    // that mark starts the 3 s after the refusal, and a list still of size one then means no
    // second attempt.
    ASSERT_TRUE(pumpUntil([&] {
        const auto clients = s_double->socketClients();
        return !clients.empty() && !clients[0]["disconnectedAt"].is_null();
    }));
    pumpFor(3.0);
    EXPECT_EQ(s_double->socketClients().size(), 1u);
    EXPECT_FALSE(rig.manager->isConnected());
}

// The server lets connections in and never says "authorized": nothing is sent into them, each is given up
// after three ack waits and reopened after the doubling back-off, and the first one authorised is used.
TEST_F(Channel, aConnectionNeverAuthorisedGetsNothingAndIsReopenedAfterADoublingBackoff)
{
    // The first three connections stay unanswered and the fourth is authorised. The loop below has
    // three rounds to match, each ending with the next connection open.
    s_double->socketAuth("silent", 3);
    ManualClock clock;
    // The channel's waits and back-off follow this clock and move only with advance(), while
    // pumpFor() spends real time on network traffic. That is what makes limits of a tenth of a
    // second exact.
    ChannelRig rig(*s_double, clock);
    rig.connectAsUser();
    rig.manager->client()->setRandomSource([] { return 0.5; });  // no jitter
    const auto connections = [&] { return s_double->socketClients().size(); };
    // Looks at both ends: the double's newest client is not closed and the socket client is
    // connected. The manager's own isConnected() would not do, as it stays false until the server
    // has authorised the connection.
    const auto lastIsOpen = [&] {
        const json clients = s_double->socketClients();
        return !clients.empty() && clients.back()["disconnectedAt"].is_null() && rig.manager->client()->isConnected();
    };
    ASSERT_TRUE(pumpUntil(lastIsOpen));

    // Both requests are made while the transport is open but not authorised, and neither may reach
    // the server.
    rig.manager->sendDataToServerAtEvent(QStringLiteral("MemberStats"), json{{"member_stats", json::array()}}, {});
    rig.manager->sendActiveTeamMembersRequest(QStringLiteral("65f1b0000000000000000001"),
                                              QStringLiteral("65f1a0000000000000000001"),
                                              QStringLiteral("65f1c0000000000000000001"));
    pumpFor(0.5);
    EXPECT_FALSE(rig.manager->isConnected());
    EXPECT_TRUE(s_double->socketReceived("")["received"].empty()) << "sent into a connection never authorised";

    // Each round first uses up three ack waits of 3 s: at 8.9 s the connection must still be open,
    // at 9.0 s it is given up. Then the back-off runs. For 2.0 the clock moves 1.95 s without a
    // new connection, and the last 0.05 s brings it.
    for (const double backoff : {1.0, 2.0, 4.0}) {
        const std::size_t before = connections();
        clock.advance(3 * 3.0 - 0.1);
        pumpFor(0.2);
        EXPECT_TRUE(lastIsOpen()) << "given up too early, before the attempt after " << backoff << " s";
        clock.advance(0.1);
        ASSERT_TRUE(pumpUntil([&] { return !lastIsOpen(); })) << "kept, before the attempt after " << backoff << " s";
        clock.advance(backoff - 0.05);
        pumpFor(0.2);
        EXPECT_EQ(connections(), before) << "too early for the attempt after " << backoff << " s";
        clock.advance(0.05);
        ASSERT_TRUE(pumpUntil([&] { return connections() == before + 1 && lastIsOpen(); })) << backoff;
    }
    const std::string joined = rig.waitUntilJoined();
    ASSERT_FALSE(joined.empty());
    // The connection that joined must be the newest one, not one of the three given up.
    EXPECT_EQ(joined, s_double->socketClients().back()["id"]);
    rig.manager->sendDataToServerAtEvent(QStringLiteral("MemberStats"), json{{"member_stats", json::array()}}, {});
    const json uploads = waitForReceived(*s_double, "MemberStats", 1);
    // One upload in all: the MemberStats asked for before authorisation was not kept and sent
    // later.
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0]["socketId"], joined);
}

TEST_F(Channel, aWakeFindsADeadConnectionWithinThePingTimeout)
{
    // A long ping interval: without the wake's own ping the dead connection would live 21.5 s.
    s_double->socketPing({{"pingInterval", 20000}, {"pingTimeout", 1500}});
    ChannelRig rig(*s_double, systemClock(), SocketIoClient::Options{.reconnectDelay = 0.2, .reconnectDelayMax = 1.0});
    rig.connectAsUser();
    const std::string first = rig.waitUntilJoined();
    ASSERT_FALSE(first.empty());
    s_double->socketPing({{"answer", false}});
    const auto start = std::chrono::steady_clock::now();
    // The wake sends a ping at once, so the missing answer shows after the 1.5 s timeout, without
    // waiting for the 20 s interval to pass.
    rig.manager->didWake();
    ASSERT_TRUE(pumpUntil([&] { return !rig.manager->isConnected(); }, 15.0));
    // Ten seconds lie well above 1.5 s and well below 21.5 s, so only the wake's own ping can
    // explain a pass.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 10.0);
    s_double->socketPing({{"answer", true}});
    const std::string second = rig.waitUntilJoined();
    EXPECT_FALSE(second.empty());
    EXPECT_NE(second, first);
}

TEST_F(Channel, aMessageOverTheSizeLimitIsRefusedAndTheConnectionReopened)
{
    ChannelRig rig(*s_double, systemClock(), SocketIoClient::Options{.reconnectDelay = 0.2, .reconnectDelayMax = 1.0});
    rig.connectAsUser();
    const std::string first = rig.waitUntilJoined();
    ASSERT_FALSE(first.empty());
    // The text alone is over the limit, whatever the envelope adds.
    const std::string big(1'100'000, 'x');
    EXPECT_EQ(s_double->socketEmit({{"to", "ada@example.test"}, {"event", "UPDATE_TEAM"}, {"data", {{"message", big}}}}), 1);
    // The old connection may still count as joined for a moment, so the id must also differ. The
    // short 0.1 s wait lets the outer loop keep checking.
    ASSERT_TRUE(pumpUntil([&] {
        const std::string id = rig.waitUntilJoined(0.1);
        return !id.empty() && id != first;
    }));
    EXPECT_EQ(s_double->socketEmit({{"to", "ada@example.test"}, {"event", "UPDATE_TEAM"}, {"data", {{"message", "small"}}}}), 1);
    ASSERT_TRUE(pumpUntil([&] { return !rig.account.recorded().isEmpty(); }));
    // Only the small message is recorded, so nothing of the large one reached the account, and the
    // new connection works normally.
    EXPECT_EQ(rig.account.recorded(), QStringList{QStringLiteral("UPDATE_TEAM:small")});
    EXPECT_EQ(rig.openClients(), 1);
}

TEST_F(Channel, withoutADeviceIdTheOldConnectionIsClosedAndNoNewOneMade)
{
    ChannelRig rig(*s_double);
    rig.connectAsUser();
    ASSERT_FALSE(rig.waitUntilJoined().empty());
    // The id is cleared while the first connection is up, so the second connectAsUser() has to
    // close that one although it cannot open another.
    rig.deviceId.clear();
    rig.connectAsUser();
    EXPECT_TRUE(pumpUntil([&] { return rig.openClients() == 0; }));
    // Leaves time for an unwanted reconnection to appear in the double's list, which must still
    // hold only the first client.
    pumpFor(1.5);
    EXPECT_EQ(s_double->socketClients().size(), 1u);
    EXPECT_FALSE(rig.manager->isConnected());
    // The client object itself is gone, so nothing is left that could retry.
    EXPECT_EQ(rig.manager->client(), nullptr);
}

// A server that accepts connections and never answers: the handshake is abandoned after 20 s on the
// client's clock, and the attempts follow after 1, 2, 4 … seconds up to 30.
TEST(ChannelHandshake, isAbandonedAfterTwentySecondsAndRetriedAfterADoublingBackoff)
{
    // This test uses no ChannelRig, and Qt's sockets need an application object for their events,
    // so it is set up before the server is made.
    application();
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    int accepted = 0;
    QObject::connect(&silent, &QTcpServer::newConnection, [&] {
        // The queue is emptied until nextPendingConnection() returns null, so accepted counts
        // every waiting socket.
        while (silent.nextPendingConnection())
            ++accepted;  // kept open by the server object, never answered
    });
    // Declared before the client, which is built with it, so that the clock outlives it.
    ManualClock clock;
    SocketIoClient client(QUrl(QStringLiteral("ws://127.0.0.1:%1/socket.io/?transport=websocket").arg(silent.serverPort())),
                          clock);
    client.setRandomSource([] { return 0.5; });  // no jitter
    client.open();
    ASSERT_TRUE(pumpUntil([&] { return accepted == 1; }));
    clock.advance(19.9);
    pumpFor(0.2);
    EXPECT_EQ(client.status(), SocketIoClient::Status::Connecting);
    clock.advance(0.1);
    // Nothing is pumped after the clock reaches 20.0 s, so advance() itself must run the deadline
    // that has fallen due.
    EXPECT_EQ(client.status(), SocketIoClient::Status::NotConnected);
    // The delay doubles from 1 to 16; the next would be 32 and is cut to 30, where it stays. Each
    // round starts with an attempt just abandoned and ends by letting the new one run out its 20
    // s, so the next delay begins at a known moment.
    for (const double backoff : {1.0, 2.0, 4.0, 8.0, 16.0, 30.0, 30.0}) {
        const int before = accepted;
        clock.advance(backoff - 0.05);
        pumpFor(0.2);
        EXPECT_EQ(accepted, before) << "too early for the attempt after " << backoff << " s";
        clock.advance(0.05);
        EXPECT_TRUE(pumpUntil([&] { return accepted == before + 1; })) << backoff;
        EXPECT_EQ(client.status(), SocketIoClient::Status::Connecting);
        clock.advance(20.0);  // abandoned again
    }
    client.close();
}

// One way for the server to acknowledge, or not. The name becomes part of the test's name, so it
// must be unique and made of characters that GoogleTest allows there.
struct AckCase {
    const char* name;
    json policy;  // for MemberStats; null: automatic
    bool disconnectFirst;
    // Counts only the callback of the first upload; the one sent after a reconnection has its own
    // counter.
    int expectedCompletions;
};

// GoogleTest finds this by argument type, so it must stay in the namespace of AckCase. Without it
// a failing case would be printed as raw bytes.
void PrintTo(const AckCase& c, std::ostream* out) { *out << c.name; }

class Acks : public Channel, public ::testing::WithParamInterface<AckCase> {};

TEST_P(Acks, reachTheCompletionOnceOrNever)
{
    const auto& c = GetParam();
    // A null policy leaves the double at its automatic acknowledgement.
    if (!c.policy.is_null())
        s_double->socketPolicy({{"event", "MemberStats"}, {"ack", c.policy}});
    ChannelRig rig(*s_double, systemClock(), SocketIoClient::Options{.reconnectDelay = 0.2, .reconnectDelayMax = 1.0});
    rig.connectAsUser();
    ASSERT_FALSE(rig.waitUntilJoined().empty());
    std::atomic<int> completions{0};
    rig.manager->sendDataToServerAtEvent(QStringLiteral("MemberStats"), json{{"member_stats", json::array()}},
                                         [&](const Json&) { ++completions; });
    // The upload must have arrived before the connection is cut; only then is an acknowledgement
    // really outstanding.
    ASSERT_EQ(waitForReceived(*s_double, "MemberStats", 1).size(), 1u);
    if (c.disconnectFirst) {
        // The acknowledgement is set to come after 1.5 s, so the disconnect overtakes it and the
        // first callback must never run.
        s_double->socketDisconnect(rig.waitUntilJoined());
        ASSERT_TRUE(pumpUntil([&] { return !rig.manager->isConnected(); }));
        // Switched back before the second upload, so that its acknowledgement comes at once and
        // newCompletions can reach one.
        s_double->socketPolicy({{"event", "MemberStats"}, {"ack", "auto"}});
        ASSERT_FALSE(rig.waitUntilJoined().empty());
        // The new connection's first ack id is the old one's: its ack must reach only its own callback.
        std::atomic<int> newCompletions{0};
        rig.manager->sendDataToServerAtEvent(QStringLiteral("MemberStats"), json{{"member_stats", json::array()}},
                                             [&](const Json&) { ++newCompletions; });
        EXPECT_TRUE(pumpUntil([&] { return newCompletions == 1; }));
    }
    // Longer than the latest acknowledgement, at 3.5 s, so one wrongly accepted would be counted
    // by now. The same wait would reveal a callback that runs twice.
    pumpFor(4.5);
    EXPECT_EQ(completions.load(), c.expectedCompletions);
}

// "late" answers after 3.5 s, past the 3 s ack wait, and "text" answers in time but with a plain
// string; neither may reach the callback. The nullptr in "automatic" becomes a JSON null.
INSTANTIATE_TEST_SUITE_P(MemberStats, Acks,
                         ::testing::Values(AckCase{"automatic", nullptr, false, 1},
                                           AckCase{"late", json{{"delayMs", 3500}}, false, 0},
                                           AckCase{"text", json{{"payload", "x"}}, false, 0},
                                           AckCase{"none", "none", false, 0},
                                           AckCase{"disconnectFirst", json{{"delayMs", 1500}}, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Channel, teamStatsRequestAndViewChangeGoAsTheServerSpellsThemAndTheirAnswersArrive)
{
    ChannelRig rig(*s_double);
    QVariantMap lifeTime;
    rig.notifications.addObserver(LifetimeStatsReceivedNotification, nullptr, nullptr,
                                  [&](const Notification& n) { lifeTime = n.userInfo; });
    rig.connectAsUser();
    ASSERT_FALSE(rig.waitUntilJoined().empty());
    rig.manager->sendActiveTeamMembersRequest(QStringLiteral("65f1b0000000000000000001"),
                                              QStringLiteral("65f1a0000000000000000001"),
                                              QStringLiteral("65f1c0000000000000000001"));
    // Only the view is passed; the device and user ids in the payload checked below are filled in
    // by the manager.
    rig.manager->sendScreenSwitchedCommand(QStringLiteral("profile"));
    const auto stats = waitForReceived(*s_double, "GetTeamStatsRequest", 1);
    ASSERT_EQ(stats.size(), 1u);
    const json payload = stats[0]["payload"];
    EXPECT_EQ(stats[0]["envelope"]["event"], "GetTeamStatsRequest");
    EXPECT_EQ(payload["team_id"], "65f1b0000000000000000001");
    EXPECT_EQ(payload["member_id"], "65f1c0000000000000000001");
    // Each event has its own spelling: the stats request says device_id, the view change says
    // deviceID and userID. They must not be made uniform.
    EXPECT_EQ(payload["device_id"], "65f17000000000000000d001");
    // The date depends on the day of the run, so only its length is checked; 2021-03-01, for
    // example, has ten characters.
    EXPECT_EQ(payload["reporting_date"].get<std::string>().size(), 10u);
    const auto views = waitForReceived(*s_double, "ViewChangedEvent", 1);
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0]["payload"],
              json::parse(R"({"deviceID":"65f17000000000000000d001","userID":"65f1a0000000000000000001","view":"profile"})"));
    // The answer arrives by two routes, as a record in the account and as a notification with the
    // lifetime figures. Both are awaited, since either may come first.
    EXPECT_TRUE(pumpUntil([&] {
        return rig.account.recorded().contains(QStringLiteral("stats:65f1b0000000000000000001")) && !lifeTime.isEmpty();
    }));
    EXPECT_EQ(lifeTime.value(QStringLiteral("points")).toInt(), 4200);
}

}  // namespace
}  // namespace velmora::testing
