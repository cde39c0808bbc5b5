#pragma once
// This computer's record on the product server. A registration (POST devices/register) answers a device
// access token, the time it was issued and the device id. The token is handed out while younger than
// 29 minutes (times NETWORK_TIMER_SCALE); the first call after every start registers again. One
// registration is in flight at a time; one that fails is tried again after the live channel's back-off
// (1, 2, 4 … 30 s) until one succeeds. The token goes to the keychain under OPEN_DEVICE_ID, the device id
// to the setting DEVICE_SERVER_ID.
#include "foundation/clock.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace velmora {
class Executor;
class UserDefaults;
namespace platform {
class DeviceIdentity;
class SecretStore;
}  // namespace platform
}  // namespace velmora

namespace velmora::server {

class ChecksumKey;
class RestClient;

inline const QString kOpenDeviceIdKey = QStringLiteral("OPEN_DEVICE_ID");
inline const QString kDeviceServerIdKey = QStringLiteral("DEVICE_SERVER_ID");

// The registration answer: all three fields required with their JSON types; `token` and `id` non-empty,
// without white space or control characters; `date` a finite number (seconds since 1970).
struct OpenDeviceJSONResponseObject {
    QString token;
    double date = 0;
    QString id;
    static std::optional<OpenDeviceJSONResponseObject> decode(const QByteArray& body);
};

class OpenDeviceManager {
public:
    // Everything must outlive the manager. Keychain writes and the `home` work run on `home` (the main queue).
    OpenDeviceManager(const RestClient& client, const platform::DeviceIdentity& identity,
                      platform::SecretStore& secrets, UserDefaults& defaults, const ChecksumKey& checksumKey,
                      Clock& clock, Executor& home);
    ~OpenDeviceManager();
    OpenDeviceManager(const OpenDeviceManager&) = delete;
    OpenDeviceManager& operator=(const OpenDeviceManager&) = delete;

    // The token while it is fresh; otherwise "" after starting a registration (unless one is in flight).
    // Any thread; never waits.
    QString getOpenDeviceAccessToken();
    // Starts one registration unless one is in flight; returns at once.
    void getOpenAccessToken();
    // Called on `home` after every successful registration (the live channel opens once a device id
    // exists). Set before the first registration.
    void setRegisteredHandler(std::function<void()> handler);

    // The last registration answer of this run; nothing before the first.
    std::optional<OpenDeviceJSONResponseObject> tokenData() const;
    // tokenData's id, else DEVICE_SERVER_ID; nothing with neither.
    std::optional<QString> deviceId() const;
    // The token last stored in the keychain (for the password-reset requests); read at start by
    // loadStoredToken(), which must run on the main thread.
    std::optional<QString> storedDeviceToken() const;
    void loadStoredToken();
    bool isRegistering() const;

    struct State;

private:
    std::shared_ptr<State> m_state;
};

}  // namespace velmora::server
