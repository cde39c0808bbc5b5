#include "store/storeservice.h"

#include "account/sessionkeys.h"
#include "foundation/log.h"
#include "foundation/signedinstate.h"
#include "foundation/userdefaults.h"
#include "foundation/velmorautils.h"
#include "server/accesstokensource.h"
#include "server/connectionfailure.h"
#include "server/restclient.h"
#include "server/serversettings.h"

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

// The answer also names the user and the company: the log, which goes out with feedback, gets the points only.
QString walletLogLine(const RecordRead<Wallet>& read)
{
    if (!read)
        return QStringLiteral("Wallet answer refused: ") + read.error;
    const auto points = [](const figures::Figure& value) {
        if (!value.sent())
            return QStringLiteral("none");
        return value.whole() ? QString::number(*value.whole()) : QStringLiteral("unknown");
    };
    return QStringLiteral("Wallet answer: %1 points available, %2 spent")
        .arg(points(read.record->availablePoints), points(read.record->spentPoints));
}

// A failed request: its sentence, or nothing at all when the call ended with its sign-in.
template <class Answer>
void failWith(const RestError& error, const StoreCompletion<Answer>& completion, std::optional<QString> text = std::nullopt)
{
    if (error.isCancelled())
        completion(std::nullopt, false, std::nullopt);
    else
        completion(std::nullopt, false, text.value_or(server::userText(error)));
}

template <class Answer>
server::RestCompletion listCompletion(const QString& fixedText, StoreCompletion<Answer> completion)
{
    return [fixedText, completion = std::move(completion)](std::optional<QByteArray> body, std::optional<RestError> error) {
        if (error) {
            failWith(*error, completion);
            return;
        }
        judgeList(body.value_or(QByteArray()), fixedText, completion);
    };
}

}  // namespace

StoreService::StoreService(const server::RestClient& client, const server::AccessTokenSource& tokens,
                           const SignedInState& signedIn, std::function<bool()> reachable)
    : m_client(client), m_tokens(tokens), m_signedIn(signedIn), m_reachable(std::move(reachable))
{
}

bool StoreService::isConfigured() const { return server::ServerSettings(m_client.defaults()).baseUrl().value.has_value(); }

std::optional<StoreService::Ready> StoreService::check(const Checks& checks, QString& failure) const
{
    if (!isConfigured()) {
        failure = server::serverNotSetUpFor(server::noServerConfiguredMessage());
        return std::nullopt;
    }
    if (checks.network && !m_reachable()) {
        LOG_ERROR("internet is not available");
        failure = storetext::kOffline;
        return std::nullopt;
    }
    Ready ready;
    const auto token = nonEmpty(m_tokens.accessToken());
    if (!token) {
        failure = checks.noToken;
        return std::nullopt;
    }
    ready.headers = bearer(*token);
    if (!checks.noEnterprise.isEmpty()) {
        const auto enterprise = nonEmpty(m_signedIn.enterpriseId());
        if (!enterprise) {
            failure = checks.noEnterprise;
            return std::nullopt;
        }
        ready.enterprise = *enterprise;
    }
    if (checks.user) {
        const auto user = nonEmpty(m_signedIn.loggedInUserId());
        if (!user) {
            failure = QStringLiteral("Failed. No logged in user found.");
            return std::nullopt;
        }
        ready.user = *user;
    }
    return ready;
}

server::Checked<QUrl> StoreService::url(const QString& path, const QStringList& ids) const
{
    return server::serverUrl(server::ServerSettings(m_client.defaults()), path, ids);
}

void StoreService::loadAllProducts(StoreCompletion<StoreProducts> completion) const
{
    QString failure;
    const auto ready =
        check({true, QStringLiteral("Failed. No user details are present in cache so not loading products from server."),
               QStringLiteral("Failed. No Enterprise details are present in cache so not loading products from server."),
               false},
              failure);
    if (!ready)
        return completion(std::nullopt, false, failure);
    // Only a two-letter code goes into the path (settings from an older version or edited by hand may hold
    // anything, and ".." would take the enterprise id off it); the enterprise must be a plain server id.
    auto country = m_client.defaults().optionalString(sessionkeys::countryCode);
    if (country && !VelmoraUtils::isCountryCode(*country))
        country.reset();
    auto address = url(QStringLiteral("/get-products-country"), {ready->enterprise});
    if (address) {
        QUrl withCountry = *address;
        withCountry.setPath(address->path(QUrl::FullyEncoded) + QLatin1Char('/')
                                + QString::fromLatin1(QUrl::toPercentEncoding(country.value_or(QStringLiteral("All")))),
                            QUrl::StrictMode);
        address = server::Checked<QUrl>::ok(withCountry);
    }
    m_client.executeHTTPCall(address, server::Origin::background, false, ready->headers, std::nullopt,
                             listCompletion(storetext::kProductsFailed, std::move(completion)));
}

void StoreService::loadAllRecentOrders(StoreCompletion<RecentOrders> completion) const
{
    QString failure;
    const auto ready = check(
        {true, QStringLiteral("Failed. No user details are present in cache so not loading recent orders from server."),
         QStringLiteral("Failed. No Enterprise details are present in cache so not loading recent orders from server."),
         false},
        failure);
    if (!ready)
        return completion(std::nullopt, false, failure);
    const QVariantMap body{{QStringLiteral("source"), QStringLiteral("app")}, {QStringLiteral("enterpriseID"), ready->enterprise}};
    m_client.executeHTTPCall(url(QStringLiteral("/orders-list")), server::Origin::background, true, ready->headers,
                             body, listCompletion(storetext::kOrdersFailed, std::move(completion)));
}

void StoreService::loadWallet(StoreCompletion<Wallet> completion) const
{
    QString failure;
    const auto ready = check({true, QStringLiteral("Failed. No user details are present in cache."),
                              QStringLiteral("Failed. No Enterprise details are present in cache."), true},
                             failure);
    if (!ready)
        return completion(std::nullopt, false, failure);
    const QVariantMap body{{QStringLiteral("user"), ready->user}, {QStringLiteral("enterprise"), ready->enterprise}};
    m_client.executeHTTPCall(
        url(QStringLiteral("/get-user-wallet")), server::Origin::background, true, ready->headers, body,
        [completion = std::move(completion)](std::optional<QByteArray> answer, std::optional<RestError> error) {
            if (error) {
                failWith(*error, completion);
                return;
            }
            auto read = Wallet::decode(answer.value_or(QByteArray()));
            LOG_DEBUG(walletLogLine(read));
            if (!read || (!read.record->availablePoints.sent() && !read.record->spentPoints.sent())) {
                completion(std::nullopt, false, storetext::kWalletFailed);
                return;
            }
            completion(std::move(read.record), true, std::nullopt);
        });
}

void StoreService::buyProduct(const QString& productID, StoreCompletion<StoreOrder> completion) const
{
    QString failure;
    const auto ready = check({false, QStringLiteral("Failed. No user details are present in cache."), QString(), true}, failure);
    if (!ready) {
        if (failure == QStringLiteral("Failed. No logged in user found."))
            LOG_ERROR("No response received, Product purchase failed...");
        return completion(std::nullopt, false, failure);
    }
    if (productID.isEmpty())
        return completion(std::nullopt, false, storetext::kPurchaseFailed);
    const QVariantMap body{{QStringLiteral("user"), ready->user}, {QStringLiteral("product"), productID}};
    m_client.executeHTTPCall(
        url(QStringLiteral("/purchase-product")), server::Origin::userAction, true, ready->headers, body,
        [completion = std::move(completion)](std::optional<QByteArray> answer, std::optional<RestError> error) {
            if (error) {
                failWith(*error, completion,
                         error->kind == RestError::Kind::Unconfirmed ? std::optional(storetext::kPurchaseUnconfirmed)
                                                                     : std::nullopt);
                return;
            }
            // The answer holds the coupon codes bought: the log says only how the purchase went.
            auto read = StoreOrder::decode(answer.value_or(QByteArray()));
            if (!read) {
                LOG_ERROR("Product purchase failed...");
                completion(std::nullopt, false, storetext::kPurchaseFailed);
                return;
            }
            const StoreOrder& order = *read.record;
            if (order.success == true || (!order.success && order.order)) {
                LOG_INFO("Product purchased...");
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
        },
        server::Delivery::Once);
}

}  // namespace velmora::store
