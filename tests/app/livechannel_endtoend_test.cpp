// The real program's live channel against the product-server double when the server fails it: a first
// start whose device registration fails or goes unanswered for a while, a server down when the program
// starts, and a server that lets connections in without ever authorising them. Each time the channel comes
// back by itself, well before the upload cycle would ask for it, and nothing is uploaded into a connection
// never authorised.
#include "programendtoend.h"

#include <QDateTime>
#include <QProcess>
#include <QSettings>

using namespace velmora::testsupport;
using nlohmann::json;

namespace {

double secondsOf(const json& isoTime)
{
    return double(QDateTime::fromString(QString::fromStdString(isoTime.get<std::string>()), Qt::ISODateWithMs)
                      .toMSecsSinceEpoch())
        / 1000.0;
}

class LiveChannelEndToEnd : public ProgramEndToEnd {
protected:
    LiveChannelEndToEnd() : ProgramEndToEnd(QStringLiteral("velmora-livechannel-test-bus")) {}

    void TearDown() override { stopPrograms({&program}); }

    // ada's session without any device id yet, as after a sign-in on a fresh install; the server timers at
    // their real length unless a test asks for them faster, so the upload cycle comes only after 120 s.
    void storeFirstStartSession(double timerScale = 1.0)
    {
        storeAdasSession();
        QSettings settings(settingsPath(), QSettings::IniFormat);
        settings.setValue("NETWORK_TIMER_SCALE", timerScale);
        settings.sync();
    }

    json registrations() { return server.requests({"base", "POST", "^/devices/register$"}); }

    // The connection that joined ada's room and is still open, or null.
    json joinedConnection()
    {
        for (const auto& client : server.socketClients())
            if (client["disconnectedAt"].is_null() && !client["rooms"].empty())
                return client;
        return nullptr;
    }
    bool waitForJoined(int seconds)
    {
        return pumpUntil([&] { return !joinedConnection().is_null(); }, seconds);
    }

    QProcess program;
};

TEST_F(LiveChannelEndToEnd, aFirstStartWhoseRegistrationFailsJoinsOnceARetrySucceeds)
{
    storeFirstStartSession();
    server.addFault({{"match", {{"path", "^/devices/register$"}}},
                     {"status", 503},
                     {"body", {{"statusCode", 503}, {"error", "Service Unavailable"}, {"message", "Down."}}},
                     {"times", 3}});
    startProgram(program, QStringLiteral(VELMORA_PROGRAM));

    ASSERT_TRUE(pumpUntil([&] { return registrations().size() == 4; }, 60))
        << "the registration was not tried again: " << registrations().size();
    const json tries = registrations();
    double backoff = 1.0;
    for (std::size_t i = 1; i < tries.size(); ++i, backoff *= 2)
        EXPECT_GE(secondsOf(tries[i]["clock"]) - secondsOf(tries[i - 1]["clock"]), 0.5 * backoff - 0.05) << i;

    ASSERT_TRUE(waitForJoined(30)) << server.socketClients().dump();
    const json joined = joinedConnection();
    EXPECT_EQ(joined["query"]["deviceID"], server.state().at("devices").at(0).at("id"));
    // Opened for the new device id at once, not by the upload cycle two minutes after the start.
    EXPECT_LT(secondsOf(joined["connectedAt"]) - secondsOf(tries.back()["clock"]), 10.0);
}

TEST_F(LiveChannelEndToEnd, aRegistrationUnansweredAtTheFirstStartJoinsWithinABackoffOfTheServersReturn)
{
    storeFirstStartSession();
    // Every registration is cut off without an answer until the server comes back.
    server.addFault({{"match", {{"path", "^/devices/register$"}}}, {"drop", "close"}, {"times", 1000}});
    startProgram(program, QStringLiteral(VELMORA_PROGRAM));
    ASSERT_TRUE(pumpUntil([&] { return registrations().size() >= 3; }, 60)) << "the registration was not tried again";
    ASSERT_TRUE(server.socketClients().empty());

    server.clearFaults();
    const auto back = QDateTime::currentMSecsSinceEpoch();
    ASSERT_TRUE(waitForJoined(60)) << "no connection after the server came back: " << registrations().dump();
    // The next try comes at most 1.5 times the back-off after the last one, and that back-off is 30 s at most.
    EXPECT_LT(double(QDateTime::currentMSecsSinceEpoch() - back) / 1000.0, 45.0 + 5.0);
}

TEST_F(LiveChannelEndToEnd, aServerDownAtStartKeepsTheStoredUserAndJoinsOnceItIsBack)
{
    const char* const listeners[] = {"base", "echo", "geo", "probe", "collect"};
    storeFirstStartSession();
    for (const char* name : listeners)
        server.setListenerUp(name, false);
    startProgram(program, QStringLiteral(VELMORA_PROGRAM));
    // The start-up load of the user comes 2 s after the launch and finds nobody answering.
    ASSERT_TRUE(pumpUntil(
        [&] { return logs().contains("Unable to load user data") || program.state() != QProcess::Running; }, 60))
        << "no start-up load of the user";
    ASSERT_EQ(program.state(), QProcess::Running);

    for (const char* name : listeners)
        server.setListenerUp(name, true);
    ASSERT_TRUE(waitForJoined(60)) << "no connection after the server came back: " << server.socketClients().dump();
    EXPECT_EQ(joinedConnection()["query"]["deviceID"], server.state().at("devices").at(0).at("id"));
}

TEST_F(LiveChannelEndToEnd, connectionsNeverAuthorisedGetNoUploadsAndAreReplacedUntilOneIs)
{
    // Fast server timers: an upload cycle every 6 s, an ack wait of 1 s.
    storeFirstStartSession(0.05);
    server.socketAuth("silent", 2);
    startProgram(program, QStringLiteral(VELMORA_PROGRAM));

    ASSERT_TRUE(waitForJoined(60)) << server.socketClients().dump();
    const json joined = joinedConnection();
    // The upload cycles go into the authorised connection only.
    ASSERT_FALSE(server.socketReceived("MemberStats", 1, std::chrono::seconds(20))["received"].empty());
    const json clients = server.socketClients();
    int silent = 0;
    for (const auto& client : clients) {
        if (client["authorized"] != "silent")
            continue;
        ++silent;
        EXPECT_FALSE(client["disconnectedAt"].is_null()) << "a connection never authorised was kept";
    }
    EXPECT_EQ(silent, 2) << clients.dump();
    const json received = server.socketReceived("")["received"];
    for (const auto& event : received)
        EXPECT_EQ(event["socketId"], joined["id"]) << event["event"] << " went into a connection never authorised";
}

}  // namespace
