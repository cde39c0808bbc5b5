#include "server/network.h"

#include "foundation/constants.h"
#include "foundation/paths.h"

namespace velmora {

Network& Network::shared()
{
    static Network network;
    return network;
}

ScopedObserver Network::clearCacheOnUserStateChanges(NotificationCenter& center)
{
    // Delivered on the poster's thread, the main thread, before any screen asks again.
    return ScopedObserver(center, center.addObserver(notifications::UserStateDidChange, nullptr, nullptr,
                                                     [this](const auto&) { graphQLClient().clearCache(); }));
}

GraphQLClient& Network::graphQLClient()
{
    if (!m_client) {
        GraphQLClient::Services services;
        services.endpoint = &GraphQLClient::settingsEndpoint;
        services.tokens = m_tokenSource;
        services.cache = GraphQLCache::open(paths::productDir());
        m_client = std::make_unique<GraphQLClient>(std::move(services));
    }
    return *m_client;
}

}  // namespace velmora
