// The account service with the program's server access and live channel, against the product-server double.
#include "accountwire.h"

#include "server/requestertimezone.h"

#include <QTimeZone>
#include <gtest/gtest.h>

#include <atomic>

namespace velmora {
namespace {

using namespace velmora::testing;
using nlohmann::json;
namespace keys = sessionkeys;

enum class Session { server, storedCopy, cleared };

struct StartCase {
    const char* name;
    json fault;  // armed on users/me; null: the double answers as itself
    Session session;
    bool channelOpened;
    bool signInScreen;
};

void PrintTo(const StartCase& c, std::ostream* out) { *out << c.name; }

json unauthorizedBody(const char* message)
{
    return {{"statusCode", 401}, {"error", "Unauthorized"}, {"message", message}};
}

class StartUpAgainstServer : public AccountWire, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartUpAgainstServer, leavesTheSessionTheChannelAndTheSignInScreenAsTheServerAnswers)
{
    const StartCase& c = GetParam();
    storeSession(storedCopyOf(QString::fromLatin1(fixture::adaId), QString::fromLatin1(fixture::adaEmail), true), adaToken);
    if (!c.fault.is_null()) {
        json fault = c.fault;
        fault["match"] = {{"service", "base"}, {"path", "^/users/me$"}};
        fault["times"] = 2;  // the network layer may send a GET once more after a reset connection
        server().addFault(fault);
    }
    AccountService& service = make();
    PostedNotifications posted({notifications::RegisterScreenLoginWithEmailButtonPressed});

    service.loadVelmoraUserIfPresentOnAppStart();
    ASSERT_TRUE(pumpUntil([this] { return shell.loaderHidden == 1; }));

    const json sent = requests("GET", "^/users/me$");
    ASSERT_FALSE(sent.empty());
    for (const json& request : sent) {
        const json& headers = request.at("rawHeaders");
        EXPECT_NE(std::find(headers.begin(), headers.end(), json::array({"Authorization", "Bearer jwt-ada-0001"})),
                  headers.end());
    }
    switch (c.session) {
    case Session::server:
        ASSERT_TRUE(service.activeUser());
        EXPECT_NE(service.activeUser()->fullname, QStringLiteral("Stored Copy"));
        EXPECT_EQ(QString::fromUtf8(secrets.secrets.value(keys::accessToken)), adaToken);
        break;
    case Session::storedCopy:
        ASSERT_TRUE(service.activeUser());
        EXPECT_EQ(service.activeUser()->fullname, QStringLiteral("Stored Copy"));
        EXPECT_EQ(QString::fromUtf8(secrets.secrets.value(keys::accessToken)), adaToken);
        break;
    case Session::cleared:
        EXPECT_FALSE(service.activeUser());
        EXPECT_FALSE(defaults->contains(keys::loggedInUserData));
        EXPECT_FALSE(secrets.secrets.contains(keys::accessToken));
        break;
    }
    if (c.channelOpened)
        EXPECT_TRUE(waitForConnections({QStringLiteral("user jwt-ada-0001")})) << openConnections().join(',').toStdString();
    else
        EXPECT_FALSE(pumpUntil([this] { return !openConnections().isEmpty(); }, 1.0));
    EXPECT_EQ(posted.count(notifications::RegisterScreenLoginWithEmailButtonPressed), c.signInScreen ? 1 : 0);
}

const StartCase startCases[] = {
    {"userRecord", nullptr, Session::server, true, false},
    {"invalidTokenBody", {{"status", 200}, {"body", unauthorizedBody("Invalid token.")}}, Session::cleared, false, true},
    {"otherUnauthorizedBody", {{"status", 200}, {"body", unauthorizedBody("Session limit reached.")}},
     Session::storedCopy, false, true},
    {"validationErrors",
     {{"status", 200},
      {"body",
       {{"statusCode", 400},
        {"error", "Bad Request"},
        {"message", json::array({{{"messages", json::array({{{"id", "Auth.form.error.invalid"}, {"message", "Invalid."}}})}}})},
        {"data", json::array({{{"messages", json::array({{{"id", "Auth.form.error.invalid"}, {"message", "Invalid."}}})}}})}}}},
     Session::storedCopy, true, false},
    {"notJson", {{"status", 200}, {"body", "not json{"}}, Session::storedCopy, true, false},
    {"http401", {{"status", 401}, {"body", unauthorizedBody("Invalid token.")}}, Session::cleared, false, true},
    {"http500", {{"status", 500}, {"body", json::object()}}, Session::storedCopy, false, false},
    {"droppedConnection", {{"drop", "reset"}}, Session::storedCopy, false, false},
};

INSTANTIATE_TEST_SUITE_P(Answers, StartUpAgainstServer, ::testing::ValuesIn(startCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct TeamCountCase {
    const char* name;
    json partsOfTeam;
    std::optional<qint64> read;
};

void PrintTo(const TeamCountCase& c, std::ostream* out) { *out << c.name; }

class UserRecordFigures : public AccountWire, public ::testing::WithParamInterface<TeamCountCase> {};

// The user's own record with a team count that is no count is still the user: it is taken and stored, the
// count unknown, and the stored copy is not what the user is shown.
TEST_P(UserRecordFigures, aTeamCountThatIsNoCountLeavesTheRecordTakenAndStored)
{
    const TeamCountCase& c = GetParam();
    server().control("POST", std::string("/users/") + fixture::adaId + "/figures", {{"partsOfTeam", c.partsOfTeam}});
    storeSession(storedCopyOf(QString::fromLatin1(fixture::adaId), QString::fromLatin1(fixture::adaEmail), true), adaToken);
    AccountService& service = make();

    service.loadVelmoraUserIfPresentOnAppStart();
    ASSERT_TRUE(pumpUntil([this] { return shell.loaderHidden == 1; }));

    ASSERT_TRUE(service.activeUser());
    EXPECT_NE(service.activeUser()->fullname, QStringLiteral("Stored Copy"));
    EXPECT_EQ(service.activeUser()->partsOfTeam, c.read);
    const auto stored = VelmoraUser::fromJsonData(defaults->data(keys::loggedInUserData));
    ASSERT_TRUE(stored) << stored.error.toStdString();
    EXPECT_EQ(stored.record->fullname, service.activeUser()->fullname);
    EXPECT_EQ(stored.record->partsOfTeam, c.read);
}

const TeamCountCase teamCountCases[] = {
    {"number", 2, 2},
    {"numberAsText", "2", 2},
    {"pastEveryRange", 1e308, std::nullopt},
    {"notANumber", "NaN", std::nullopt},
    {"negative", -3, std::nullopt},
    {"fraction", 2.5, std::nullopt},
    {"object", {{"teams", 2}}, std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Values, UserRecordFigures, ::testing::ValuesIn(teamCountCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AccountWire, withoutAReadableTokenNothingIsSentAndNoChannelOpens)
{
    const VelmoraUser ada = storedCopyOf(QString::fromLatin1(fixture::adaId), QString::fromLatin1(fixture::adaEmail), true);
    for (const bool readFails : {false, true}) {
        SCOPED_TRACE(readFails ? "secret store read error" : "no token");
        server().reset();
        storeSession(ada, readFails ? adaToken : QString());
        if (readFails)
            secrets.failWith = QStringLiteral("The keyring is locked.");
        AccountService& service = make();
        service.loadVelmoraUserIfPresentOnAppStart();
        service.setupCountry();
        advance(5);
        pumpFor(0.5);
        EXPECT_TRUE(requests("", "^/users/").empty());
        EXPECT_TRUE(openConnections().isEmpty());
        // A read error keeps the stored session for the next start; a missing token ends it.
        EXPECT_EQ(defaults->contains(keys::loggedInUserData), readFails);
        secrets.failWith.clear();
        socket.reset();
        accountService.reset();
    }
}

TEST_F(AccountWire, anUnconfirmedAccountListensWithTheDeviceTokenUntilTheConfirmationThenWithItsOwn)
{
    storeSession(storedCopyOf(cleoId, QStringLiteral("cleo@example.test"), false), cleoToken);
    AccountService& service = make();
    service.loadVelmoraUserIfPresentOnAppStart();
    ASSERT_TRUE(pumpUntil([this] { return shell.loaderHidden == 1; }));
    ASSERT_EQ(service.getUserState(), UserState::PendingActivation);

    // A second call during the wait adds nothing; nothing connects before the 12 s have passed.
    service.connectSocketForUserState();
    advance(11);
    EXPECT_FALSE(pumpUntil([this] { return !openConnections().isEmpty(); }, 0.5));
    advance(1);
    ASSERT_TRUE(waitForConnections({QStringLiteral("device ") + serverServices->devices().getOpenDeviceAccessToken()}))
        << openConnections().join(',').toStdString();

    PostedNotifications posted({notifications::EmailVerificationSuccessful});
    server().userHook(cleoId.toStdString(), "confirm");
    ASSERT_TRUE(pumpUntil([&service] { return service.getUserState() == UserState::Authorized; }));
    EXPECT_TRUE(waitForConnections({QStringLiteral("user jwt-cleo-0003")})) << openConnections().join(',').toStdString();
    EXPECT_EQ(posted.count(notifications::EmailVerificationSuccessful), 1);
    EXPECT_EQ(shell.notifications, QStringList{QStringLiteral("Email confirmed!|Your account is now ready 😄|AccountConfirmed")});
    // A late tick of the old wait leaves the user-token connection alone.
    advance(24);
    EXPECT_TRUE(waitForConnections({QStringLiteral("user jwt-cleo-0003")}));
}

TEST_F(AccountWire, signingOutDuringTheDeviceTokenWaitOpensNothing)
{
    storeSession(storedCopyOf(cleoId, QStringLiteral("cleo@example.test"), false), cleoToken);
    AccountService& service = make();
    service.loadVelmoraUserIfPresentOnAppStart();
    ASSERT_TRUE(pumpUntil([&service] { return service.isWaitingForDeviceToken(); }));
    service.clearLocalUser();
    advance(36);
    EXPECT_FALSE(pumpUntil([this] { return !openConnections().isEmpty(); }, 1.0));
}

TEST_F(AccountWire, signingOutEndsTheUserConnection)
{
    storeSession(storedCopyOf(QString::fromLatin1(fixture::adaId), QString::fromLatin1(fixture::adaEmail), true), adaToken);
    AccountService& service = make();
    service.loadVelmoraUserIfPresentOnAppStart();
    ASSERT_TRUE(waitForConnections({QStringLiteral("user jwt-ada-0001")}));
    service.clearLocalUser();
    EXPECT_TRUE(waitForConnections({}));
    pumpFor(1.0);
    EXPECT_TRUE(openConnections().isEmpty()) << "reconnected with the old token";
}

TEST_F(AccountWire, theEventsTheServerPushesReachTheUserTheNotificationsAndTheTeamsScreen)
{
    storeSession(storedCopyOf(QString::fromLatin1(fixture::adaId), QString::fromLatin1(fixture::adaEmail), true), adaToken);
    AccountService& service = make();
    service.loadVelmoraUserIfPresentOnAppStart();
    ASSERT_TRUE(waitForConnections({QStringLiteral("user jwt-ada-0001")}));
    PostedNotifications posted({notifications::InvitationStatus, notifications::EmailVerificationSuccessful,
                                notifications::UserEnterpriseStateDidChange});

    struct Push {
        const char* event;
        json data;
        QString shown;  // "title|text|type"; empty: nothing shown
    };
    const Push pushes[] = {
        {"INVITATION_STATUS", {{"message", "Ben asked to join Alpha."}},
         QStringLiteral("Invitation status!|Ben asked to join Alpha.|AccountConfirmed")},
        {"REQUEST_FOR_ADMIN", {{"message", "Ben wants to be admin."}},
         QStringLiteral("Invitation status!|Ben wants to be admin.|AccountConfirmed")},
        {"DELETE_TEAM", {{"message", "Beta was deleted."}}, QStringLiteral("Team status!|Beta was deleted.|AccountConfirmed")},
        {"UPDATE_TEAM", {{"message", "Alpha was renamed."}}, QString()},
        {"TEAM_JOINED", json::object(), QStringLiteral("Team status!||AccountConfirmed")},
    };
    QStringList expected;
    for (const Push& push : pushes) {
        SCOPED_TRACE(push.event);
        ASSERT_EQ(server().socketEmit({{"to", fixture::adaEmail}, {"event", push.event}, {"data", push.data}}), 1);
        if (!push.shown.isEmpty())
            expected << push.shown;
        EXPECT_TRUE(pumpUntil([&] { return shell.notifications == expected; }, 5.0)) << shell.notifications.join(',').toStdString();
    }
    pumpFor(0.3);
    EXPECT_EQ(posted.count(notifications::InvitationStatus), 2);
    EXPECT_EQ(posted.count(notifications::EmailVerificationSuccessful), 3);

    ASSERT_EQ(server().socketEmit({{"to", fixture::adaEmail},
                                   {"event", "GetTeamStatsResponse"},
                                   {"data", {{"teamID", "65f1b0000000000000000002"}, {"liveMemberAvgProductivity", 75}}}}),
              1);
    ASSERT_TRUE(pumpUntil([this] { return shell.teamStats.size() == 1; }));
    EXPECT_EQ(shell.teamStats.at(0).value("teamID"), "65f1b0000000000000000002");
    server().userHook(fixture::adaId, "enterprise", {{"enterprise", nullptr}, {"message", "Removed."}});
    ASSERT_TRUE(pumpUntil([&] { return posted.count(notifications::UserEnterpriseStateDidChange) == 1; }));
    EXPECT_FALSE(service.activeUser()->enterprise.has_value());
    EXPECT_FALSE(snapshot->enterpriseId().has_value());
    EXPECT_EQ(shell.notifications.last(), QStringLiteral("Enterprise changed!|Removed.|AccountConfirmed"));
}

struct CountryCase {
    const char* name;
    json geo;  // the geolocation service's behaviour
    int calls;
    json sent;  // the bodies of PUT /users/<id>, each without its offset; empty: none
    bool retried;
};

void PrintTo(const CountryCase& c, std::ostream* out) { *out << c.name; }

class CountryAgainstServer : public AccountWire, public ::testing::WithParamInterface<CountryCase> {
protected:
    std::unique_ptr<CountingUserServer> counting;
};

TEST_P(CountryAgainstServer, sendsTheFirstCodeOfTheRunWithTheOffsetOfNowAndKeepsTheStoredCodeOtherwise)
{
    const CountryCase& c = GetParam();
    storeSession(storedCopyOf(QString::fromLatin1(fixture::adaId), QString::fromLatin1(fixture::adaEmail), true), adaToken);
    defaults->setValue(keys::countryCode, QStringLiteral("GB"));
    counting = std::make_unique<CountingUserServer>(*productServer);
    AccountService& service = make(counting.get());
    server().setGeo(c.geo);
    for (int call = 0; call < c.calls; ++call) {
        service.setupCountry();
        advance(2);
        ASSERT_TRUE(pumpUntil([&] { return counting->countriesAnswered == call + 1; }));
    }
    // The service takes each answer on the main queue after it came: once this runs, it has sent every
    // update it was going to send for them.
    bool answersTaken = false;
    mainQueue().async([&answersTaken] { answersTaken = true; });
    ASSERT_TRUE(pumpUntil([&] { return answersTaken; }));
    ASSERT_TRUE(pumpUntil([&] { return counting->updatesAnswered == counting->updatesSent; }));

    const json puts = server().requests({"base", "PUT", "^/users/"});
    ASSERT_EQ(puts.size(), c.sent.size());
    const QString offset = server::requesterTimeZone(clock.nowDateTime(), QTimeZone::systemTimeZone());
    for (std::size_t i = 0; i < puts.size(); ++i) {
        EXPECT_EQ(puts.at(i).at("path"), std::string("/users/") + fixture::adaId);
        json expected = c.sent.at(i);
        expected["timezone"] = offset.toStdString();
        EXPECT_EQ(puts.at(i).at("body").at("json"), expected);
    }
    const QString code = c.sent.empty() ? QStringLiteral("GB") : QString::fromStdString(c.sent.back().at("country"));
    EXPECT_EQ(defaults->string(keys::countryCode), code);
    EXPECT_EQ(service.countryRetryCount(), c.retried ? 1 : 0);
}

const CountryCase countryCases[] = {
    {"code", {{"answer", "default"}}, 1, json::array({{{"country", "DE"}, {"timezonename", "Europe/Berlin"}}}), false},
    {"sameCodeTwice", {{"answer", "default"}}, 2, json::array({{{"country", "DE"}, {"timezonename", "Europe/Berlin"}}}),
     false},
    {"noTimeZone", {{"answer", {{"ip", fixture::publicIp}, {"country_code", "FR"}}}}, 1,
     json::array({{{"country", "FR"}, {"timezonename", ""}}}), false},
    {"emptyCode", {{"answer", {{"ip", fixture::publicIp}, {"country_code", ""}}}}, 1, json::array(), true},
    {"nullCode", {{"answer", {{"ip", fixture::publicIp}, {"country_code", nullptr}}}}, 1, json::array(), true},
    {"numberCode", {{"answer", {{"ip", fixture::publicIp}, {"country_code", 49}}}}, 1, json::array(), true},
    {"notAnObject", {{"answer", "DE"}}, 1, json::array(), false},
    {"failure", {{"fail", true}}, 1, json::array(), false},
};

INSTANTIATE_TEST_SUITE_P(Answers, CountryAgainstServer, ::testing::ValuesIn(countryCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AccountWire, sixAnswersWithoutCodeAreRetriedFiveTimesAt120SecondSteps)
{
    storeSession(storedCopyOf(QString::fromLatin1(fixture::adaId), QString::fromLatin1(fixture::adaEmail), true), adaToken);
    AccountService& service = make();
    server().setGeo({{"answer", {{"ip", fixture::publicIp}}}});
    const auto lookUps = [] { return int(server().requests({"geo"}).size()); };
    service.setupCountry();
    advance(2);
    ASSERT_TRUE(pumpUntil([&] { return lookUps() == 1; }));
    for (int retry = 1; retry <= 5; ++retry) {
        SCOPED_TRACE(retry);
        advance(retry * 120 - 1);
        pumpFor(0.2);
        EXPECT_EQ(lookUps(), retry);
        advance(1 + 2);
        EXPECT_TRUE(pumpUntil([&] { return lookUps() == retry + 1; }));
    }
    advance(5000);
    pumpFor(0.5);
    EXPECT_EQ(lookUps(), 6);
    EXPECT_TRUE(server().requests({"base", "PUT", "^/users/"}).empty());
}

}  // namespace
}  // namespace velmora
