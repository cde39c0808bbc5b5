// An answer asked for one sign-in never reaches another: a call (REST or GraphQL) whose sign-in ends or
// changes while the server is slow ends there for its caller, once, as cancelled; its answer (data or error),
// when it comes, is dropped whole.
#include "accountwire.h"

#include "support/logcapture.h"
#include "server/graphqlclient.h"
#include "server/reachabilitymanager.h"
#include "server/restclient.h"
#include "server/teamoperations.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <utility>

namespace velmora {
namespace {

using namespace velmora::testing;
using nlohmann::json;

const QString benId = QStringLiteral("65f1a0000000000000000002");
const QString benToken = QStringLiteral("jwt-ben-0002");
const QString dropped = QStringLiteral("it is dropped");
// How long the double holds the answer back: far longer than the change of sign-in takes.
const int heldMs = 8000;

enum class Channel { rest, graphql };
enum class Change { signOut, anotherSignIn, signInEnded };

struct LateCase {
    const char* name;
    Channel channel;
    Change change;
    json answer;  // the double's answer in place of its own; null: its own, computed when the delay is over
};

void PrintTo(const LateCase& c, std::ostream* out) { *out << c.name; }

class SignInChanges : public AccountWire {
protected:
    std::unique_ptr<GraphQLClient> graphQLClient()
    {
        GraphQLClient::Services services;
        const QUrl url(QString::fromStdString(server().urls().graphql));
        services.endpoint = [url](QString*) { return std::optional<QUrl>(url); };
        services.tokens = snapshot.get();
        return std::make_unique<GraphQLClient>(std::move(services));
    }

    void change(Change what, AccountService& service)
    {
        switch (what) {
        case Change::signOut:
            service.clearLocalUser();
            break;
        case Change::anotherSignIn:
            service.handleLoginResult(
                LoginResult::success({benToken, storedCopyOf(benId, QStringLiteral("ben@example.test"), true)}));
            break;
        case Change::signInEnded:
            // The server stops taking the token; the next request with it ends the sign-in.
            server().userHook(fixture::adaId, "revoke-token");
            productServer->updateUserDetails({{"fullname", "Ada"}}, [](bool, QString) {});
            ASSERT_TRUE(pumpUntil([&service] { return service.signInEnded(); }));
            break;
        }
    }
};

class LateAnswer : public SignInChanges, public ::testing::WithParamInterface<LateCase> {};

// The request as the double's journal has it from its arrival on (a GraphQL entry is named once answered).
testsupport::JournalQuery journalQueryOf(Channel channel, long since)
{
    if (channel == Channel::rest)
        return {"base", "POST", "^/orders-list$", "", since};
    return {"graphql", "POST", "", "", since};
}

long lastSeq(ProductServerDouble& server)
{
    const json all = server.requests({});
    return all.empty() ? 0 : all.back()["seq"].get<long>();
}

TEST_P(LateAnswer, endsTheCallAtTheChangeAndIsDroppedWholeWhenItComes)
{
    const LateCase& c = GetParam();
    storeSession(storedCopyOf(QString::fromLatin1(fixture::adaId), QString::fromLatin1(fixture::adaEmail), true), adaToken);
    AccountService& service = make();
    service.loadVelmoraUserIfPresentOnAppStart();
    ASSERT_TRUE(waitForConnections({QStringLiteral("user jwt-ada-0001")}));

    const testsupport::JournalQuery query = journalQueryOf(c.channel, lastSeq(server()));
    json fault = c.answer.is_null() ? json::object() : c.answer;
    fault["match"] = c.channel == Channel::rest ? json{{"service", "base"}, {"path", query.path}}
                                                : json{{"service", "graphql"}, {"operationName", "GetTeams"}};
    fault["delayMs"] = heldMs;
    fault["times"] = 1;
    server().addFault(fault);

    testsupport::LogCapture log;
    auto graphql = graphQLClient();
    std::atomic<int> answered = 0;
    std::atomic<int> cancelledCalls = 0;
    QString answeredWith;
    const auto graphQLKey = GetTeamsQuery(QString::fromLatin1(fixture::adaId)).cacheKey();
    if (c.channel == Channel::rest) {
        // As the store asks for the Recent purchases.
        serverServices->rest().executeHTTPCall(
            server::serverUrl(server::ServerSettings(*defaults), QStringLiteral("orders-list")), server::Origin::background, true,
            {{"Authorization", "Bearer " + adaToken.toUtf8()}}, QVariantMap{{"source", "app"}},
            [&](std::optional<QByteArray>, std::optional<server::RestError> error) {
                if (error && error->isCancelled())
                    ++cancelledCalls;
                ++answered;
            });
    } else {
        graphql->fetch(GetTeamsQuery(QString::fromLatin1(fixture::adaId)), CachePolicy::CacheElseServer,
                       [&](const auto& result) {
                           answeredWith = result.error;
                           if (result.cancelled())
                               ++cancelledCalls;
                           ++answered;
                       });
    }
    ASSERT_TRUE(pumpUntil([&] { return !server().requests(query).empty(); }));
    ASSERT_EQ(answered.load(), 0) << "the change came after the answer";
    change(c.change, service);
    // Whatever waited on the call stops waiting at the change, while the double still holds the answer back.
    ASSERT_TRUE(pumpUntil([&] { return answered.load() == 1; }, heldMs / 1000.0 + 20)) << "the call never ended";
    EXPECT_TRUE(server().requests(query).at(0).value("pending", false)) << "the call ended only when its answer came";
    EXPECT_EQ(cancelledCalls.load(), 1);

    // The late answer went out; a request sent after it on the same channel comes back after it.
    server().waitForRequests(query, 1, std::chrono::milliseconds(heldMs) + std::chrono::seconds(30));
    std::atomic<bool> after = false;
    if (c.channel == Channel::rest)
        serverServices->rest().executeHTTPCall(server::serverUrl(server::ServerSettings(*defaults), QStringLiteral("users/me")),
                                               server::Origin::background, false, {}, std::nullopt,
                                               [&after](std::optional<QByteArray>, std::optional<server::RestError>) { after = true; });
    else
        graphql->fetch(GetTeamsQuery(benId), CachePolicy::ServerOnly, [&after](const auto&) { after = true; });
    ASSERT_TRUE(pumpUntil([&after] { return after.load(); }));
    pumpFor(0.05);

    EXPECT_EQ(answered.load(), 1) << "answered again, with: " << answeredWith.toStdString();
    EXPECT_FALSE(graphql->cache().record(graphQLKey)) << "cached for the next sign-in";
    EXPECT_NE(log.stop().find(dropped.toStdString()), std::string::npos) << "the answer did not come back";
}

json refusal(int status, const char* message)
{
    return {{"status", status}, {"body", {{"statusCode", 401}, {"error", "Unauthorized"}, {"message", message}}}};
}

const LateCase lateCases[] = {
    {"restAfterSignOut", Channel::rest, Change::signOut, nullptr},
    {"restAfterAnotherSignIn", Channel::rest, Change::anotherSignIn, nullptr},
    {"restRefusedAfterTheSignInEnded", Channel::rest, Change::signInEnded, nullptr},
    {"graphQLAfterSignOut", Channel::graphql, Change::signOut, nullptr},
    {"graphQLAfterAnotherSignIn", Channel::graphql, Change::anotherSignIn, nullptr},
    {"graphQLForbiddenAfterTheSignInEnded", Channel::graphql, Change::signInEnded, nullptr},
    {"graphQL401AfterTheSignInEnded", Channel::graphql, Change::signInEnded, refusal(401, "Invalid token.")},
};

INSTANTIATE_TEST_SUITE_P(Cases, LateAnswer, ::testing::ValuesIn(lateCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A call that waits before it is sent and whose sign-in changes meanwhile ends there for its caller, and is never
// sent: the server would carry it out with the ended sign-in's token, after the next user may have signed in.
// A JSON request waits for the public address first (the double is a local server); a multipart request for
// the network thread.
enum class Waiting { purchaseForTheAddress, pictureForTheNetworkThread };

struct WaitingCase {
    const char* name;
    Waiting waiting;
    Change change;
};

void PrintTo(const WaitingCase& c, std::ostream* out) { *out << c.name; }

class WaitingCall : public SignInChanges, public ::testing::WithParamInterface<WaitingCase> {};

TEST_P(WaitingCall, endsAtTheChangeAndIsNeverSent)
{
    const WaitingCase& c = GetParam();
    storeSession(storedCopyOf(QString::fromLatin1(fixture::adaId), QString::fromLatin1(fixture::adaEmail), true), adaToken);
    AccountService& service = make();
    service.loadVelmoraUserIfPresentOnAppStart();
    ASSERT_TRUE(waitForConnections({QStringLiteral("user jwt-ada-0001")}));
    ASSERT_TRUE(serverServices->reachability().reachableFlag());

    const long since = lastSeq(server());
    const server::HeaderList bearer{{"Authorization", "Bearer " + adaToken.toUtf8()}};
    std::atomic<int> answered = 0;
    std::atomic<int> cancelledCalls = 0;
    // The network thread is let go however the test ends: the fixture stops it.
    std::promise<void> release;
    bool released = false;
    const auto letGo = [&] {
        if (!std::exchange(released, true))
            release.set_value();
    };
    const std::unique_ptr<void, std::function<void(void*)>> letGoAtTheEnd(&release, [&](void*) { letGo(); });
    const char* path = nullptr;
    if (c.waiting == Waiting::purchaseForTheAddress) {
        path = "^/purchase-product$";
        server().addFault({{"match", {{"service", "echo"}}}, {"delayMs", 3000}, {"times", 1}});
        // As the store buys a product.
        serverServices->rest().executeHTTPCall(
            server::serverUrl(server::ServerSettings(*defaults), QStringLiteral("purchase-product")),
            server::Origin::userAction, true, bearer,
            QVariantMap{{"user", QString::fromLatin1(fixture::adaId)}, {"product", "65f1e0000000000000000001"}},
            [&](std::optional<QByteArray>, std::optional<server::RestError> error) {
                if (error && error->isCancelled())
                    ++cancelledCalls;
                ++answered;
            },
            server::Delivery::Once);
        ASSERT_TRUE(pumpUntil([&] { return !server().requests({"echo", "", "", "", since}).empty(); }));
    } else {
        path = "^/users/update-profile-image/";
        network.async([held = release.get_future().share()] { held.wait(); });
        // As the profile sends a new picture.
        serverServices->rest().executeMultiplartDataRequest(
            server::serverUrl(server::ServerSettings(*defaults), QStringLiteral("users/update-profile-image"),
                              {QString::fromLatin1(fixture::adaId)}),
            server::Origin::userAction, {}, server::MultipartFile{QStringLiteral("profile_img"), QByteArray("png")},
            bearer, [&](bool, QByteArray, QString failure) {
                if (failure.isEmpty())
                    ++cancelledCalls;
                ++answered;
            });
    }
    ASSERT_EQ(answered.load(), 0);
    change(c.change, service);
    if (c.waiting == Waiting::purchaseForTheAddress) {
        const json lookUp = server().requests({"echo", "", "", "", since}).at(0);
        ASSERT_FALSE(lookUp.contains("answer")) << "the address came before the change";
    } else {
        letGo();
    }
    ASSERT_TRUE(pumpUntil([&] { return answered.load() == 1; })) << "the call did not end with its sign-in";
    EXPECT_EQ(cancelledCalls.load(), 1);

    // Once the wait is over, and a request sent after it has been answered, nothing of the call reached the
    // server.
    ASSERT_TRUE(pumpUntil([&] {
        const json lookUps = server().requests({"echo", "", "", "", since});
        return lookUps.empty() || lookUps.at(0).contains("answer");
    }));
    std::atomic<bool> after = false;
    serverServices->rest().executeHTTPCall(
        server::serverUrl(server::ServerSettings(*defaults), QStringLiteral("users/me")), server::Origin::background,
        false, {}, std::nullopt, [&after](std::optional<QByteArray>, std::optional<server::RestError>) { after = true; });
    ASSERT_TRUE(pumpUntil([&after] { return after.load(); }));
    pumpFor(0.05);
    EXPECT_TRUE(server().requests({"base", "", path, "", since}).empty()) << "the ended call was sent";
    EXPECT_EQ(answered.load(), 1);
}

const WaitingCase waitingCases[] = {
    {"purchaseAfterSignOut", Waiting::purchaseForTheAddress, Change::signOut},
    {"purchaseAfterAnotherSignIn", Waiting::purchaseForTheAddress, Change::anotherSignIn},
    {"purchaseAfterTheSignInEnded", Waiting::purchaseForTheAddress, Change::signInEnded},
    {"pictureAfterSignOut", Waiting::pictureForTheNetworkThread, Change::signOut},
    {"pictureAfterAnotherSignIn", Waiting::pictureForTheNetworkThread, Change::anotherSignIn},
};

INSTANTIATE_TEST_SUITE_P(Cases, WaitingCall, ::testing::ValuesIn(waitingCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora
