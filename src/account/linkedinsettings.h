#pragma once
// The LinkedIn sign-in's configuration: the two LinkedIn hosts, the client id, the redirect page on the
// product's administration web site, and two secrets (the client secret and the substitution pairs of the
// social password), which a keychain entry of the same name supplies before the settings file does. Nothing
// is built in: a missing or malformed value switches LinkedIn sign-in off with one sentence, and the log names
// the setting, never its value.
#include "server/serversettings.h"

#include <QString>
#include <QUrl>

#include <mutex>

namespace velmora {
class UserDefaults;
}

namespace velmora::platform {
class SecretStore;
}

namespace velmora {

namespace linkedinkeys {
inline const QString kAuthBaseUrl = QStringLiteral("LINKEDIN_AUTH_BASE_URL");
inline const QString kApiBaseUrl = QStringLiteral("LINKEDIN_API_BASE_URL");
inline const QString kClientId = QStringLiteral("LINKEDIN_CLIENT_ID");
inline const QString kClientSecret = QStringLiteral("LINKEDIN_CLIENT_SECRET");
inline const QString kAdminWebBaseUrl = QStringLiteral("ADMIN_WEB_BASE_URL");
inline const QString kSocialPasswordSubstitutions = QStringLiteral("SOCIAL_PASSWORD_SUBSTITUTIONS");
}  // namespace linkedinkeys

struct LinkedInConfig {
    QUrl authorizationUrl;  // <auth base>/uas/oauth2/authorization
    QUrl tokenUrl;          // <auth base>/uas/oauth2/accessToken
    QUrl apiBaseUrl;        // without a trailing slash
    QUrl redirectUri;       // <admin web base>/oauth-redirect.html
    QString clientId;
    QString clientSecret;
    QString substitutions;
};

class LinkedInSettings {
public:
    // `secrets` may be null (the settings file only). Both must outlive this object.
    LinkedInSettings(const UserDefaults& defaults, platform::SecretStore* secrets);

    // Reads the two keychain entries; call on the main thread at start.
    void load();
    // The whole configuration, or "LinkedIn sign-in is not configured.".
    server::Checked<LinkedInConfig> config() const;

private:
    QString secret(const QString& key) const;

    const UserDefaults& m_defaults;
    platform::SecretStore* m_secrets;
    mutable std::mutex m_mutex;
    QString m_clientSecret;
    QString m_substitutions;
};

}  // namespace velmora
