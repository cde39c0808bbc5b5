#pragma once
// The key shared with the server for request checksums: the keychain entry REQUEST_CHECKSUM_KEY when one
// is stored, else the setting of that name. Never logged, never sent.
#include "server/serversettings.h"

#include <QString>

#include <mutex>

namespace velmora {
class UserDefaults;
namespace platform {
class SecretStore;
}
}  // namespace velmora

namespace velmora::server {

class ChecksumKey {
public:
    // `secrets` may be null (the setting only). Both must outlive this object.
    ChecksumKey(const UserDefaults& defaults, platform::SecretStore* secrets);

    // Reads the keychain entry once; call on the main thread at start.
    void load();
    // Any thread.
    Checked<QString> value() const;

private:
    const UserDefaults& m_defaults;
    platform::SecretStore* m_secrets;
    mutable std::mutex m_mutex;
    QString m_fromKeychain;
};

}  // namespace velmora::server
