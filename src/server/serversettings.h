#pragma once
// The product server's endpoints and keys, read from the standard user defaults at every use, and the rules
// an address must pass before anything is sent to it: https anywhere; plain http only to a loopback host
// (127.0.0.0/8, ::1, localhost); the server's base address is an origin without path, query or credentials.
// Nothing is built in: an empty setting turns the feature off, and the call that needed it fails at once; the
// log gets one sentence naming the setting (once per run), the user a plain one (serverNotSetUpMessage()).
#include "platform/webaddress.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace velmora {
class UserDefaults;
}

namespace velmora::server {

namespace settingkeys {
inline const QString kServerBaseUrl = QStringLiteral("SERVER_BASE_URL");
// Empty: the server's base address followed by "/graphql".
inline const QString kGraphQLUrl = QStringLiteral("GRAPHQL_URL");
// Asked as "<url>/?format=text"; answers the caller's public IP address as text.
inline const QString kPublicIpServiceUrl = QStringLiteral("PUBLIC_IP_SERVICE_URL");
// Asked as "<url>/v1?api_key=<key>".
inline const QString kGeolocationServiceUrl = QStringLiteral("GEOLOCATION_SERVICE_URL");
inline const QString kGeolocationApiKey = QStringLiteral("GEOLOCATION_API_KEY");
// Asked with HEAD "<url>/"; empty: the server's base address.
inline const QString kReachabilityProbeUrl = QStringLiteral("REACHABILITY_PROBE_URL");
// Also the name of the keychain entry, which wins over the settings file.
inline const QString kRequestChecksumKey = QStringLiteral("REQUEST_CHECKSUM_KEY");
// A positive number that multiplies every period of the client's server timers (default 1).
inline const QString kNetworkTimerScale = QStringLiteral("NETWORK_TIMER_SCALE");
}  // namespace settingkeys

// "No product server is configured (SERVER_BASE_URL).": for the log and the docs, never for the user.
QString noServerConfiguredMessage();
// What the user reads when a feature cannot reach the product server because the settings give none (or
// one that cannot be used): "This feature needs the Velmora server, which is not set up on this computer."
QString serverNotSetUpMessage();
// Logs `settingSentence` (the one naming the setting) once per run and gives serverNotSetUpMessage().
QString serverNotSetUpFor(const QString& settingSentence);

// A value that passed its checks, or the one sentence that says why it cannot be used.
template <class T>
struct Checked {
    std::optional<T> value;
    QString error;

    static Checked ok(T v) { return Checked{std::move(v), {}}; }
    static Checked failure(QString sentence) { return Checked{std::nullopt, std::move(sentence)}; }
    explicit operator bool() const { return value.has_value(); }
    const T& operator*() const { return *value; }
    const T* operator->() const { return &*value; }
};

// The address rules on their own. `originOnly` also refuses a path other than "/", a query or a fragment.
// `settingKey` names the setting in the sentence.
Checked<QUrl> checkServiceUrl(const QString& text, const QString& settingKey, bool originOnly);

// True for "localhost", a loopback address or an IPv4 address in 192.168.0.0/16, by the parsed host only.
bool isLocalHost(const QUrl& url);
// True for "localhost" and loopback addresses: where plain http is allowed.
using platform::isLoopbackHost;

// Logs an error sentence at error level the first time it is seen in this run; later calls stay silent.
void logSettingErrorOnce(const QString& sentence);
// Tests only: forget the sentences logged so far.
void resetLoggedSettingErrors();

class ServerSettings {
public:
    // The defaults must outlive this object.
    explicit ServerSettings(const UserDefaults& defaults);
    // The program's standard user defaults.
    ServerSettings();

    // SERVER_BASE_URL as an origin ("https://host[:port]"), without a trailing slash.
    Checked<QUrl> baseUrl() const;
    // True when the base address is on this machine or on the local network (decides "X-Forwarded-For").
    bool isLocalServer() const;
    // GRAPHQL_URL, else the base address followed by "/graphql".
    Checked<QUrl> graphQLUrl() const;
    Checked<QUrl> publicIpServiceUrl() const;
    Checked<QUrl> geolocationServiceUrl() const;
    Checked<QString> geolocationApiKey() const;
    // REACHABILITY_PROBE_URL, else the base address.
    Checked<QUrl> reachabilityProbeUrl() const;
    // REQUEST_CHECKSUM_KEY of the settings file (a keychain entry of the same name wins; see ChecksumKey).
    Checked<QString> requestChecksumKeySetting() const;
    // NETWORK_TIMER_SCALE when it is a positive finite number, else 1.
    double networkTimerScale() const;

private:
    Checked<QUrl> optionalUrl(const QString& key, const QString& missingSentence) const;

    const UserDefaults& m_defaults;
};

}  // namespace velmora::server
