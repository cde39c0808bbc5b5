#pragma once
// The holder of the program's one GraphQL client, built on first use with the settings' endpoint, the
// access token of the secret store and the cache file of the product folder. Main thread only.
#include "server/accesstokensource.h"
#include "server/graphqlclient.h"

#include <functional>
#include <memory>

namespace velmora {

class Network {
public:
    static Network& shared();

    // Where the client takes its access token (the account service's); set once at start-up, before the
    // first fetch, and kept alive for the process; it is also told of the server's refusals of the token.
    // Without one, requests go without "Authorization".
    void setAccessTokenSource(const server::AccessTokenSource* source) { m_tokenSource = source; }
    GraphQLClient& graphQLClient();

private:
    const server::AccessTokenSource* m_tokenSource = nullptr;
    std::unique_ptr<GraphQLClient> m_client;
};

}  // namespace velmora
