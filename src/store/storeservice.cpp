#include "store/storeservice.h"

#include "account/sessionkeys.h"
#include "foundation/log.h"
#include "foundation/redact.h"
#include "foundation/signedinstate.h"
#include "foundation/userdefaults.h"
#include "server/accesstokensource.h"
#include "server/restclient.h"
#include "server/serversettings.h"

#include <QNetworkReply>

namespace velmora::store {

using server::HeaderList;
using server::RestError;

namespace {

std::optional<QString> nonEmpty(std::optional<QString> value)
{
    if (value && value->isEmpty())
        return std::nullopt;
    return value;
}

HeaderList bearer(const QString& token) { return {{"Authorization", "Bearer " + token.toUtf8()}}; }

// A list answer: true `success` gives the list; a refusal hands the answer over with its message; anything
// else is a failure with the fixed text.
template <class Answer>
void judgeList(const QByteArray& body, const QString& fixedText, const StoreCompletion<Answer>& completion)
{
    auto read = Answer::decode(body);
    if (!read || !read.record->success) {
        if (!read)
            LOG_ERROR(QStringLiteral("Store answer refused: ") + read.error);
        completion(std::nullopt, false, fixedText);
        return;
    }
    if (*read.record->success) {
        completion(std::move(read.record), true, std::nullopt);
        return;
    }
    const auto message = nonEmpty(read.record->message);
    completion(std::move(read.record), false, message.value_or(fixedText));
}

// A purchase is sent when the connection is refused or the host is unknown; every other transport failure
// may have reached the server.
bool mayHaveReachedServer(const RestError& error)
{
    if (error.kind != RestError::Kind::Transport)
        return false;
    return error.code != QNetworkReply::ConnectionRefusedError && error.code != QNetworkReply::HostNotFoundError;
}

}  // namespace

StoreService::StoreService(const server::RestClient& client, const server::AccessTokenSource& tokens,
                           const SignedInState& signedIn, std::function<bool()> reachable)
    : m_client(client), m_tokens(tokens), m_signedIn(signedIn), m_reachable(std::move(reachable))
{
}

bool StoreService::isConfigured() const { return server::ServerSettings(m_client.defaults()).baseUrl().value.has_value(); }

void StoreService::loadAllProducts(StoreCompletion<StoreProducts> completion) const
{
    if (!isConfigured()) {
        completion(std::nullopt, false, server::noServerConfiguredMessage());
        return;
    }
    if (!m_reachable()) {
        LOG_ERROR("internet is not available");
        completion(std::nullopt, false, storetext::kOffline);
        return;
    }
    const auto token = nonEmpty(m_tokens.accessToken());
    if (!token) {
        completion(std::nullopt, false,
                   QStringLiteral("Failed. No user details are present in cache so not loading products from server."));
        return;
    }
    const auto enterprise = nonEmpty(m_signedIn.enterpriseId());
    if (!enterprise) {
        completion(std::nullopt, false,
                   QStringLiteral("Failed. No Enterprise details are present in cache so not loading products from server."));
        return;
    }
    // The country goes as stored, encoded as one segment; the enterprise must be a plain server id.
    const auto country = nonEmpty(m_client.defaults().optionalString(sessionkeys::countryCode));
    auto url = server::serverUrl(server::ServerSettings(m_client.defaults()), QStringLiteral("/get-products-country"),
                                 {*enterprise});
    if (url) {
        QUrl withCountry = *url;
        withCountry.setPath(url->path(QUrl::FullyEncoded) + QLatin1Char('/')
                                + QString::fromLatin1(QUrl::toPercentEncoding(country.value_or(QStringLiteral("All")))),
                            QUrl::StrictMode);
        url = server::Checked<QUrl>::ok(withCountry);
    }
    m_client.executeHTTPCall(url, false, bearer(*token), std::nullopt,
                             [completion = std::move(completion)](std::optional<QByteArray> body,
                                                                  std::optional<RestError> error) {
                                 if (error) {
                                     completion(std::nullopt, false, error->description);
                                     return;
                                 }
                                 judgeList(body.value_or(QByteArray()), storetext::kProductsFailed, completion);
                             });
}

void StoreService::loadAllRecentOrders(StoreCompletion<RecentOrders> completion) const
{
    if (!isConfigured()) {
        completion(std::nullopt, false, server::noServerConfiguredMessage());
        return;
    }
    if (!m_reachable()) {
        LOG_ERROR("internet is not available");
        completion(std::nullopt, false, storetext::kOffline);
        return;
    }
    const auto token = nonEmpty(m_tokens.accessToken());
    if (!token) {
        completion(std::nullopt, false,
                   QStringLiteral("Failed. No user details are present in cache so not loading recent orders from server."));
        return;
    }
    const auto enterprise = nonEmpty(m_signedIn.enterpriseId());
    if (!enterprise) {
        completion(std::nullopt, false,
                   QStringLiteral("Failed. No Enterprise details are present in cache so not loading recent orders from server."));
        return;
    }
    const QVariantMap body{{QStringLiteral("source"), QStringLiteral("app")}, {QStringLiteral("enterpriseID"), *enterprise}};
    m_client.executeHTTPCall(server::serverUrl(server::ServerSettings(m_client.defaults()), QStringLiteral("/orders-list")),
                             true, bearer(*token), body,
                             [completion = std::move(completion)](std::optional<QByteArray> answer,
                                                                  std::optional<RestError> error) {
                                 if (error) {
                                     completion(std::nullopt, false, error->description);
                                     return;
                                 }
                                 judgeList(answer.value_or(QByteArray()), storetext::kOrdersFailed, completion);
                             });
}

void StoreService::loadWallet(StoreCompletion<Wallet> completion) const
{
    if (!isConfigured()) {
        completion(std::nullopt, false, server::noServerConfiguredMessage());
        return;
    }
    if (!m_reachable()) {
        LOG_ERROR("internet is not available");
        completion(std::nullopt, false, storetext::kOffline);
        return;
    }
    const auto token = nonEmpty(m_tokens.accessToken());
    if (!token) {
        completion(std::nullopt, false, QStringLiteral("Failed. No user details are present in cache."));
        return;
    }
    const auto enterprise = nonEmpty(m_signedIn.enterpriseId());
    if (!enterprise) {
        completion(std::nullopt, false, QStringLiteral("Failed. No Enterprise details are present in cache."));
        return;
    }
    const auto user = nonEmpty(m_signedIn.loggedInUserId());
    if (!user) {
        completion(std::nullopt, false, QStringLiteral("Failed. No logged in user found."));
        return;
    }
    const QVariantMap body{{QStringLiteral("user"), *user}, {QStringLiteral("enterprise"), *enterprise}};
    m_client.executeHTTPCall(
        server::serverUrl(server::ServerSettings(m_client.defaults()), QStringLiteral("/get-user-wallet")), true,
        bearer(*token), body,
        [completion = std::move(completion)](std::optional<QByteArray> answer, std::optional<RestError> error) {
            if (error) {
                completion(std::nullopt, false, error->description);
                return;
            }
            const QByteArray bytes = answer.value_or(QByteArray());
            LOG_ERROR(QStringLiteral("wallet ...") + redact::redactedText(QString::fromUtf8(bytes)));
            auto read = Wallet::decode(bytes);
            if (!read || (!read.record->availablePoints && !read.record->spentPoints)) {
                completion(std::nullopt, false, storetext::kWalletFailed);
                return;
            }
            completion(std::move(read.record), true, std::nullopt);
        });
}

void StoreService::buyProduct(const QString& productID, StoreCompletion<StoreOrder> completion) const
{
    if (!isConfigured()) {
        completion(std::nullopt, false, server::noServerConfiguredMessage());
        return;
    }
    const auto token = nonEmpty(m_tokens.accessToken());
    if (!token) {
        completion(std::nullopt, false, QStringLiteral("Failed. No user details are present in cache."));
        return;
    }
    const auto user = nonEmpty(m_signedIn.loggedInUserId());
    if (!user) {
        LOG_ERROR("No response received, Product purchase failed...");
        completion(std::nullopt, false, QStringLiteral("Failed. No logged in user found."));
        return;
    }
    if (productID.isEmpty()) {
        completion(std::nullopt, false, storetext::kPurchaseFailed);
        return;
    }
    const QVariantMap body{{QStringLiteral("user"), *user}, {QStringLiteral("product"), productID}};
    m_client.executeHTTPCallOnce(
        server::serverUrl(server::ServerSettings(m_client.defaults()), QStringLiteral("/purchase-product")),
        bearer(*token), body,
        [completion = std::move(completion)](std::optional<QByteArray> answer, std::optional<RestError> error) {
            if (error) {
                completion(std::nullopt, false,
                           mayHaveReachedServer(*error) ? storetext::kPurchaseUnconfirmed : error->description);
                return;
            }
            const QByteArray bytes = answer.value_or(QByteArray());
            LOG_ERROR(QStringLiteral("Purchase product response is ...") + redact::redactedText(QString::fromUtf8(bytes)));
            auto read = StoreOrder::decode(bytes);
            if (!read) {
                LOG_ERROR("Product purchase failed...");
                completion(std::nullopt, false, storetext::kPurchaseFailed);
                return;
            }
            const StoreOrder& order = *read.record;
            if (order.success == true || (!order.success && order.order)) {
                completion(std::move(read.record), true, std::nullopt);
                return;
            }
            const auto message = nonEmpty(order.message);
            LOG_DEBUG(QStringLiteral("Product purchase failed...")
                      + (order.success ? QStringLiteral("false") : QStringLiteral("nil")) + QStringLiteral(" and message: ")
                      + message.value_or(QStringLiteral("nil")));
            if (order.success == false) {
                completion(std::nullopt, false,
                           message ? storetext::kPurchaseRefused + QLatin1Char(' ') + *message : storetext::kPurchaseRefused);
                return;
            }
            completion(std::nullopt, false, message.value_or(storetext::kPurchaseFailed));
        });
}

}  // namespace velmora::store
