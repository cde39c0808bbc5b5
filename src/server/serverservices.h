#pragma once
// The server access of the program, built once at start: the network thread, the REST client, the
// reachability flag, the checksum key and the device registration. The layers above take what they need.
#include <memory>

namespace velmora {
class Clock;
class Executor;
class NotificationCenter;
class UserDefaults;
namespace platform {
class DeviceIdentity;
class SecretStore;
}  // namespace platform
}  // namespace velmora

namespace velmora::server {

class AccessTokenSource;
class ChecksumKey;
class NetworkMonitor;
class NetworkThread;
class OpenDeviceManager;
class ReachabilityManager;
class RestClient;
class ServerUtilities;

struct ServerServicesSetup {
    NetworkThread& network;
    UserDefaults& defaults;
    platform::SecretStore& secrets;
    const platform::DeviceIdentity& identity;
    AccessTokenSource& tokens;
    Clock& clock;
    Executor& home;  // the main queue
    NotificationCenter& notifications;
    std::unique_ptr<NetworkMonitor> monitor;  // may be null
};

class ServerServices {
public:
    explicit ServerServices(ServerServicesSetup setup);
    ~ServerServices();
    ServerServices(const ServerServices&) = delete;
    ServerServices& operator=(const ServerServices&) = delete;

    // On the main thread: reads the keychain entries and starts watching reachability.
    void start();

    NetworkThread& network() const { return m_network; }
    ServerUtilities& utilities() const { return *m_utilities; }
    RestClient& rest() const { return *m_rest; }
    ReachabilityManager& reachability() const { return *m_reachability; }
    ChecksumKey& checksumKey() const { return *m_checksumKey; }
    OpenDeviceManager& devices() const { return *m_devices; }

private:
    NetworkThread& m_network;
    std::unique_ptr<ServerUtilities> m_utilities;
    std::unique_ptr<ReachabilityManager> m_reachability;
    std::unique_ptr<RestClient> m_rest;
    std::unique_ptr<ChecksumKey> m_checksumKey;
    std::unique_ptr<OpenDeviceManager> m_devices;
};

}  // namespace velmora::server
