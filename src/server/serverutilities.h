#pragma once
// The side services the REST calls lean on: the caller's public IP address (echo service) and its
// country (IP geolocation), and whether the product server is local. Both look-ups run on the network
// thread and answer there, exactly once; nothing here blocks the caller.
#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>

namespace velmora {
class UserDefaults;
}

namespace velmora::server {

class NetworkThread;

class ServerUtilities {
public:
    // Both must outlive this object.
    ServerUtilities(NetworkThread& network, const UserDefaults& defaults);

    using AddressCompletion = std::function<void(std::optional<QString> address)>;
    using CountryCompletion = std::function<void(std::optional<QJsonObject> answer)>;

    // GET <PUBLIC_IP_SERVICE_URL>/?format=text. The answer with line breaks stripped at both ends when it is
    // then an IPv4 or IPv6 address; nothing for a failure, an answer above 1 KiB or anything else.
    void getPublicIPAddress(AddressCompletion done) const;

    // GET <GEOLOCATION_SERVICE_URL>/v1?api_key=<GEOLOCATION_API_KEY>; the answer when it is a JSON object,
    // whatever the status; nothing for a transport failure or anything else.
    void getCountry(CountryCompletion done) const;

    bool isLocalServer() const;

    // The echo answer's rule on its own.
    static std::optional<QString> publicAddressFromAnswer(const QByteArray& answer);

private:
    NetworkThread& m_network;
    const UserDefaults& m_defaults;
};

}  // namespace velmora::server
