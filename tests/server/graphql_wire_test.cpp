// The GraphQL client against the product-server double over the wire: documents, variables, the Bearer
// header, answers the double's raw hook feeds, and the cache policies.
#include "foundation/userdefaults.h"
#include "server/accesstokensource.h"
#include "server/graphqlclient.h"
#include "server/serversettings.h"
#include "server/teamoperations.h"
#include "redirectcases.h"
#include "server/redirectrule.h"
#include "support/logcapture.h"
#include "support/productserverdouble.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>

using namespace velmora;
using velmora::testsupport::JournalQuery;
using velmora::testsupport::ProductServerDouble;
namespace fixture = velmora::testsupport::fixture;

namespace velmora {
// GoogleTest finds this by argument-dependent lookup, so it has to be in the namespace of
// ResultSource. With it, a failed comparison prints a name and not raw bytes.
void PrintTo(ResultSource source, std::ostream* out)
{
    *out << (source == ResultSource::Cache ? "Cache" : source == ResultSource::Server ? "Server" : "SignInEnded");
}
}  // namespace velmora

namespace {

// The parts of a result that do not depend on the query type, copied out so that calls from
// different queries fit in one vector.
struct Call {
    bool succeeded;
    ResultSource source;
    QString error;
};

// One double serves the whole suite and is reset before each test, while the cache folder, the
// token and the client are new for each test because GoogleTest builds a new fixture object every
// time.
class GraphQLWire : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = std::make_unique<ProductServerDouble>(); }
    static void TearDownTestSuite() { server.reset(); }
    void SetUp() override
    {
        server->reset();
        tokens.set(QString::fromLatin1(fixture::adaJwt));
        client = makeClient();
    }
    // Builds a client on the fixture's folder and token source. Calling it again within a test
    // gives a second client on the same cache file, which is how a restart is imitated.
    std::unique_ptr<GraphQLClient> makeClient()
    {
        GraphQLClient::Services services;
        const QUrl url(QString::fromStdString(server->urls().graphql));
        // The address is captured by value, so the endpoint does not depend on this function's
        // locals.
        services.endpoint = [url](QString*) { return std::optional<QUrl>(url); };
        // A plain pointer: the token source must outlive the client, and a later tokens.set is
        // seen by clients that already exist.
        services.tokens = &tokens;
        services.cache = GraphQLCache::open(folder.path());
        return std::make_unique<GraphQLClient>(std::move(services));
    }
    // Runs the event loop until `count` handler calls arrived (or a generous limit passed).
    template <typename Query>
    std::vector<Call> fetch(const Query& query, CachePolicy policy, int count = 1)
    {
        // The handler writes into this local vector, so count has to cover all the calls the
        // policy will make. With a smaller count a late call would come after the function has
        // returned.
        std::vector<Call> calls;
        client->fetch(query, policy, [&calls](const auto& result) {
            calls.push_back({result.succeeded(), result.source, result.error});
        });
        QDeadlineTimer deadline(20'000);
        while (int(calls.size()) < count && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // One more pass after the expected number has arrived, so that a surplus call already
        // waiting shows up in the size of the result.
        QCoreApplication::processEvents();
        return calls;
    }
    // The answer's records read from the server, or nothing when the answer was refused.
    template <typename Query>
    std::optional<typename Query::Data> dataOf(const Query& query)
    {
        std::optional<typename Query::Data> data;
        // Kept apart from data, because a refused answer leaves data empty and waiting on data
        // alone would run into the deadline.
        bool answered = false;
        client->fetch(query, CachePolicy::ServerOnly, [&](const auto& result) {
            data = result.data;
            answered = true;
        });
        QDeadlineTimer deadline(20'000);
        while (!answered && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return data;
    }
    // With the default empty name the entries of all operations are returned.
    nlohmann::json graphqlRequests(const std::string& operationName = {})
    {
        JournalQuery query;
        query.service = "graphql";
        query.operationName = operationName;
        return server->requests(query);
    }

    // The inline keyword makes this the definition too, so no separate one is needed outside the
    // class.
    static inline std::unique_ptr<ProductServerDouble> server;
    QTemporaryDir folder;
    // Declared before the client, hence destroyed after it, as the client keeps a pointer to it.
    server::SettableAccessTokenSource tokens;
    std::unique_ptr<GraphQLClient> client;
};

const QString ada = QString::fromLatin1(fixture::adaId);
const QString alpha = QStringLiteral("65f1b0000000000000000001");

TEST_F(GraphQLWire, SendsEveryDocumentAsTheServerKnowsIt)
{
    EXPECT_TRUE(fetch(GetTeamsQuery(ada), CachePolicy::ServerOnly).at(0).succeeded);
    EXPECT_TRUE(fetch(TeamMembersByIdQuery(alpha), CachePolicy::ServerOnly).at(0).succeeded);
    EXPECT_TRUE(fetch(GetAllOtherTeamsToJoinQuery(ada), CachePolicy::ServerOnly).at(0).succeeded);
    EXPECT_TRUE(fetch(GetPendingRequestToQuery(ada, alpha, QStringLiteral("request")), CachePolicy::ServerOnly).at(0).succeeded);
    EXPECT_TRUE(fetch(GetAlreadyRequestedTeamsQuery(ada), CachePolicy::ServerOnly).at(0).succeeded);
    // Each fetch above waits for its answer, so the entries are in the order of the calls and
    // entries[1] is the team members query.
    const auto entries = graphqlRequests();
    ASSERT_EQ(entries.size(), 5u);
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry["graphql"]["operationName"].get<std::string>());
        EXPECT_TRUE(entry["graphql"]["documentMatches"].get<bool>());
        EXPECT_EQ(entry["method"], "POST");
    }
    // The order is compared through its own list because comparing JSON objects ignores the order
    // of their keys.
    EXPECT_EQ(entries[1]["graphql"]["variableOrder"], nlohmann::json({"teamID", "limit", "start", "orderByFieldName"}));
    // Variables that were not set are sent as null and not left out.
    EXPECT_EQ(entries[1]["graphql"]["variables"],
              nlohmann::json::parse(R"({"teamID":"65f1b0000000000000000001","limit":null,"start":null,"orderByFieldName":null})"));
}

// Returns the first header of that name, ignoring case as HTTP does, or nothing. The journal keeps
// the headers as pairs of name and value.
std::optional<std::string> header(const nlohmann::json& entry, const std::string& name)
{
    for (const auto& pair : entry["rawHeaders"])
        if (QString::fromStdString(pair[0].get<std::string>()).compare(QString::fromStdString(name), Qt::CaseInsensitive) == 0)
            return pair[1].get<std::string>();
    return std::nullopt;
}

// A query asked once nobody is signed in (a click as the sign-in ends) is not sent: the server's refusal
// would only put its own word beside the program's.
TEST_F(GraphQLWire, SendsTheBearerTokenAndNothingWithoutOne)
{
    EXPECT_TRUE(fetch(GetTeamsQuery(ada), CachePolicy::ServerOnly).at(0).succeeded);
    tokens.set(std::nullopt);
    const auto anonymous = fetch(GetTeamsQuery(ada), CachePolicy::ServerOnly);
    ASSERT_EQ(anonymous.size(), 1u);
    EXPECT_FALSE(anonymous[0].succeeded);
    EXPECT_EQ(anonymous[0].error, QStringLiteral("Your sign-in has ended. Please sign in again."));
    const auto entries = graphqlRequests();
    // Still one entry, so the second fetch failed inside the client and the server never saw it.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(header(entries[0], "Authorization"), "Bearer jwt-ada-0001");
    EXPECT_EQ(header(entries[0], "Content-Type"), "application/json");
    // GraphQL requests leave out the time-zone header that the REST helpers add.
    EXPECT_FALSE(header(entries[0], "RequesterTimeZone"));
}

TEST_F(GraphQLWire, AnErrorEchoingTheTokenLeavesItOutOfTheLogAndTheResult)
{
    // The {{authorization}} mark stands where the double echoes the header it received. The rows
    // put it at the end of a sentence, inside brackets and on a line of its own, since each needs
    // a different cut to remove the token.
    const struct {
        const char* name;
        nlohmann::json answer;
    } cases[] = {
        {"the header in the message", {{"errors", {{{"message", "Rejected: Authorization: {{authorization}}"}}}}}},
        {"the header mid-sentence", {{"errors", {{{"message", "Invalid header ({{authorization}}), try again"}}}}}},
        {"the header's lines echoed",
         {{"errors", {{{"message", "Bad request:\nauthorization: {{authorization}}\naccept: application/json"}}}}}},
    };
    // The token without its "Bearer " prefix, so the searches below find it whether or not the
    // prefix was removed.
    const std::string bare = fixture::adaJwt;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->reset();
        server->setGraphqlRaw({{"operationName", "GetTeams"}, {"json", c.answer}});
        // Started after the double is set up and stopped before the checks, so the text covers
        // this one fetch.
        testsupport::LogCapture log;
        const auto call = fetch(GetTeamsQuery(ada), CachePolicy::ServerOnly).at(0);
        const std::string text = log.stop();
        EXPECT_FALSE(call.succeeded);
        // The failure line has to be in the log first. If nothing had been logged, the missing
        // token would mean nothing.
        ASSERT_NE(text.find("GraphQL GetTeams failed: "), std::string::npos) << text;
        EXPECT_EQ(text.find(bare), std::string::npos) << text;
        EXPECT_FALSE(call.error.contains(QString::fromStdString(bare))) << call.error.toStdString();
    }
}

TEST_F(GraphQLWire, FollowsARedirectOnlyWithinTheOriginSoTheTokenGoesNowhereElse)
{
    const auto& urls = server->urls();
    for (const auto& c : velmora::testing::redirectCases(urls.base, urls.collect, "/graphql")) {
        SCOPED_TRACE(c.name());
        server->reset();
        // The fault applies once, so a redirect that is followed meets a normal answer on the
        // second request. That gives the minimum of two entries in the same-origin branch.
        server->addFault({{"match", {{"service", "graphql"}}}, {"times", 1}, {"status", c.status},
                          {"headers", {{"Location", c.location}}}});
        const auto call = fetch(GetTeamsQuery(ada), CachePolicy::ServerOnly).at(0);
        JournalQuery elsewhere;
        elsewhere.service = "collect";
        // No request may reach the other origin, whichever way the case is decided.
        EXPECT_EQ(server->requests(elsewhere).size(), 0u);
        if (c.sameOrigin) {
            EXPECT_GE(graphqlRequests().size(), 2u);
            continue;
        }
        EXPECT_FALSE(call.succeeded);
        EXPECT_EQ(call.error, server::kRedirectRefusedMessage);
        // The first request is the only one: a refused redirect is not retried.
        EXPECT_EQ(graphqlRequests().size(), 1u);
    }
}

TEST_F(GraphQLWire, ReadsLenientAnswersAndListsAndRefusesBrokenOnesThroughTheRawHook)
{
    // The answer mixes a null entry, numbers where text is expected and a privacy value outside
    // the known set. All of it must be tolerated.
    server->setGraphqlRaw({{"operationName", "GetTeams"},
                           {"json", nlohmann::json::parse(R"({"data":{"teams":[null,{"__typename":"Team","id":7,
                             "name":"A","noOfMembers":7,"privacy":"Public"}]}})")}});
    std::optional<GetTeamsQuery::Data> data;
    client->fetch(GetTeamsQuery(ada), CachePolicy::ServerOnly, [&](const auto& result) { data = result.data; });
    QDeadlineTimer deadline(20'000);
    // The loop waits for data and not for the call, so a refused answer would run to the deadline
    // and fail the assertion below.
    while (!data && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_TRUE(data);
    // A null entry keeps its place as an empty element, so the team stays at index 1.
    EXPECT_FALSE(data->records()->at(0));
    // The number 7 is read as the text "7".
    EXPECT_EQ(data->records()->at(1)->noOfMembers(), QStringLiteral("7"));
    // An unfamiliar privacy value becomes an unknown one and does not spoil the record.
    EXPECT_TRUE(data->records()->at(1)->privacy()->isUnknown());

    // In a list, a record without its id is left out and a wrong field is absent; the rest still shows.
    server->setGraphqlRaw({{"operationName", "GetTeams"},
                           {"json", nlohmann::json::parse(R"({"data":{"teams":[{"__typename":"Team","name":"No id"},
                             {"__typename":"Team","id":"t1","name":"A","usersCanInvite":"yes","bio":"kept"},
                             {"__typename":"Team","id":"t2","name":"B"}]}})")}});
    const auto teams = dataOf(GetTeamsQuery(ada));
    ASSERT_TRUE(teams);
    // Three records were sent and two remain. Unlike a null, a record without an id is removed and
    // the others move up, so t1 is at index 0.
    ASSERT_EQ(teams->records()->size(), 2u);
    EXPECT_EQ(teams->records()->at(0)->id(), QStringLiteral("t1"));
    EXPECT_EQ(teams->records()->at(0)->bio(), QStringLiteral("kept"));
    // "yes" is no boolean, so this one field is absent while the bio of the same record is kept.
    EXPECT_FALSE(teams->records()->at(0)->usersCanInvite());
    EXPECT_EQ(teams->records()->at(1)->id(), QStringLiteral("t2"));

    server->setGraphqlRaw({{"operationName", "TeamMembersByID"},
                           {"json", nlohmann::json::parse(R"({"data":{"team":{"__typename":"Team","id":"t","members":
                             [{"__typename":"Member","id":"m","user":{"__typename":"UsersPermissionsUser"}},
                             {"__typename":"Member","weekPoints":"5"}]}}})")}});
    const auto members = dataOf(TeamMembersByIdQuery(alpha));
    ASSERT_TRUE(members);
    // The same rule holds for a nested list: the member without an id is dropped.
    ASSERT_EQ(members->record()->members()->size(), 1u);
    EXPECT_EQ(members->record()->members()->at(0)->id(), QStringLiteral("m"));
    // The user inside the remaining member has no id either. A single optional object becomes
    // absent there, and the member itself stays.
    EXPECT_FALSE(members->record()->members()->at(0)->user());
    // A single record without its id still refuses the answer.
    server->setGraphqlRaw({{"operationName", "TeamMembersByID"},
                           {"json", nlohmann::json::parse(R"({"data":{"team":{"__typename":"Team","members":[]}}})")}});
    EXPECT_FALSE(fetch(TeamMembersByIdQuery(alpha), CachePolicy::ServerOnly).at(0).succeeded);
    // The body is not JSON and the status is 400. The status decides the error text, as the check
    // below shows, and not the failed parsing.
    server->setGraphqlRaw({{"json", "not json"}, {"status", 400}});
    const auto refused = fetch(GetTeamsQuery(ada), CachePolicy::CacheElseServer).at(0);
    EXPECT_FALSE(refused.succeeded);
    EXPECT_EQ(refused.error, QStringLiteral("Invalid response status code 400 received."));
    // The fetch used a policy that stores answers, so this shows that a refused one leaves no
    // record behind.
    EXPECT_FALSE(client->cache().record(GetTeamsQuery(ada).cacheKey()));
}

TEST_F(GraphQLWire, CachePoliciesCallTheHandlerAndAskTheServerAsTheyPromise)
{
    // calls lists the expected handler calls in order, as success and source, and requests is how
    // many requests the fetch itself may add.
    const struct {
        const char* name;
        CachePolicy policy;
        bool cached;
        bool serverFails;
        std::vector<std::pair<bool, ResultSource>> calls;
        int requests;
    } cases[] = {
        {"else-server, empty, answering", CachePolicy::CacheElseServer, false, false, {{true, ResultSource::Server}}, 1},
        {"else-server, empty, failing", CachePolicy::CacheElseServer, false, true, {{false, ResultSource::Server}}, 1},
        {"else-server, cached", CachePolicy::CacheElseServer, true, false, {{true, ResultSource::Cache}}, 0},
        {"and-server, empty, answering", CachePolicy::CacheAndServer, false, false, {{true, ResultSource::Server}}, 1},
        {"and-server, cached, answering", CachePolicy::CacheAndServer, true, false,
         {{true, ResultSource::Cache}, {true, ResultSource::Server}}, 1},
        {"and-server, cached, failing", CachePolicy::CacheAndServer, true, true,
         {{true, ResultSource::Cache}, {false, ResultSource::Server}}, 1},
        {"server-only, cached, answering", CachePolicy::ServerOnly, true, false, {{true, ResultSource::Server}}, 1},
        {"server-only, cached, failing", CachePolicy::ServerOnly, true, true, {{false, ResultSource::Server}}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->reset();
        // Resetting the double does not touch the client's cache, which would otherwise carry the
        // record of one row into the next.
        client->clearCache();
        if (c.cached) {
            ASSERT_TRUE(fetch(GetAllOtherTeamsToJoinQuery(ada), CachePolicy::ServerOnly).at(0).succeeded);
            ASSERT_TRUE(fetch(GetAllOtherTeamsToJoinQuery(ada), CachePolicy::CacheAndServer).at(0).succeeded);
        }
        // Counted after the cache has been filled, so the requests spent on filling it are not
        // charged to the policy under test.
        const long before = long(graphqlRequests().size());
        // Added after the filling for the same reason, and for one use, so that it hits the fetch
        // under test.
        if (c.serverFails)
            server->addFault({{"match", {{"service", "graphql"}}}, {"status", 500}, {"times", 1}});
        const auto calls = fetch(GetAllOtherTeamsToJoinQuery(ada), c.policy, int(c.calls.size()));
        // An assertion, because the loop below indexes both lists by the same position.
        ASSERT_EQ(calls.size(), c.calls.size());
        for (std::size_t i = 0; i < calls.size(); ++i) {
            EXPECT_EQ(calls[i].succeeded, c.calls[i].first) << i;
            EXPECT_EQ(calls[i].source, c.calls[i].second) << i;
        }
        EXPECT_EQ(long(graphqlRequests().size()) - before, c.requests);
        server->clearFaults();
    }
}

TEST_F(GraphQLWire, AFetchAfterAClearAlwaysReachesTheServer)
{
    ASSERT_TRUE(fetch(GetTeamsQuery(ada), CachePolicy::CacheElseServer).at(0).succeeded);
    // Ten rounds of clearing and fetching at once give a leftover record many chances to appear.
    // With the first fetch that makes 1 + 10 = 11 requests.
    for (int round = 0; round < 10; ++round) {
        client->clearCache();
        const auto call = fetch(GetTeamsQuery(ada), CachePolicy::CacheElseServer).at(0);
        EXPECT_EQ(call.source, ResultSource::Server);
    }
    EXPECT_EQ(graphqlRequests("GetTeams").size(), 11u);
    // The new client has nothing in memory, so the Cache source below proves that the last answer
    // was written to the file.
    client = makeClient();  // a new client on the same file
    EXPECT_EQ(fetch(GetTeamsQuery(ada), CachePolicy::CacheElseServer).at(0).source, ResultSource::Cache);
}

TEST_F(GraphQLWire, TheCacheHoldsOnlyTheAnswersOfTheSignInThatAskedForThem)
{
    const auto key = GetTeamsQuery(ada).cacheKey();
    // The sign-in ends (or another user signs in) while the answer is on its way: the call ends for its caller
    // as cancelled, and the answer is neither handed to a screen nor kept for whoever is signed in next.
    for (const QString next : {QString(), QStringLiteral("jwt-ben-0002")}) {
        SCOPED_TRACE(next.toStdString());
        // Cleared while nothing is under way, so the fetch below finds no record and has to ask
        // the server.
        client->clearCache();
        tokens.set(QString::fromLatin1(fixture::adaJwt));
        std::vector<Call> calls;
        // Called directly and not through the helper, which would wait for the answer before the
        // sign-in could change.
        client->fetch(GetTeamsQuery(ada), CachePolicy::CacheElseServer, [&calls](const auto& result) {
            calls.push_back({result.succeeded(), result.source, result.error});
        });
        // The sign-in changes before the event loop runs again, so the answer cannot have been
        // handled yet. An empty string stands for signed out.
        tokens.set(next.isEmpty() ? std::nullopt : std::optional(next));
        // A request sent after it comes back after it.
        ASSERT_EQ(fetch(GetTeamsQuery(ada), CachePolicy::ServerOnly).size(), 1u);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        ASSERT_EQ(calls.size(), 1u) << "the call did not end once for its caller";
        EXPECT_FALSE(calls[0].succeeded) << "an ended sign-in's answer was handed on";
        EXPECT_EQ(calls[0].source, ResultSource::SignInEnded);
        // The error is empty on purpose: the call was cancelled, and there is no failure to show
        // to a user.
        EXPECT_TRUE(calls[0].error.isEmpty()) << calls[0].error.toStdString();
        EXPECT_FALSE(client->cache().record(key)) << "an ended sign-in's answer was kept";
    }

    // Signed out, the answers kept for the last sign-in are not read.
    tokens.set(QString::fromLatin1(fixture::adaJwt));
    ASSERT_EQ(fetch(GetTeamsQuery(ada), CachePolicy::CacheElseServer).at(0).source, ResultSource::Server);
    // Confirms that a record exists before signing out. Without it the next check would pass on an
    // empty cache.
    ASSERT_TRUE(client->cache().record(key));
    tokens.set(std::nullopt);
    const auto signedOut = fetch(GetTeamsQuery(ada), CachePolicy::CacheAndServer);
    // CacheAndServer would call twice if it read the record. The one call here is the refusal for
    // the missing token, which carries Server as its source although nothing is sent.
    ASSERT_EQ(signedOut.size(), 1u);
    EXPECT_EQ(signedOut[0].source, ResultSource::Server);
    EXPECT_FALSE(signedOut[0].succeeded);
}

// A cached answer is handed over a moment after the fetch: a sign-in that ends (or gives way to another)
// in that moment ends the call for its caller, once, without the ended sign-in's data.
TEST_F(GraphQLWire, ACachedAnswerIsNotHandedOnAcrossAChangeOfSignIn)
{
    const struct {
        const char* name;
        CachePolicy policy;
        // Nothing means signed out; a value is the token of the next user.
        std::optional<QString> next;
    } cases[] = {
        {"else-server, signed out", CachePolicy::CacheElseServer, std::nullopt},
        {"else-server, ben signs in", CachePolicy::CacheElseServer, QStringLiteral("jwt-ben-0002")},
        {"and-server, signed out", CachePolicy::CacheAndServer, std::nullopt},
        {"and-server, ben signs in", CachePolicy::CacheAndServer, QStringLiteral("jwt-ben-0002")},
    };
    const auto key = GetTeamsQuery(ada).cacheKey();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set back to the first user in every round, because the round before left another token
        // or none.
        tokens.set(QString::fromLatin1(fixture::adaJwt));
        client->clearCache();
        // Fills the cache, so that the fetch under test has a cached answer to hand over.
        ASSERT_EQ(fetch(GetTeamsQuery(ada), CachePolicy::CacheElseServer).at(0).source, ResultSource::Server);
        ASSERT_TRUE(client->cache().record(key));

        std::vector<Call> calls;
        // The handler has not run when this returns; the cached answer waits for the event loop,
        // and the token changes in that gap.
        client->fetch(GetTeamsQuery(ada), c.policy, [&calls](const auto& result) {
            calls.push_back({result.succeeded(), result.source, result.error});
        });
        tokens.set(c.next);
        // A fetch made after it ends after it.
        ASSERT_EQ(fetch(GetTeamsQuery(ada), CachePolicy::ServerOnly).size(), 1u);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // One call is expected for both policies. CacheAndServer, which otherwise calls twice with
        // a cached record, must not go on to the server part.
        ASSERT_EQ(calls.size(), 1u) << "the call did not end once for its caller";
        EXPECT_FALSE(calls[0].succeeded) << "the ended sign-in's cached answer was handed on";
        EXPECT_EQ(calls[0].source, ResultSource::SignInEnded);
    }
}

TEST_F(GraphQLWire, AFailedAnswerLeavesTheCacheAsItWas)
{
    // The padding alone is 9 * 1024 * 1024 = 9437184 bytes. The JSON around it is valid, so the
    // size is the sole reason to refuse it.
    const std::string huge = R"({"data":{"teams":[],"pad":")" + std::string(9 * 1024 * 1024, 'x') + R"("}})";
    // The first row pairs errors with usable data and must still fail, and the last has a good
    // body under a 502. An empty error means that the wording is not compared, just that there is
    // one.
    const struct {
        const char* name;
        nlohmann::json fault;
        QString error;
    } cases[] = {
        {"errors with data", {{"body", R"({"errors":[{"message":"Partly"}],"data":{"teams":[]}})"}}, QStringLiteral("Partly")},
        {"not JSON", {{"body", "not json{"}}, QStringLiteral("The server's answer is not a GraphQL answer.")},
        {"too large", {{"body", huge}}, QStringLiteral("The server's answer is too large.")},
        {"deeply nested", {{"body", std::string(100000, '[') + std::string(100000, ']')}}, QString()},
        {"status 502", {{"status", 502}, {"body", R"({"data":{"teams":[]}})"}},
         QStringLiteral("Invalid response status code 502 received.")},
    };
    for (const bool cached : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (cached ? ", cached" : ", empty"));
            client->clearCache();
            if (cached) {
                ASSERT_TRUE(fetch(GetTeamsQuery(ada), CachePolicy::CacheElseServer).at(0).succeeded);
            }
            // Either the stored record or nothing, depending on the round. The comparison at the
            // end covers both.
            const auto before = client->cache().record(GetTeamsQuery(ada).cacheKey());
            nlohmann::json fault = c.fault;
            fault["match"] = {{"service", "graphql"}};
            fault["times"] = 1;
            server->addFault(fault);
            // With a record the cached answer comes first and the failure second, so two calls are
            // awaited; with an empty cache there is the failure alone.
            const auto calls = fetch(GetTeamsQuery(ada), CachePolicy::CacheAndServer, cached ? 2 : 1);
            ASSERT_EQ(calls.size(), cached ? 2u : 1u);
            EXPECT_FALSE(calls.back().succeeded);
            EXPECT_EQ(calls.back().source, ResultSource::Server);
            if (!c.error.isEmpty()) {
                EXPECT_EQ(calls.back().error, c.error);
            }
            EXPECT_FALSE(calls.back().error.isEmpty());
            // The failed answer must neither replace nor delete a stored record, nor create one
            // where there was none.
            EXPECT_EQ(client->cache().record(GetTeamsQuery(ada).cacheKey()), before);
            server->clearFaults();
        }
    }
}

TEST_F(GraphQLWire, AnUnusableCacheFileStillServesCachedAndServerWithinTheRun)
{
    GraphQLClient::Services services;
    const QUrl url(QString::fromStdString(server->urls().graphql));
    services.endpoint = [url](QString*) { return std::optional<QUrl>(url); };
    services.tokens = &tokens;
    // The folder does not exist, so no file can be created and the cache falls back to memory,
    // which the next assertion confirms.
    services.cache = GraphQLCache::open(folder.filePath(QStringLiteral("missing/folder")));
    ASSERT_TRUE(services.cache->isInMemory());
    client = std::make_unique<GraphQLClient>(std::move(services));
    // The cache is empty, so this makes one call and stores the answer in memory for the fetch
    // after it.
    ASSERT_TRUE(fetch(GetAlreadyRequestedTeamsQuery(ada), CachePolicy::CacheAndServer).at(0).succeeded);
    // Two calls now, first from memory and then from the server, so without a file the policy
    // behaves as usual for as long as the client lives.
    const auto calls = fetch(GetAlreadyRequestedTeamsQuery(ada), CachePolicy::CacheAndServer, 2);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].source, ResultSource::Cache);
    EXPECT_TRUE(calls[1].succeeded);
    EXPECT_EQ(calls[1].source, ResultSource::Server);
}

TEST_F(GraphQLWire, WithoutAConfiguredServerAFetchFailsAtOnceAndSendsNothing)
{
    QTemporaryDir settingsFolder;
    // Settings on a new file in an empty folder, so no server address is configured.
    UserDefaults noServer(settingsFolder.filePath(QStringLiteral("Velmora.conf")));
    GraphQLClient::Services services;
    // The endpoint is asked at the time of the fetch. It returns nothing and writes the reason
    // through the pointer, and that sentence ends up as the error of the result.
    services.endpoint = [&noServer](QString* error) {
        const auto url = server::ServerSettings(noServer).graphQLUrl();
        *error = url.error;
        return url.value;
    };
    services.tokens = &tokens;
    services.cache = GraphQLCache::open(folder.path());
    client = std::make_unique<GraphQLClient>(std::move(services));
    const auto call = fetch(GetTeamsQuery(ada), CachePolicy::CacheElseServer).at(0);
    EXPECT_FALSE(call.succeeded);
    EXPECT_EQ(call.error, QStringLiteral("This feature needs the Velmora server, which is not set up on this computer."));
    // The double is running and could have answered, so an empty journal shows that the client
    // stopped before sending.
    EXPECT_EQ(graphqlRequests().size(), 0u);
}

}  // namespace
