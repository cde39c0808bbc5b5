#include "server/network.h"

#include "foundation/paths.h"

namespace velmora {

Network& Network::shared()
{
    static Network network;
    return network;
}

GraphQLClient& Network::graphQLClient()
{
    if (!m_client) {
        GraphQLClient::Services services;
        services.endpoint = &GraphQLClient::settingsEndpoint;
        services.accessToken = [this] {
            return m_tokenSource ? m_tokenSource->accessToken().value_or(QString()) : QString();
        };
        services.refusals = m_tokenSource;
        services.cache = GraphQLCache::open(paths::productDir());
        m_client = std::make_unique<GraphQLClient>(std::move(services));
    }
    return *m_client;
}

}  // namespace velmora
