#include "server/checksumkey.h"

#include "foundation/log.h"
#include "platform/secretstore.h"

namespace velmora::server {

ChecksumKey::ChecksumKey(const UserDefaults& defaults, platform::SecretStore* secrets)
    : m_defaults(defaults), m_secrets(secrets)
{
}

void ChecksumKey::load()
{
    if (!m_secrets)
        return;
    m_secrets->read(settingkeys::kRequestChecksumKey, [this](std::optional<QByteArray> secret, QString error) {
        if (!error.isEmpty()) {
            LOG_WARNING(QStringLiteral("The request checksum key could not be read from the keychain: ") + error);
            return;
        }
        std::lock_guard lock(m_mutex);
        m_fromKeychain = secret ? QString::fromUtf8(*secret) : QString();
    });
}

Checked<QString> ChecksumKey::value() const
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_fromKeychain.isEmpty())
            return Checked<QString>::ok(m_fromKeychain);
    }
    return ServerSettings(m_defaults).requestChecksumKeySetting();
}

}  // namespace velmora::server
