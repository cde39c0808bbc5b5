/*
 * Builds the client side of a teams test from the bottom up: a signed-in session, then the GraphQL
 * and REST helpers, then the backend over them, and last the harness. SetUp shows no screen; a
 * test passes the backend to the harness's make() for that. The helpers share the fixture's tokens
 * and its main queue, so replies need the main thread to run.
 */
#pragma once
// The teams screen against the product-server double, signed in as ada: the program's teams backend over
// a GraphQL client, REST client and picture loader of the test's own, and the screen's harness.
#include "teamstestsupport.h"

#include "../../server/wiresupport.h"
#include "foundation/executor.h"
#include "foundation/signedinstate.h"
#include "server/besttimeshelper.h"
#include "server/imageloader.h"
#include "teams/rankedmembersrequester.h"
#include "teams/serverteamsbackend.h"

namespace velmora::testing {

class TeamsWire : public server::testing::ServerWire {
protected:
    void SetUp() override
    {
        // Runs first because the steps below ask the server for its URLs and dereference client
        // and defaults.
        ServerWire::SetUp();
        namespace fixture = testsupport::fixture;
        tokens.set(QString::fromLatin1(fixture::adaJwt));
        signedIn.set(UserState::Authorized, QString::fromLatin1(fixture::adaId));
        GraphQLClient::Services services;
        const QUrl endpoint(QString::fromStdString(server().urls().graphql));
        // The URL is captured by value, since the local endpoint is gone once SetUp returns.
        services.endpoint = [endpoint](QString*) { return std::optional<QUrl>(endpoint); };
        services.tokens = &tokens;
        services.cache = GraphQLCache::open(dir.path());
        graphQL = std::make_unique<GraphQLClient>(std::move(services));
        requester = std::make_unique<RankedMembersRequester>(*client, tokens, mainQueue());
        bestTimes = std::make_unique<server::BestTimesHelper>(*client, tokens, signedIn);
        images = std::make_unique<server::ImageLoader>(network, mainQueue(), dir.filePath(QStringLiteral("images")));
        // The GraphQL client is looked up through the fixture at each call, while the helpers are
        // dereferenced here and so must already exist.
        backend = std::make_unique<ServerTeamsBackend>(ServerTeamsBackend::Services{
            [this]() -> GraphQLClient& { return *graphQL; }, [] { return nullptr; }, *defaults, *requester,
            *bestTimes, *images, [] { return true; }});
        // The harness writes this id to its own settings file, not to the defaults given to the
        // backend; it must match the id in signedIn.
        harness = std::make_unique<TeamsScreenHarness>(QString::fromLatin1(fixture::adaId));
    }
    void TearDown() override
    {
        ServerWire::TearDown();
        harness.reset();
    }

    // Declared in order of dependence: members are destroyed in reverse, so users go before what
    // they use.
    SettableSignedInState signedIn;
    std::unique_ptr<GraphQLClient> graphQL;
    std::unique_ptr<RankedMembersRequester> requester;
    std::unique_ptr<server::BestTimesHelper> bestTimes;
    std::unique_ptr<server::ImageLoader> images;
    std::unique_ptr<ServerTeamsBackend> backend;
    std::unique_ptr<TeamsScreenHarness> harness;
};

}  // namespace velmora::testing
