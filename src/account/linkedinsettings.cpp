#include "account/linkedinsettings.h"

#include "account/socialloginproviderbase.h"
#include "foundation/log.h"
#include "foundation/userdefaults.h"
#include "platform/secretstore.h"

#include <QRegularExpression>

namespace velmora {

namespace {
bool matches(const QString& text, const char* pattern)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(QLatin1String(pattern))).match(text).hasMatch();
}

QUrl withPath(QUrl base, const QString& path)
{
    QString joined = base.path();
    while (joined.endsWith(QLatin1Char('/')))
        joined.chop(1);
    base.setPath(joined + path);
    return base;
}
}  // namespace

LinkedInSettings::LinkedInSettings(const UserDefaults& defaults, platform::SecretStore* secrets)
    : m_defaults(defaults), m_secrets(secrets)
{
}

void LinkedInSettings::load()
{
    if (!m_secrets)
        return;
    for (const QString& key : {linkedinkeys::kClientSecret, linkedinkeys::kSocialPasswordSubstitutions}) {
        m_secrets->read(key, [this, key](std::optional<QByteArray> secret, QString error) {
            if (!error.isEmpty()) {
                LOG_WARNING(QStringLiteral("LinkedIn: the keychain entry ") + key + QStringLiteral(" could not be read: ") + error);
                return;
            }
            std::lock_guard lock(m_mutex);
            (key == linkedinkeys::kClientSecret ? m_clientSecret : m_substitutions) =
                secret ? QString::fromUtf8(*secret) : QString();
        });
    }
}

QString LinkedInSettings::secret(const QString& key) const
{
    {
        std::lock_guard lock(m_mutex);
        const QString& kept = key == linkedinkeys::kClientSecret ? m_clientSecret : m_substitutions;
        if (!kept.isEmpty())
            return kept;
    }
    return m_defaults.string(key);
}

server::Checked<LinkedInConfig> LinkedInSettings::config() const
{
    const auto off = [](const QString& key) {
        server::logSettingErrorOnce(QStringLiteral("LinkedIn sign-in is off: ") + key + QStringLiteral(" is missing or malformed."));
        return server::Checked<LinkedInConfig>::failure(kLinkedInNotConfiguredMessage);
    };
    LinkedInConfig config;
    QUrl urls[3];
    const QString urlKeys[3] = {linkedinkeys::kAuthBaseUrl, linkedinkeys::kApiBaseUrl, linkedinkeys::kAdminWebBaseUrl};
    for (int i = 0; i < 3; ++i) {
        const auto url = server::checkServiceUrl(m_defaults.string(urlKeys[i]), urlKeys[i], false);
        if (!url || url->hasQuery() || url->hasFragment())
            return off(urlKeys[i]);
        urls[i] = *url;
    }
    config.authorizationUrl = withPath(urls[0], QStringLiteral("/uas/oauth2/authorization"));
    config.tokenUrl = withPath(urls[0], QStringLiteral("/uas/oauth2/accessToken"));
    config.apiBaseUrl = withPath(urls[1], QString());
    config.redirectUri = withPath(urls[2], QStringLiteral("/oauth-redirect.html"));
    config.clientId = m_defaults.string(linkedinkeys::kClientId);
    if (!matches(config.clientId, "[a-z0-9]{14}"))
        return off(linkedinkeys::kClientId);
    config.clientSecret = secret(linkedinkeys::kClientSecret);
    if (!matches(config.clientSecret, "[A-Za-z0-9]{16}"))
        return off(linkedinkeys::kClientSecret);
    config.substitutions = secret(linkedinkeys::kSocialPasswordSubstitutions);
    if (!SocialLoginProviderBase::isUsableSubstitution(config.substitutions))
        return off(linkedinkeys::kSocialPasswordSubstitutions);
    return server::Checked<LinkedInConfig>::ok(config);
}

}  // namespace velmora
