#pragma once
// The holder of the program's one GraphQL client, built on first use with the settings' endpoint, the
// access token of the secret store and the cache file of the product folder. Main thread only.
#include "foundation/notificationcenter.h"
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
    void setAccessTokenSource(server::AccessTokenSource* source) { m_tokenSource = source; }
    // While the result lives, every change of the user state posted on `center` (a sign-out, a sign-in, a
    // sign-in that ended) empties the response cache, also one left by an earlier run, so that it never
    // serves one user's answers to another. Made once at start-up.
    [[nodiscard]] ScopedObserver clearCacheOnUserStateChanges(NotificationCenter& center);
    GraphQLClient& graphQLClient();

private:
    server::AccessTokenSource* m_tokenSource = nullptr;
    std::unique_ptr<GraphQLClient> m_client;
};

}  // namespace velmora
