/*
 * Builds the server objects in the order they depend on each other and passes each the references
 * it needs. The network thread is held by reference, so it must outlive this object. Work begins
 * only in start(), which loads the checksum key and the stored device token before it starts the
 * reachability watch.
 */
#include "server/serverservices.h"

#include "server/checksumkey.h"
#include "server/networkmonitor.h"
#include "server/networkthread.h"
#include "server/opendevicemanager.h"
#include "server/reachabilitymanager.h"
#include "server/restclient.h"
#include "server/serverutilities.h"

namespace velmora::server {

ServerServices::ServerServices(ServerServicesSetup setup) : m_network(setup.network)
{
    m_utilities = std::make_unique<ServerUtilities>(setup.network, setup.defaults);
    m_reachability = std::make_unique<ReachabilityManager>(setup.network, setup.defaults, setup.clock,
                                                           std::move(setup.monitor), setup.home, setup.notifications);
    RestClientOptions options;
    // The raw pointer lasts as long as the client: members are destroyed in reverse order, so
    // m_rest goes before m_reachability.
    options.reachable = [reachability = m_reachability.get()] { return reachability->reachableFlag(); };
    m_rest = std::make_unique<RestClient>(setup.network, setup.defaults, setup.tokens, *m_utilities, options);
    m_checksumKey = std::make_unique<ChecksumKey>(setup.defaults, &setup.secrets);
    m_devices = std::make_unique<OpenDeviceManager>(*m_rest, setup.identity, setup.secrets, setup.defaults,
                                                    *m_checksumKey, setup.clock, setup.home);
}

// Defaulted here because unique_ptr needs the complete member types to delete them.
ServerServices::~ServerServices() = default;

void ServerServices::start()
{
    m_checksumKey->load();
    m_devices->loadStoredToken();
    m_reachability->start();
}

}  // namespace velmora::server
