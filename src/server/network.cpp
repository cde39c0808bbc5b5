#include "server/network.h"

#include "foundation/paths.h"
#include "server/graphqlendpoint.h"

namespace velmora {

Network& Network::shared()
{
    static Network network;
    return network;
}

void Network::setAccessTokenSource(std::function<QString()> accessToken) { m_accessToken = std::move(accessToken); }

GraphQLClient& Network::graphQLClient()
{
    if (!m_client) {
        GraphQLClient::Services services;
        services.endpoint = [](QString* error) { return graphQLEndpoint(error); };
        services.accessToken = [this] { return m_accessToken ? m_accessToken() : QString(); };
        services.cache = GraphQLCache::open(paths::productDir());
        m_client = std::make_unique<GraphQLClient>(std::move(services));
    }
    return *m_client;
}

}  // namespace velmora
