#pragma once
// The points store's only way to the product server: the product list for the user's enterprise and country,
// the user's orders, the user's wallet and the purchase of one product. Each request checks what it needs
// locally first, in a fixed order, and sends nothing when one is missing; it holds no state and retries
// nothing. A failed check completes before the call returns, on the caller's thread; every other outcome
// completes on the network thread. Callers move to the main thread themselves. A call whose sign-in ends
// before its answer completes cancelled: no answer, no success and no message (see `wasCancelled`).
#include "server/restclient.h"
#include "store/storerecords.h"

#include <QString>

#include <functional>
#include <optional>

namespace velmora {
class SignedInState;
namespace server {
class AccessTokenSource;
}  // namespace server
}  // namespace velmora

namespace velmora::store {

namespace storetext {
inline const QString kOffline = QStringLiteral("Failed. The Internet connection appears to be offline");
inline const QString kProductsFailed = QStringLiteral("Failed to load products, please try again.");
inline const QString kOrdersFailed = QStringLiteral("Failed to load recent orders, please try again.");
inline const QString kWalletFailed = QStringLiteral("Failed to load user details.");
inline const QString kPurchaseFailed = QStringLiteral("Product purchase failed, Please try again.");
inline const QString kPurchaseRefused = QStringLiteral("Product purchase failed.");
// The purchase went out and no answer came back: the server may have taken it.
inline const QString kPurchaseUnconfirmed =
    QStringLiteral("We could not confirm the purchase. Check Recent purchases before you buy again.");
}  // namespace storetext

template <class Answer>
using StoreCompletion = std::function<void(std::optional<Answer> answer, bool success, std::optional<QString> message)>;

// The call ended with its sign-in: whatever waited on it stops waiting, and there is nothing to show.
inline bool wasCancelled(bool success, const std::optional<QString>& message) { return !success && !message; }

class StoreService {
public:
    // Everything given must outlive the service. `reachable` is the reachability flag.
    StoreService(const server::RestClient& client, const server::AccessTokenSource& tokens,
                 const SignedInState& signedIn, std::function<bool()> reachable);

    // False when no product server is set up; every request then fails with that one sentence.
    bool isConfigured() const;

    // GET /get-products-country/<enterprise id>/<Country_Code when it is two letters, else "All">.
    void loadAllProducts(StoreCompletion<StoreProducts> completion) const;
    // POST /orders-list {"source": "app", "enterpriseID"}.
    void loadAllRecentOrders(StoreCompletion<RecentOrders> completion) const;
    // POST /get-user-wallet {"user", "enterprise"}. A wallet needs available or spent points, known or not.
    void loadWallet(StoreCompletion<Wallet> completion) const;
    // POST /purchase-product {"user", "product"}; sent even while the network looks unreachable.
    void buyProduct(const QString& productID, StoreCompletion<StoreOrder> completion) const;

private:
    // What a request checks, in this order: the network (when asked), the token, the enterprise (when a
    // text is given for its absence), the signed-in user (when asked).
    struct Checks {
        bool network;
        QString noToken;
        QString noEnterprise;
        bool user;
    };
    struct Ready {
        server::HeaderList headers;
        QString enterprise;
        QString user;
    };
    std::optional<Ready> check(const Checks& checks, QString& failure) const;
    server::Checked<QUrl> url(const QString& path, const QStringList& ids = {}) const;

    const server::RestClient& m_client;
    const server::AccessTokenSource& m_tokens;
    const SignedInState& m_signedIn;
    std::function<bool()> m_reachable;
};

}  // namespace velmora::store
