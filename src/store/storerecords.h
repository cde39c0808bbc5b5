#pragma once
// The points store's answers as the product server sends them. Every field may be absent; outside a list a
// present field of the wrong type refuses the whole answer. In a list (products, orders, media) a product or an
// order without its "_id" is left out and the rest still shows, and a field of the wrong type is absent in its
// own record. Points and prices are read as figures (server/serverfigures): one that is not a figure is unknown
// ("—"). Timestamps stay text as sent. `id` is read from "_id"; `productID`, `mediaID` and `orderID` from "id".
#include "account/enterprise.h"
#include "account/recordread.h"
#include "server/serverfigures.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace velmora::store {

struct Media {
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<QString> alternativeText;
    std::optional<QString> caption;
    std::optional<QString> hash;
    std::optional<QString> ext;
    std::optional<QString> mime;
    std::optional<double> size;
    std::optional<qint64> width;
    std::optional<qint64> height;
    std::optional<QString> url;
    std::optional<QString> provider;
    std::optional<QStringList> related;
    std::optional<QString> createdAt;
    std::optional<QString> updatedAt;
    std::optional<qint64> v;
    std::optional<QString> mediaID;

    static Media readFields(const strictjson::ObjectReader& reader);
};

struct Product {
    static constexpr const char* identifyingKey = "_id";  // the purchase id
    std::optional<QString> type;
    std::optional<std::vector<Media>> media;
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<QString> productDescription;  // "description"
    std::optional<qint64> price;  // unknown or not sent: none
    std::optional<qint64> quantity;
    std::optional<bool> inStock;
    std::optional<QString> createdAt;
    std::optional<QString> updatedAt;
    std::optional<qint64> v;
    std::optional<QString> enterprise;  // the offering enterprise's id
    std::optional<QString> productID;
    std::optional<bool> canPurchase;

    // The first picture's address, when there is one.
    std::optional<QString> pictureUrl() const;

    static Product readFields(const strictjson::ObjectReader& reader);
};

struct DataClass {
    std::optional<std::vector<Product>> products;

    static DataClass readFields(const strictjson::ObjectReader& reader);
};

struct StoreProducts {
    std::optional<bool> success;
    std::optional<QString> message;
    std::optional<DataClass> data;
    std::optional<QString> type;

    static RecordRead<StoreProducts> decode(const QByteArray& body);
    static StoreProducts readFields(const strictjson::ObjectReader& reader);
};

struct Order {
    static constexpr const char* identifyingKey = "_id";
    std::optional<QString> id;
    std::optional<qint64> pointsSpent;  // unknown or not sent: none
    std::optional<bool> status;
    std::optional<QString> orderNumber;
    std::optional<QString> createdAt;
    std::optional<Enterprise> enterprise;
    std::optional<Product> product;
    std::optional<QString> orderID;
    std::optional<QString> affiliateLink;
    std::optional<QString> couponCode;

    static Order readFields(const strictjson::ObjectReader& reader);
};

struct RecentOrders {
    std::optional<bool> success;
    std::optional<std::vector<Order>> orders;
    std::optional<QString> message;

    static RecordRead<RecentOrders> decode(const QByteArray& body);
    static RecentOrders readFields(const strictjson::ObjectReader& reader);
};

struct Wallet {
    figures::Figure spentPoints;
    figures::Figure availablePoints;
    std::optional<Enterprise> user;  // the wallet's user, read with the enterprise's keys
    std::optional<Enterprise> enterprise;

    static RecordRead<Wallet> decode(const QByteArray& body);
    static Wallet readFields(const strictjson::ObjectReader& reader);
};

struct StoreOrder {
    std::optional<Order> order;
    std::optional<Wallet> calculatedWallet;
    std::optional<bool> success;
    std::optional<QString> message;

    static RecordRead<StoreOrder> decode(const QByteArray& body);
    static StoreOrder readFields(const strictjson::ObjectReader& reader);
};

// Whether the wallet's available points cover the price: unknown while the available points are (no wallet
// read yet, or one without them), never affordable without a price.
std::optional<bool> affordability(const std::optional<Wallet>& wallet, const std::optional<qint64>& price);

}  // namespace velmora::store
