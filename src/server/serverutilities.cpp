/*
 * Asks two configured services for the public address and the location data of this computer.
 * Settings are read first and copied into a task for the network thread, which either reports a
 * missing setting or starts the transfer. A failure is logged and reaches the completion as an
 * empty optional. The address answer must pass a strict text check, while the location answer only
 * has to be a JSON object and is handed on whole.
 */
#include "server/serverutilities.h"

#include "foundation/log.h"
#include "foundation/redact.h"
#include "server/networkthread.h"
#include "server/private/transfer.h"
#include "server/serversettings.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUrlQuery>

namespace velmora::server {

namespace {
// The longest textual IPv6 address has 45 characters, so this leaves ample room and still cuts off
// an answer that is a whole page.
constexpr qint64 kMaxEchoAnswerBytes = 1024;
constexpr int kLookupTimeoutMs = 60'000;

// The cache is bypassed because an answer stored earlier may belong to another network. The
// timeout aborts a transfer on which no bytes move for that long; it does not limit the total
// time.
QNetworkRequest plainRequest(const QUrl& url)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(kLookupTimeoutMs);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    return request;
}
}  // namespace

ServerUtilities::ServerUtilities(NetworkThread& network, const UserDefaults& defaults)
    : m_network(network), m_defaults(defaults)
{
}

bool ServerUtilities::isLocalServer() const { return ServerSettings(m_defaults).isLocalServer(); }

std::optional<QString> ServerUtilities::publicAddressFromAnswer(const QByteArray& answer)
{
    if (answer.size() > kMaxEchoAnswerBytes)
        return std::nullopt;
    QString text = QString::fromUtf8(answer);
    static const QRegularExpression lineBreaks(QStringLiteral("^[\\r\\n]+|[\\r\\n]+$"));
    text.remove(lineBreaks);
    // Refuses what QHostAddress alone would accept, such as the scope in "fe80::1%eth0". A line
    // break inside the text fails here too, since only those at the ends were removed.
    static const QRegularExpression addressCharacters(QStringLiteral("^[0-9A-Fa-f:.]+$"));
    if (!addressCharacters.match(text).hasMatch())
        return std::nullopt;
    QHostAddress address;
    if (!address.setAddress(text))
        return std::nullopt;
    if (address.protocol() == QAbstractSocket::IPv4Protocol && text.count(QLatin1Char('.')) != 3)
        return std::nullopt;
    return text;
}

void ServerUtilities::getPublicIPAddress(AddressCompletion done) const
{
    const auto service = ServerSettings(m_defaults).publicIpServiceUrl();
    // This local keeps the object itself out of the lambda, so the task may run after the object
    // is gone; the network thread must still exist.
    NetworkThread& network = m_network;
    network.async([&network, service, done = std::move(done)]() mutable {
        if (!service) {
            logSettingErrorOnce(service.error);
            done(std::nullopt);
            return;
        }
        QUrl url = *service;
        url.setPath(url.path() + QStringLiteral("/"));
        url.setQuery(QStringLiteral("format=text"));
        detail::TransferRequest request{plainRequest(url), "GET", std::nullopt, kMaxEchoAnswerBytes};
        detail::startTransfer(network.accessManager(), std::move(request),
                              [done = std::move(done)](detail::TransferResult result) {
                                  if (result.failure) {
                                      LOG_ERROR(QStringLiteral("Public IP look-up failed - ") +
                                                result.failure->description);
                                      done(std::nullopt);
                                      return;
                                  }
                                  done(publicAddressFromAnswer(result.body));
                              });
    });
}

void ServerUtilities::getCountry(CountryCompletion done) const
{
    const ServerSettings settings(m_defaults);
    const auto service = settings.geolocationServiceUrl();
    const auto key = settings.geolocationApiKey();
    NetworkThread& network = m_network;
    network.async([&network, service, key, done = std::move(done)]() mutable {
        if (!service || !key) {
            // One sentence is logged per call: with both settings missing, the key is not
            // mentioned until the service address is usable.
            logSettingErrorOnce(!service ? service.error : key.error);
            done(std::nullopt);
            return;
        }
        QUrl url = *service;
        url.setPath(url.path() + QStringLiteral("/v1"));
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("api_key"), *key);
        url.setQuery(query);
        detail::TransferRequest request{plainRequest(url), "GET", std::nullopt};
        detail::startTransfer(network.accessManager(), std::move(request),
                              [done = std::move(done)](detail::TransferResult result) {
                                  if (result.failure) {
                                      // The request address carries the API key, so the failure
                                      // text is redacted before it reaches the log.
                                      LOG_ERROR(QStringLiteral("GetCountry code server call failed - ") +
                                                redact::redactedText(result.failure->description));
                                      done(std::nullopt);
                                      return;
                                  }
                                  const QJsonDocument document = QJsonDocument::fromJson(result.body);
                                  // Unparsable bytes give a null document, so they end here
                                  // together with arrays; an empty object passes.
                                  if (!document.isObject()) {
                                      LOG_ERROR("GetCountry: the answer is no JSON object");
                                      done(std::nullopt);
                                      return;
                                  }
                                  done(document.object());
                              });
    });
}

}  // namespace velmora::server
