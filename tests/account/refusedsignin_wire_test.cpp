// A sign-in the server stops taking while the program runs, found out by whichever request meets it first:
// the account service ends it once, through one rule, and no channel sends the refused token again.
#include "accountwire.h"

#include "account/serverprofilerequests.h"
#include "server/connectionfailure.h"
#include "server/graphqlclient.h"
#include "server/restclient.h"
#include "server/teamoperations.h"
#include "store/storeservice.h"

#include <gtest/gtest.h>

#include <atomic>

namespace velmora {
namespace {

using namespace velmora::testing;
using nlohmann::json;

enum class FirstToMeetIt { profileEdit, programsOwnUpdate, deviceRegistration, purchase, graphql, graphql401, socket };

struct RefusalCase {
    const char* name;
    FirstToMeetIt first;
    int userLoads;  // users/me with the refused token: the check an ambiguous refusal needs
    bool undoesAnAction;  // what was refused was a change the user asked for, not the program's own
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class RefusalWire : public AccountWire {
protected:
    std::unique_ptr<GraphQLClient> graphQLClient()
    {
        GraphQLClient::Services services;
        const QUrl url(QString::fromStdString(server().urls().graphql));
        services.endpoint = [url](QString*) { return std::optional<QUrl>(url); };
        services.tokens = snapshot.get();
        return std::make_unique<GraphQLClient>(std::move(services));
    }

    // The requests and connections that carried `token` since the journal entry `since`.
    int sentWith(const QString& token, long since, int connectionsBefore)
    {
        int sent = 0;
        for (const char* service : {"base", "graphql"})
            for (const auto& entry : server().requests({service, "", "", "", since}))
                for (const auto& header : entry["rawHeaders"])
                    if (header[0].get<std::string>() == "Authorization"
                        && header[1].get<std::string>() == "Bearer " + token.toStdString())
                        ++sent;
        int connections = 0;
        for (const auto& client : server().socketClients())
            if (client["query"].value("authorization", "") == token.toStdString())
                ++connections;
        return sent + connections - connectionsBefore;
    }

    int userLoadsWith(const QString& token, long since)
    {
        int loads = 0;
        for (const auto& entry : server().requests({"base", "GET", "^/users/me$", "", since}))
            for (const auto& header : entry["rawHeaders"])
                if (header[1].get<std::string>() == "Bearer " + token.toStdString())
                    ++loads;
        return loads;
    }

    long lastSeq()
    {
        const json all = server().requests({});
        return all.empty() ? 0 : all.back()["seq"].get<long>();
    }
};

class RefusedSignIn : public RefusalWire, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusedSignIn, endsTheSessionOnceAndNothingIsSentWithTheTokenAgain)
{
    const RefusalCase& c = GetParam();
    storeSession(storedCopyOf(QString::fromLatin1(fixture::adaId), QString::fromLatin1(fixture::adaEmail), true), adaToken);
    AccountService& service = make();
    service.loadVelmoraUserIfPresentOnAppStart();
    ASSERT_TRUE(waitForConnections({QStringLiteral("user jwt-ada-0001")}));
    ASSERT_EQ(service.getUserState(), UserState::Authorized);
    PostedNotifications posted({notifications::RegisterScreenLoginWithEmailButtonPressed});

    server().userHook(fixture::adaId, "revoke-token");
    const long since = lastSeq();
    const int connectionsBefore = sentWith(adaToken, 1L << 40, 0);
    auto graphql = graphQLClient();
    const store::StoreService store(serverServices->rest(), *snapshot, *snapshot, [] { return true; });
    profile::ServerProfileRequests profileRequests(*serverServices, *productServer, *snapshot, mainQueue());
    QStringList failures;
    switch (c.first) {
    case FirstToMeetIt::profileEdit:  // the user's new name
        profileRequests.updateUserDetails({{"fullname", "Ada"}},
                                          [&failures](profile::RequestResult result) { failures << result.message; });
        break;
    case FirstToMeetIt::programsOwnUpdate:  // the country and time zone
        productServer->updateUserDetails({{"country", "DE"}, {"timezone", "+0100"}, {"timezonename", "Europe/Berlin"}},
                                         [&failures](bool, QString text) { failures << text; });
        break;
    case FirstToMeetIt::deviceRegistration:  // the program's own, as at every start; it goes with the token
        server().addFault({{"match", {{"service", "base"}, {"path", "^/devices/register$"}}},
                           {"status", 401},
                           {"body", {{"statusCode", 401}, {"error", "Unauthorized"}, {"message", "Invalid token."}}},
                           {"times", 1}});
        serverServices->devices().getOpenAccessToken();
        break;
    case FirstToMeetIt::purchase:
        store.buyProduct(QStringLiteral("65f1e0000000000000000001"),
                         [&failures](auto, bool, std::optional<QString> message) { failures << message.value_or(""); });
        break;
    case FirstToMeetIt::graphql401:
        server().addFault({{"match", {{"service", "graphql"}, {"operationName", "GetTeams"}}},
                           {"status", 401},
                           {"body", {{"statusCode", 401}, {"error", "Unauthorized"}, {"message", "Invalid token."}}},
                           {"times", 1}});
        [[fallthrough]];
    case FirstToMeetIt::graphql:
        graphql->fetch(GetTeamsQuery(QString::fromLatin1(fixture::adaId)), CachePolicy::ServerOnly,
                       [&failures](const auto& result) { failures << result.error; });
        break;
    case FirstToMeetIt::socket:
        // The connection drops; the one it reconnects with is refused.
        for (const auto& client : server().socketClients())
            if (client["disconnectedAt"].is_null())
                server().socketDisconnect(client["id"].get<std::string>());
        break;
    }

    ASSERT_TRUE(pumpUntil([&service] { return !service.activeUser(); })) << "the sign-in was not ended";
    EXPECT_TRUE(service.signInEnded());
    EXPECT_EQ(service.signInEndUndidAnAction(), c.undoesAnAction);
    EXPECT_EQ(service.getUserState(), UserState::NoProfile);
    EXPECT_FALSE(secrets.secrets.contains(sessionkeys::accessToken));
    EXPECT_TRUE(waitForConnections({}));

    // Every channel asked again: a screen still holding the token, the live channel, the start-up load.
    // The REST completion runs on the network thread.
    std::atomic<bool> restAnswered = false;
    QString restError;
    serverServices->rest().executeHTTPCall(
        server::serverUrl(server::ServerSettings(*defaults), QStringLiteral("users/me")), server::Origin::background,
        false, {{"Authorization", "Bearer " + adaToken.toUtf8()}}, std::nullopt,
        [&](std::optional<QByteArray>, std::optional<server::RestError> error) {
            restError = error ? error->description : QStringLiteral("no error");
            restAnswered = true;
        });
    auto holdingTheToken = graphQLClient();
    QString graphQLError;
    holdingTheToken->fetch(GetTeamsQuery(QString::fromLatin1(fixture::adaId)), CachePolicy::ServerOnly,
                           [&graphQLError](const auto& result) { graphQLError = result.error; });
    service.connectSocketForUserState();
    ASSERT_TRUE(pumpUntil([&] { return restAnswered && !graphQLError.isEmpty(); }));
    EXPECT_EQ(restError, server::kSignInEnded);
    EXPECT_EQ(graphQLError, server::kSignInEnded);
    pumpFor(1.5);

    EXPECT_EQ(sentWith(adaToken, since, connectionsBefore), 1 + c.userLoads) << "a request repeated the refused token";
    EXPECT_EQ(userLoadsWith(adaToken, since), c.userLoads);
    EXPECT_EQ(posted.count(notifications::RegisterScreenLoginWithEmailButtonPressed), 1);
    EXPECT_TRUE(openConnections().isEmpty());
    for (const QString& failure : failures)
        EXPECT_FALSE(failure.contains(QLatin1String("401"))) << failure.toStdString();
}

const RefusalCase refusalCases[] = {
    {"restAnswers401", FirstToMeetIt::profileEdit, 0, true},
    {"programsOwnUpdateAnswers401", FirstToMeetIt::programsOwnUpdate, 0, false},
    {"deviceRegistrationAnswers401", FirstToMeetIt::deviceRegistration, 0, false},
    {"purchaseAnswers401", FirstToMeetIt::purchase, 0, true},
    {"graphQLAnswersForbidden", FirstToMeetIt::graphql, 1, false},
    {"graphQLAnswers401", FirstToMeetIt::graphql401, 0, false},
    {"socketAnswersUnauthorized", FirstToMeetIt::socket, 1, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, RefusedSignIn, ::testing::ValuesIn(refusalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A "Forbidden" may be a refused token or a blocked user: one users/me with the token tells, and its answer
// decides; a refusal that keeps the user still ends the sign-in, and no connection is made with its token. A
// user record read so replaces the stored one; one that says blocked ends the sign-in as such a refusal does.
// The query's caller is told a sentence of the program's, never the server's bare word.
struct QuestionCase {
    const char* name;
    bool blocked;     // the server blocks ada first
    json userAnswer;  // the double's answer to users/me; null: its own (the user)
    bool userKept;
    bool signInEnded;
};

void PrintTo(const QuestionCase& c, std::ostream* out) { *out << c.name; }

class QuestionedSignIn : public RefusalWire, public ::testing::WithParamInterface<QuestionCase> {};

json unauthorized(const char* message)
{
    return {{"statusCode", 401}, {"error", "Unauthorized"}, {"message", message}};
}

TEST_P(QuestionedSignIn, theUserLoadDecidesAndARefusedTokenNeverConnects)
{
    const QuestionCase& c = GetParam();
    storeSession(storedCopyOf(QString::fromLatin1(fixture::adaId), QString::fromLatin1(fixture::adaEmail), true), adaToken);
    AccountService& service = make();
    service.loadVelmoraUserIfPresentOnAppStart();
    ASSERT_TRUE(waitForConnections({QStringLiteral("user jwt-ada-0001")}));
    // The start-up load's record is stored; the test's own copy stands in for an older one.
    storeSession(storedCopyOf(QString::fromLatin1(fixture::adaId), QString::fromLatin1(fixture::adaEmail), true), adaToken);
    const long since = lastSeq();
    if (c.blocked)
        server().userHook(fixture::adaId, "block", {{"blocked", true}});
    if (!c.userAnswer.is_null()) {
        json fault = c.userAnswer;
        fault["match"] = {{"service", "base"}, {"path", "^/users/me$"}};
        server().addFault(fault);
    }
    server().addFault({{"match", {{"service", "graphql"}, {"operationName", "GetTeams"}}},
                       {"body", {{"errors", json::array({{{"message", "Forbidden"}}})}}},
                       {"times", 1}});

    auto graphql = graphQLClient();
    std::optional<QString> queryError;
    graphql->fetch(GetTeamsQuery(QString::fromLatin1(fixture::adaId)), CachePolicy::ServerOnly,
                   [&queryError](const auto& result) { queryError = result.error; });
    // The one user load, answered (a "user still taken" leaves the state as it was).
    ASSERT_TRUE(pumpUntil([&] {
        const json loads = server().requests({"base", "GET", "^/users/me$", "", since});
        return !loads.empty() && loads.back().contains("answer");
    }));
    ASSERT_TRUE(pumpUntil([&] { return service.signInEnded() == c.signInEnded && bool(service.activeUser()) == c.userKept; }))
        << "ended: " << service.signInEnded() << ", user kept: " << bool(service.activeUser());
    ASSERT_TRUE(pumpUntil([&] { return queryError.has_value(); }));
    EXPECT_EQ(*queryError, server::kNotAllowed);

    if (c.userAnswer.is_null()) {
        // The record read replaces the stored copy, its blocked flag with it.
        const auto stored = [&] { return VelmoraUser::fromJsonData(defaults->data(sessionkeys::loggedInUserData)); };
        EXPECT_TRUE(pumpUntil([&] { return stored() && stored().record->fullname == QStringLiteral("Ada Example"); }))
            << "the record read was dropped";
        ASSERT_TRUE(stored());
        EXPECT_EQ(stored().record->blocked, c.blocked);
    }
    if (c.userKept && c.signInEnded) {
        EXPECT_EQ(service.getUserState(), UserState::Unauthorized);
        // Kept with the token: the next start finds the sign-in ended.
        EXPECT_TRUE(secrets.secrets.contains(sessionkeys::signInEnd));
    }

    // Whatever asks for the channel now. A sign-in still on replaces its connection with a new one.
    const std::size_t connectionsMade = server().socketClients().size();
    service.connectSocketForUserState();
    if (!c.signInEnded) {
        ASSERT_TRUE(pumpUntil([&] { return server().socketClients().size() > connectionsMade; }));
    }
    const QStringList expected = c.signInEnded ? QStringList() : QStringList{QStringLiteral("user jwt-ada-0001")};
    EXPECT_TRUE(waitForConnections(expected)) << openConnections().join(',').toStdString();
    EXPECT_FALSE(pumpUntil([&] { return openConnections() != expected; }, 1.0)) << openConnections().join(',').toStdString();
    EXPECT_EQ(userLoadsWith(adaToken, since), 1);
}

const QuestionCase questionCases[] = {
    {"userStillTaken", false, nullptr, true, false},
    {"userBlocked", true, nullptr, true, true},
    {"http401SigningOut", false, {{"status", 401}, {"body", unauthorized("Invalid token.")}}, false, true},
    {"http401KeepingTheUser", false, {{"status", 401}, {"body", unauthorized("Session limit reached.")}}, true, true},
    {"refusalInTheBodyKeepingTheUser", false, {{"status", 200}, {"body", unauthorized("Session limit reached.")}}, true, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, QuestionedSignIn, ::testing::ValuesIn(questionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The server blocked the account since the last run: the start-up load reads her record, which says so. The
// sign-in ends as a refusal that keeps the user does, kept with the token for the next start, and the start's
// own requests (the device registration, the country update) go without her token or not at all.
class BlockedAccount : public RefusalWire {
protected:
    std::unique_ptr<CountingUserServer> counting;
};

TEST_F(BlockedAccount, theStartUpLoadEndsTheSignInKeepingTheUserAndNothingMoreGoesWithTheToken)
{
    server().userHook(fixture::adaId, "block", {{"blocked", true}});
    storeSession(storedCopyOf(QString::fromLatin1(fixture::adaId), QString::fromLatin1(fixture::adaEmail), true), adaToken);
    counting = std::make_unique<CountingUserServer>(*productServer);
    AccountService& service = make(counting.get());
    const long since = lastSeq();
    const int connectionsBefore = sentWith(adaToken, 1L << 40, 0);
    PostedNotifications posted({notifications::RegisterScreenLoginWithEmailButtonPressed});
    service.loadVelmoraUserIfPresentOnAppStart();
    ASSERT_TRUE(pumpUntil([&service] { return service.signInEnded(); })) << "the sign-in did not end";
    ASSERT_TRUE(service.activeUser());
    EXPECT_TRUE(service.activeUser()->blocked);
    EXPECT_EQ(service.getUserState(), UserState::Unauthorized);
    EXPECT_FALSE(service.signInEndUndidAnAction());
    EXPECT_TRUE(secrets.secrets.contains(sessionkeys::signInEnd)) << "the end was not kept for the next start";
    EXPECT_EQ(posted.count(notifications::RegisterScreenLoginWithEmailButtonPressed), 1);

    serverServices->devices().getOpenAccessToken();
    service.setupCountry();
    advance(2);
    ASSERT_TRUE(pumpUntil([&] {
        const json registrations = server().requests({"base", "POST", "^/devices/register$", "", since});
        return counting->updatesAnswered == 1 && !registrations.empty() && registrations.back().contains("answer");
    }));
    service.connectSocketForUserState();
    EXPECT_TRUE(waitForConnections({}));
    EXPECT_EQ(sentWith(adaToken, since, connectionsBefore), 1) << "only the start-up load goes with her token";
    EXPECT_EQ(userLoadsWith(adaToken, since), 1);
}

// At the start the server no longer takes the stored sign-in ("Token expired.": the user is kept), and the
// program's own country and time-zone update meets that refusal too: on its way, or after it, when it is not
// sent. The sign-in ends without a word of something the user asked for; a change the user asks for then is
// said not to be done. The update goes again by itself with the next sign-in, and nothing is said of it.
struct ExpiredCase {
    const char* name;
    bool updateOnItsWay;  // else it comes after the refusal
};

void PrintTo(const ExpiredCase& c, std::ostream* out) { *out << c.name; }

class ExpiredAtTheStart : public RefusalWire, public ::testing::WithParamInterface<ExpiredCase> {
protected:
    json updates() { return server().requests({"base", "PUT", "^/users/"}); }
    // Waits until what the main queue holds now has run.
    void drainMainQueue()
    {
        bool drained = false;
        mainQueue().async([&drained] { drained = true; });
        ASSERT_TRUE(pumpUntil([&drained] { return drained; }));
    }

    std::unique_ptr<CountingUserServer> counting;
};

TEST_P(ExpiredAtTheStart, theProgramsOwnUpdateUndoesNoActionAndGoesAgainWithTheNextSignIn)
{
    const ExpiredCase& c = GetParam();
    const QString adaId = QString::fromLatin1(fixture::adaId);
    storeSession(storedCopyOf(adaId, QString::fromLatin1(fixture::adaEmail), true), adaToken);
    const json expired = {{"status", 401}, {"body", unauthorized("Token expired.")}, {"times", 1}};
    json userLoad = expired;
    userLoad["match"] = {{"service", "base"}, {"path", "^/users/me$"}};
    if (c.updateOnItsWay) {
        // The update meets the refusal first; the start-up load's comes later.
        userLoad["delayMs"] = 3000;
        json update = expired;
        update["match"] = {{"service", "base"}, {"method", "PUT"}, {"path", "^/users/"}};
        server().addFault(update);
    }
    server().addFault(userLoad);
    counting = std::make_unique<CountingUserServer>(*productServer);
    AccountService& service = make(counting.get());
    service.loadVelmoraUserIfPresentOnAppStart();
    if (!c.updateOnItsWay) {
        ASSERT_TRUE(pumpUntil([&service] { return service.signInEnded(); }));
    }
    service.setupCountry();
    advance(2);
    ASSERT_TRUE(pumpUntil([&] { return counting->updatesAnswered == 1 && service.signInEnded(); }));
    EXPECT_EQ(updates().size(), c.updateOnItsWay ? 1u : 0u);
    EXPECT_FALSE(service.signInEndUndidAnAction()) << "the program's own update counted as the user's";

    // The user's own change, asked for now, is not sent with the refused token, and that is said.
    profile::ServerProfileRequests profileRequests(*serverServices, *productServer, *snapshot, mainQueue());
    std::optional<profile::RequestResult> nameChange;
    profileRequests.updateUserDetails({{"fullname", "Ada L"}}, [&](profile::RequestResult result) { nameChange = result; });
    ASSERT_TRUE(pumpUntil([&] { return nameChange.has_value(); }));
    EXPECT_FALSE(nameChange->success);
    EXPECT_TRUE(service.signInEndUndidAnAction());

    // The next sign-in: the update goes again with its token, once, and the server takes it.
    service.handleLoginResult(LoginResult::success({adaToken, storedCopyOf(adaId, QString::fromLatin1(fixture::adaEmail), true)}));
    ASSERT_TRUE(pumpUntil([&] { return counting->updatesAnswered == 2; }));
    const json sent = updates();
    ASSERT_EQ(sent.size(), c.updateOnItsWay ? 2u : 1u);
    EXPECT_EQ(sent.back().at("path"), std::string("/users/") + fixture::adaId);
    EXPECT_EQ(sent.back().at("body").at("json").value("country", ""), "DE");
    EXPECT_EQ(sent.back().at("answer").value("status", 0), 200) << sent.back().dump();
    EXPECT_FALSE(service.signInEnded());
    EXPECT_FALSE(service.signInEndUndidAnAction());
    EXPECT_TRUE(shell.notifications.isEmpty()) << shell.notifications.join(',').toStdString();

    // Taken: a later sign-in sends nothing more of it.
    drainMainQueue();
    service.handleLoginResult(LoginResult::success({adaToken, storedCopyOf(adaId, QString::fromLatin1(fixture::adaEmail), true)}));
    EXPECT_EQ(counting->updatesSent, 2);
}

const ExpiredCase expiredCases[] = {
    {"updateAfterTheRefusal", false},
    {"updateOnItsWay", true},
};

INSTANTIATE_TEST_SUITE_P(Cases, ExpiredAtTheStart, ::testing::ValuesIn(expiredCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora
