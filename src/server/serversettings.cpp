/*
 * Reads settings afresh at every call and gives back either a usable value or the sentence that
 * says why there is none. Configured addresses pass through checkServiceUrl(), which also brings
 * them into one form. The getters log nothing themselves; a caller hands the sentence to
 * logSettingErrorOnce(), whose set of seen sentences is shared by the whole process under one
 * mutex.
 */
#include "server/serversettings.h"

#include "foundation/log.h"
#include "foundation/userdefaults.h"
#include "platform/webaddress.h"

#include <QHostAddress>
#include <QSet>

#include <cmath>
#include <mutex>

namespace velmora::server {

namespace {

// Guards the set in loggedSentences(). That function does not lock, so its callers must hold this
// first.
std::mutex loggedMutex;
QSet<QString>& loggedSentences()
{
    static QSet<QString> sentences;
    return sentences;
}

// Parses a literal address and asks no DNS, so a host name gives nothing here.
std::optional<QHostAddress> hostAddress(const QUrl& url)
{
    QHostAddress address;
    if (!address.setAddress(url.host()))
        return std::nullopt;
    return address;
}

}  // namespace

QString noServerConfiguredMessage() { return QStringLiteral("No product server is configured (SERVER_BASE_URL)."); }

QString serverNotSetUpMessage()
{
    return QStringLiteral("This feature needs the Velmora server, which is not set up on this computer.");
}

QString serverNotSetUpFor(const QString& settingSentence)
{
    logSettingErrorOnce(settingSentence);
    return serverNotSetUpMessage();
}

bool isLocalHost(const QUrl& url)
{
    if (isLoopbackHost(url))
        return true;
    const auto address = hostAddress(url);
    return address && address->protocol() == QAbstractSocket::IPv4Protocol &&
           address->isInSubnet(QHostAddress(QStringLiteral("192.168.0.0")), 16);
}

Checked<QUrl> checkServiceUrl(const QString& text, const QString& settingKey, bool originOnly)
{
    // Strict parsing leaves a malformed address invalid, where the default tolerant mode would
    // repair it, for example by encoding a space.
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (const auto refused = platform::refusedWebAddress(url, settingKey))
        return Checked<QUrl>::failure(*refused);
    const auto notUsable = [&settingKey](const QString& why) {
        return Checked<QUrl>::failure(platform::unusableAddressSentence(settingKey, why));
    };
    if (originOnly && (url.hasQuery() || url.hasFragment() || (!url.path().isEmpty() && url.path() != QLatin1String("/"))))
        return notUsable(QStringLiteral("it must not have a path or a query"));
    if (url.hasFragment())
        return notUsable(QStringLiteral("it must not have a fragment"));
    QUrl clean = url;
    clean.setScheme(url.scheme().toLower());
    if (originOnly || clean.path() == QLatin1String("/"))
        clean.setPath(QString());
    else if (clean.path().endsWith(QLatin1Char('/')))
        clean.setPath(clean.path().chopped(1));
    return Checked<QUrl>::ok(clean);
}

void logSettingErrorOnce(const QString& sentence)
{
    {
        // The look-up and the insert share one lock, so two threads with the same sentence log it
        // once. The block ends before the logging, which therefore never runs with the mutex held.
        std::lock_guard lock(loggedMutex);
        if (loggedSentences().contains(sentence))
            return;
        loggedSentences().insert(sentence);
    }
    LOG_ERROR(sentence);
}

void resetLoggedSettingErrors()
{
    std::lock_guard lock(loggedMutex);
    loggedSentences().clear();
}

ServerSettings::ServerSettings(const UserDefaults& defaults) : m_defaults(defaults) {}

ServerSettings::ServerSettings() : ServerSettings(UserDefaults::standard()) {}

Checked<QUrl> ServerSettings::baseUrl() const
{
    // Trimmed before the empty test, so a setting of spaces counts as not configured rather than
    // as a malformed address.
    const QString text = m_defaults.string(settingkeys::kServerBaseUrl).trimmed();
    if (text.isEmpty())
        return Checked<QUrl>::failure(noServerConfiguredMessage());
    return checkServiceUrl(text, settingkeys::kServerBaseUrl, true);
}

bool ServerSettings::isLocalServer() const
{
    const auto base = baseUrl();
    // A missing or refused base address counts as not local.
    return base && isLocalHost(*base);
}

Checked<QUrl> ServerSettings::graphQLUrl() const
{
    const QString text = m_defaults.string(settingkeys::kGraphQLUrl).trimmed();
    // A GraphQL address that is set but refused returns its own error; only an empty setting falls
    // back to the base address.
    if (!text.isEmpty())
        return checkServiceUrl(text, settingkeys::kGraphQLUrl, false);
    auto base = baseUrl();
    if (!base)
        return base;
    QUrl url = *base;
    url.setPath(QStringLiteral("/graphql"));
    return Checked<QUrl>::ok(url);
}

Checked<QUrl> ServerSettings::optionalUrl(const QString& key, const QString& missingSentence) const
{
    const QString text = m_defaults.string(key).trimmed();
    if (text.isEmpty())
        return Checked<QUrl>::failure(missingSentence);
    return checkServiceUrl(text, key, false);
}

Checked<QUrl> ServerSettings::publicIpServiceUrl() const
{
    return optionalUrl(settingkeys::kPublicIpServiceUrl,
                       QStringLiteral("No public-IP service is configured (PUBLIC_IP_SERVICE_URL)."));
}

Checked<QUrl> ServerSettings::geolocationServiceUrl() const
{
    return optionalUrl(settingkeys::kGeolocationServiceUrl,
                       QStringLiteral("No geolocation service is configured (GEOLOCATION_SERVICE_URL)."));
}

Checked<QString> ServerSettings::geolocationApiKey() const
{
    const QString key = m_defaults.string(settingkeys::kGeolocationApiKey).trimmed();
    if (key.isEmpty())
        return Checked<QString>::failure(QStringLiteral("No geolocation key is configured (GEOLOCATION_API_KEY)."));
    return Checked<QString>::ok(key);
}

Checked<QUrl> ServerSettings::reachabilityProbeUrl() const
{
    const QString text = m_defaults.string(settingkeys::kReachabilityProbeUrl).trimmed();
    if (text.isEmpty())
        return baseUrl();
    return checkServiceUrl(text, settingkeys::kReachabilityProbeUrl, false);
}

Checked<QString> ServerSettings::requestChecksumKeySetting() const
{
    // Taken exactly as stored, unlike the address settings: surrounding spaces remain part of the
    // key.
    const QString key = m_defaults.string(settingkeys::kRequestChecksumKey);
    if (key.isEmpty())
        return Checked<QString>::failure(
            QStringLiteral("No request checksum key is configured (REQUEST_CHECKSUM_KEY)."));
    return Checked<QString>::ok(key);
}

double ServerSettings::networkTimerScale() const
{
    bool ok = false;
    const double scale = m_defaults.value(settingkeys::kNetworkTimerScale).toString().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(scale) || scale <= 0.0)
        return 1.0;
    return scale;
}

}  // namespace velmora::server
