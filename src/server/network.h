#pragma once
// The holder of the program's one GraphQL client, built on first use with the settings' endpoint, the
// access token of the secret store and the cache file of the product folder. Main thread only.
#include "server/graphqlclient.h"

#include <functional>
#include <memory>

namespace velmora {

class Network {
public:
    static Network& shared();

    // Where the client takes its access token; set once at start-up, before the first fetch.
    void setAccessTokenSource(std::function<QString()> accessToken);
    GraphQLClient& graphQLClient();

private:
    std::function<QString()> m_accessToken;
    std::unique_ptr<GraphQLClient> m_client;
};

}  // namespace velmora
