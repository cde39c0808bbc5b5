#include "store/storerecords.h"

#include "account/private/strictjson.h"

namespace velmora::store {

Media Media::readFields(const strictjson::ObjectReader& r)
{
    Media m;
    m.id = r.optionalString("_id");
    m.name = r.optionalString("name");
    m.alternativeText = r.optionalString("alternativeText");
    m.caption = r.optionalString("caption");
    m.hash = r.optionalString("hash");
    m.ext = r.optionalString("ext");
    m.mime = r.optionalString("mime");
    m.size = r.optionalNumber("size");
    m.width = r.optionalInteger("width");
    m.height = r.optionalInteger("height");
    m.url = r.optionalString("url");
    m.provider = r.optionalString("provider");
    m.related = r.optionalStrings("related");
    m.createdAt = r.optionalString("createdAt");
    m.updatedAt = r.optionalString("updatedAt");
    m.v = r.optionalInteger("__v");
    m.mediaID = r.optionalString("id");
    return m;
}

Product Product::readFields(const strictjson::ObjectReader& r)
{
    Product p;
    p.type = r.optionalString("type");
    p.media = r.optionalRecords<Media>("media");
    p.id = r.optionalString("_id");
    p.name = r.optionalString("name");
    p.productDescription = r.optionalString("description");
    p.price = r.figure("price", figures::Kind::points).whole();
    p.quantity = r.optionalInteger("quantity");
    p.inStock = r.optionalBoolean("inStock");
    p.createdAt = r.optionalString("createdAt");
    p.updatedAt = r.optionalString("updatedAt");
    p.v = r.optionalInteger("__v");
    p.enterprise = r.optionalString("enterprise");
    p.productID = r.optionalString("id");
    p.canPurchase = r.optionalBoolean("canPurchase");
    return p;
}

std::optional<QString> Product::pictureUrl() const
{
    if (!media || media->empty())
        return std::nullopt;
    return media->front().url;
}

DataClass DataClass::readFields(const strictjson::ObjectReader& r)
{
    return DataClass{r.optionalRecords<Product>("products")};
}

StoreProducts StoreProducts::readFields(const strictjson::ObjectReader& r)
{
    StoreProducts s;
    s.success = r.optionalBoolean("success");
    s.message = r.optionalString("message");
    s.data = r.optionalRecord<DataClass>("data");
    s.type = r.optionalString("type");
    return s;
}

RecordRead<StoreProducts> StoreProducts::decode(const QByteArray& body)
{
    return strictjson::readRecord<StoreProducts>(body);
}

Order Order::readFields(const strictjson::ObjectReader& r)
{
    Order o;
    o.id = r.optionalString("_id");
    o.pointsSpent = r.figure("pointsSpent", figures::Kind::points).whole();
    o.status = r.optionalBoolean("status");
    o.orderNumber = r.optionalString("orderNumber");
    o.createdAt = r.optionalString("createdAt");
    o.enterprise = r.optionalRecord<Enterprise>("enterprise");
    o.product = r.optionalRecord<Product>("product");
    o.orderID = r.optionalString("id");
    o.affiliateLink = r.optionalString("affiliateLink");
    o.couponCode = r.optionalString("couponCode");
    return o;
}

RecentOrders RecentOrders::readFields(const strictjson::ObjectReader& r)
{
    RecentOrders o;
    o.success = r.optionalBoolean("success");
    o.orders = r.optionalRecords<Order>("orders");
    o.message = r.optionalString("message");
    return o;
}

RecordRead<RecentOrders> RecentOrders::decode(const QByteArray& body)
{
    return strictjson::readRecord<RecentOrders>(body);
}

Wallet Wallet::readFields(const strictjson::ObjectReader& r)
{
    Wallet w;
    w.spentPoints = r.figure("spentPoints", figures::Kind::points);
    w.availablePoints = r.figure("availablePoints", figures::Kind::points);
    w.user = r.optionalRecord<Enterprise>("user");
    w.enterprise = r.optionalRecord<Enterprise>("enterprise");
    return w;
}

RecordRead<Wallet> Wallet::decode(const QByteArray& body)
{
    return strictjson::readRecord<Wallet>(body);
}

StoreOrder StoreOrder::readFields(const strictjson::ObjectReader& r)
{
    StoreOrder s;
    s.order = r.optionalRecord<Order>("order");
    s.calculatedWallet = r.optionalRecord<Wallet>("calculatedWallet");
    s.success = r.optionalBoolean("success");
    s.message = r.optionalString("message");
    return s;
}

RecordRead<StoreOrder> StoreOrder::decode(const QByteArray& body)
{
    return strictjson::readRecord<StoreOrder>(body);
}

std::optional<bool> affordability(const std::optional<Wallet>& wallet, const std::optional<qint64>& price)
{
    if (!price)
        return false;
    const auto available = wallet ? wallet->availablePoints.whole() : std::nullopt;
    if (!available)
        return std::nullopt;
    return *available >= *price;
}

}  // namespace velmora::store
