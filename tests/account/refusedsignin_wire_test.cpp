// A sign-in the server stops taking while the program runs, found out by whichever request meets it first:
// the account service ends it once, through one rule, and no channel sends the refused token again.
#include "accountwire.h"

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

enum class FirstToMeetIt { rest, purchase, graphql, graphql401, socket };

struct RefusalCase {
    const char* name;
    FirstToMeetIt first;
    int userLoads;  // users/me with the refused token: the check an ambiguous refusal needs
    bool undoesAnAction;  // what was refused was a change the user asked for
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
    QStringList failures;
    switch (c.first) {
    case FirstToMeetIt::rest:
        productServer->updateUserDetails({{"fullname", "Ada"}}, [&failures](QString text) { failures << text; });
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
        server::serverUrl(server::ServerSettings(*defaults), QStringLiteral("users/me")), false,
        {{"Authorization", "Bearer " + adaToken.toUtf8()}}, std::nullopt,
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
    {"restAnswers401", FirstToMeetIt::rest, 0, true},
    {"purchaseAnswers401", FirstToMeetIt::purchase, 0, true},
    {"graphQLAnswersForbidden", FirstToMeetIt::graphql, 1, false},
    {"graphQLAnswers401", FirstToMeetIt::graphql401, 0, false},
    {"socketAnswersUnauthorized", FirstToMeetIt::socket, 1, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, RefusedSignIn, ::testing::ValuesIn(refusalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A "Forbidden" may be a refused token or a blocked user: one users/me with the token tells, and its answer
// decides; a refusal that keeps the user still ends the sign-in, and no connection is made with its token.
struct QuestionCase {
    const char* name;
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
    const long since = lastSeq();
    if (!c.userAnswer.is_null()) {
        json fault = c.userAnswer;
        fault["match"] = {{"service", "base"}, {"path", "^/users/me$"}};
        server().addFault(fault);
    }
    server().addFault({{"match", {{"service", "graphql"}, {"operationName", "GetTeams"}}},
                       {"body", {{"errors", json::array({{{"message", "Forbidden"}}})}}},
                       {"times", 1}});

    auto graphql = graphQLClient();
    graphql->fetch(GetTeamsQuery(QString::fromLatin1(fixture::adaId)), CachePolicy::ServerOnly, [](const auto&) {});
    // The one user load, answered (a "user still taken" leaves the state as it was).
    ASSERT_TRUE(pumpUntil([&] {
        const json loads = server().requests({"base", "GET", "^/users/me$", "", since});
        return !loads.empty() && loads.back().contains("answer");
    }));
    ASSERT_TRUE(pumpUntil([&] { return service.signInEnded() == c.signInEnded && bool(service.activeUser()) == c.userKept; }))
        << "ended: " << service.signInEnded() << ", user kept: " << bool(service.activeUser());

    // Whatever asks for the channel now. A sign-in still on replaces its connection with a new one.
    const std::size_t connectionsMade = server().socketClients().size();
    service.connectSocketForUserState();
    if (!c.signInEnded)
        ASSERT_TRUE(pumpUntil([&] { return server().socketClients().size() > connectionsMade; }));
    const QStringList expected = c.signInEnded ? QStringList() : QStringList{QStringLiteral("user jwt-ada-0001")};
    EXPECT_TRUE(waitForConnections(expected)) << openConnections().join(',').toStdString();
    EXPECT_FALSE(pumpUntil([&] { return openConnections() != expected; }, 1.0)) << openConnections().join(',').toStdString();
    EXPECT_EQ(userLoadsWith(adaToken, since), 1);
}

const QuestionCase questionCases[] = {
    {"userStillTaken", nullptr, true, false},
    {"http401SigningOut", {{"status", 401}, {"body", unauthorized("Invalid token.")}}, false, true},
    {"http401KeepingTheUser", {{"status", 401}, {"body", unauthorized("Session limit reached.")}}, true, true},
    {"refusalInTheBodyKeepingTheUser", {{"status", 200}, {"body", unauthorized("Session limit reached.")}}, true, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, QuestionedSignIn, ::testing::ValuesIn(questionCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora
