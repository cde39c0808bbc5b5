// Reading the store's answers: every field optional; outside a list a present field of the wrong type refuses
// the whole answer, inside a list's record it is absent in its place, and a record without its "_id" is left
// out of its list. A figure that is no figure is unknown in its own place.
#include "store/storerecords.h"

#include <gtest/gtest.h>

#include <string>

using namespace velmora;
using namespace velmora::store;

namespace {

const std::string kMedia = R"({"_id":"m1","id":"m1","url":"https://cdn.example.test/p1.png","size":1.2,"width":32,)"
                           R"("related":["p1"],"formats":{"small":{}}})";
const std::string kLogo = R"({"_id":"l1","id":"l1","name":"logo.png","hash":"h","ext":".png","mime":"image/png",)"
                          R"("size":1.0,"width":8,"height":8,"url":"https://cdn.example.test/logo.png",)"
                          R"("provider":"local","related":[],"createdAt":"c","updatedAt":"u","__v":0})";

std::string product(const std::string& fields)
{
    return R"({"_id":"p1","id":"p1b","name":"Coffee voucher","enterprise":"e1","media":[)" + kMedia + "]" + fields + "}";
}
std::string products(const std::string& list) { return R"({"success":true,"data":{"products":[)" + list + "]}}"; }

TEST(StoreRecords, ProductListsFollowTheTypingRules)
{
    std::string twenty;
    for (int i = 0; i < 19; ++i)
        twenty += product(R"(,"price":100)") + ",";
    twenty += product(R"(,"inStock":1)");
    const std::string other = R"({"_id":"p2","name":"Tea"})";
    const struct {
        const char* name;
        std::string body;
        bool decodes;
        std::size_t kept;
    } cases[] = {
        {"whole price", products(product(R"(,"price":120)")), true, 1},
        {"price written with a zero fraction", products(product(R"(,"price":120.0)")), true, 1},
        // A price that is no figure is unknown; it refuses neither its product nor the others.
        {"fractional price", products(product(R"(,"price":120.5)")), true, 1},
        {"price as text", products(product(R"(,"price":"120")")), true, 1},
        {"price of 2^63", products(product(R"(,"price":9223372036854775808)")), true, 1},
        {"price of 1e308", products(product(R"(,"price":1e308)")), true, 1},
        {"negative price", products(product(R"(,"price":-3)")), true, 1},
        {"inStock as 1", products(product(R"(,"inStock":1)")), true, 1},
        {"inStock null", products(product(R"(,"inStock":null)")), true, 1},
        {"one wrong field in one product of twenty", products(twenty), true, 20},
        {"one product without _id among good ones", products(product("") + R"(,{"id":"p9","name":"X"},)" + other), true, 2},
        {"one product with an empty _id", products(R"({"_id":"","name":"X"},)" + other), true, 1},
        {"one product with a numeric _id", products(R"({"_id":7,"name":"X"},)" + other), true, 1},
        {"an element that is not an object", products(R"("p3",null,)" + other), true, 1},
        {"all bad", products(R"({"id":"x"},[],{"_id":null})"), true, 0},
        {"data as an array", R"({"success":true,"data":[]})", false, 0},
        {"data without products", R"({"success":true,"data":{}})", true, 0},
        {"products not a list", R"({"success":true,"data":{"products":{}}})", false, 0},
        {"success as text", R"({"success":"true"})", false, 0},
        {"a top-level array", "[]", false, 0},
        {"null", "null", false, 0},
        {"not JSON", "<html>", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = StoreProducts::decode(QByteArray::fromStdString(c.body));
        EXPECT_EQ(bool(read), c.decodes) << read.error.toStdString();
        const auto* list = read && read.record->data && read.record->data->products ? &*read.record->data->products : nullptr;
        EXPECT_EQ(list ? list->size() : 0u, c.kept);
    }
}

// Inside a kept product, each field of the wrong type is absent in its own place; the others are as sent.
TEST(StoreRecords, AWrongFieldIsAbsentInItsOwnProduct)
{
    const auto read = StoreProducts::decode(QByteArray::fromStdString(
        products(R"({"_id":"p1","name":7,"inStock":"yes","quantity":1.5,"price":120,"enterprise":{"_id":"e1"},)"
                 R"("media":["x"],"canPurchase":true},)" + product(R"(,"inStock":true)"))));
    ASSERT_TRUE(read) << read.error.toStdString();
    const auto& list = *read.record->data->products;
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].id, QStringLiteral("p1"));
    EXPECT_FALSE(list[0].name);
    EXPECT_FALSE(list[0].inStock);
    EXPECT_FALSE(list[0].quantity);
    EXPECT_FALSE(list[0].enterprise);
    ASSERT_TRUE(list[0].media);
    EXPECT_TRUE(list[0].media->empty());
    EXPECT_EQ(list[0].price, 120);
    EXPECT_EQ(list[0].canPurchase, true);
    EXPECT_EQ(list[1].inStock, true);
    EXPECT_EQ(list[1].name, QStringLiteral("Coffee voucher"));
}

TEST(StoreRecords, ProductFieldsComeFromTheirKeys)
{
    const auto read = StoreProducts::decode(QByteArray::fromStdString(
        products(product(R"(,"price":120.0,"description":"Hot","createdAt":"2024-03-01T09:30:00.000+0000","__v":3)"))));
    ASSERT_TRUE(read);
    const Product& p = read.record->data->products->at(0);
    EXPECT_EQ(p.id, QStringLiteral("p1"));
    EXPECT_EQ(p.productID, QStringLiteral("p1b"));
    EXPECT_EQ(p.price, 120);
    EXPECT_EQ(p.productDescription, QStringLiteral("Hot"));
    EXPECT_EQ(p.createdAt, QStringLiteral("2024-03-01T09:30:00.000+0000"));
    EXPECT_EQ(p.v, 3);
    EXPECT_EQ(p.enterprise, QStringLiteral("e1"));
    EXPECT_EQ(p.pictureUrl(), QStringLiteral("https://cdn.example.test/p1.png"));
    EXPECT_EQ(p.media->at(0).mediaID, QStringLiteral("m1"));
    EXPECT_FALSE(p.canPurchase);

    const auto onlyId = StoreProducts::decode(R"({"data":{"products":[{"_id":"x"}]}})");
    ASSERT_TRUE(onlyId);
    EXPECT_EQ(onlyId.record->data->products->at(0).id, QStringLiteral("x"));
    EXPECT_FALSE(onlyId.record->data->products->at(0).productID);
    EXPECT_FALSE(onlyId.record->success);
}

TEST(StoreRecords, MediaListsAreEmptyMissingOrAbsent)
{
    const struct {
        const char* name;
        std::string productJson;
        bool present;
    } cases[] = {
        {"empty", R"({"_id":"p1","media":[]})", true},
        {"missing", R"({"_id":"p1"})", false},
        {"null", R"({"_id":"p1","media":null})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = StoreProducts::decode(QByteArray::fromStdString(products(c.productJson)));
        ASSERT_TRUE(read);
        const Product& p = read.record->data->products->at(0);
        EXPECT_EQ(p.media.has_value(), c.present);
        if (p.media)
            EXPECT_TRUE(p.media->empty());
        EXPECT_FALSE(p.pictureUrl());
    }
}

TEST(StoreRecords, OrdersAndWalletsTakeTheEnterpriseAsAnObject)
{
    const std::string order = R"({"_id":"o1","orderNumber":"ORD-0001","pointsSpent":200,"createdAt":"2024-03-01T09:30:00.000Z",)"
                              R"("couponCode":"","enterprise":{"_id":"e1","companyName":"Acme Labs"},"product":)"
                              + product("") + "}";
    const struct {
        const char* name;
        std::string body;
        bool decodes;
        bool enterprise;
    } cases[] = {
        {"a whole order", R"({"success":true,"orders":[)" + order + "]}", true, true},
        {"orders not a list", R"({"success":true,"orders":"o1"})", false, false},
        {"order enterprise as an id", R"({"success":true,"orders":[{"_id":"o1","enterprise":"e1"}]})", true, false},
        {"nested product enterprise as an object",
         R"({"success":true,"orders":[{"_id":"o1","product":{"enterprise":{"_id":"e1"}}}]})", true, false},
        {"enterprise logo without url",
         R"({"orders":[{"_id":"o1","enterprise":{"companyLogo":{"_id":"l1","name":"n","hash":"h","ext":".png","mime":"m","size":1,"width":1,"height":1,"provider":"p","related":[],"createdAt":"c","updatedAt":"u","__v":0,"id":"l1"}}}]})",
         true, true},
        {"enterprise with a complete logo", R"({"orders":[{"_id":"o1","enterprise":{"companyLogo":)" + kLogo + "}}]}",
         true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = RecentOrders::decode(QByteArray::fromStdString(c.body));
        EXPECT_EQ(bool(read), c.decodes) << read.error.toStdString();
        if (read) {
            ASSERT_EQ(read.record->orders->size(), 1u);
            EXPECT_EQ(read.record->orders->at(0).id, QStringLiteral("o1"));
            EXPECT_EQ(bool(read.record->orders->at(0).enterprise), c.enterprise);
        }
    }
    const auto read = RecentOrders::decode(QByteArray::fromStdString(R"({"success":true,"orders":[)" + order + "]}"));
    ASSERT_TRUE(read);
    const Order& o = read.record->orders->at(0);
    EXPECT_EQ(o.couponCode, QString(""));
    EXPECT_EQ(o.createdAt, QStringLiteral("2024-03-01T09:30:00.000Z"));
    EXPECT_EQ(o.enterprise->companyName, QStringLiteral("Acme Labs"));
    EXPECT_EQ(o.product->name, QStringLiteral("Coffee voucher"));
}

// Each of a list's records keeps its place whatever its figure holds; the figure alone is unknown.
TEST(StoreRecords, AFigureThatIsNoFigureBlanksOnlyItsOwnField)
{
    const struct {
        const char* value;
        std::optional<qint64> read;
    } cases[] = {
        {"200", 200},          {R"("200")", 200},         {"200.0", 200},
        {"2.5", std::nullopt}, {R"("NaN")", std::nullopt}, {"-3", std::nullopt},
        {R"("-3")", std::nullopt}, {"18446744073709551616", std::nullopt}, {"1e308", std::nullopt},
        {"true", std::nullopt}, {R"({"points":1})", std::nullopt}, {"[200]", std::nullopt},
        {"null", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const std::string value = c.value;

        const auto orders = RecentOrders::decode(QByteArray::fromStdString(
            R"({"success":true,"orders":[{"_id":"o1","pointsSpent":50},{"_id":"o2","pointsSpent":)" + value +
            R"(},{"_id":"o3","pointsSpent":60}]})"));
        ASSERT_TRUE(orders) << orders.error.toStdString();
        ASSERT_EQ(orders.record->orders->size(), 3u);
        EXPECT_EQ(orders.record->orders->at(0).pointsSpent, 50);
        EXPECT_EQ(orders.record->orders->at(1).pointsSpent, c.read);
        EXPECT_EQ(orders.record->orders->at(1).id, QStringLiteral("o2"));
        EXPECT_EQ(orders.record->orders->at(2).pointsSpent, 60);

        const auto catalogue = StoreProducts::decode(
            QByteArray::fromStdString(products(product(R"(,"price":10)") + "," + product(",\"price\":" + value))));
        ASSERT_TRUE(catalogue) << catalogue.error.toStdString();
        ASSERT_EQ(catalogue.record->data->products->size(), 2u);
        EXPECT_EQ(catalogue.record->data->products->at(0).price, 10);
        EXPECT_EQ(catalogue.record->data->products->at(1).price, c.read);
        EXPECT_EQ(catalogue.record->data->products->at(1).name, QStringLiteral("Coffee voucher"));

        // A wallet needs its points sent, known or not.
        const auto wallet = Wallet::decode(QByteArray::fromStdString(
            R"({"availablePoints":)" + value + R"(,"spentPoints":)" + value + R"(,"user":{"_id":"u1"}})"));
        ASSERT_TRUE(wallet) << wallet.error.toStdString();
        EXPECT_EQ(wallet.record->availablePoints.whole(), c.read);
        EXPECT_EQ(wallet.record->spentPoints.whole(), c.read);
        EXPECT_EQ(wallet.record->availablePoints.sent(), value != "null");
        EXPECT_EQ(wallet.record->user->id, QStringLiteral("u1"));
    }
}

TEST(StoreRecords, WalletUserIsAnObjectOrAbsent)
{
    const struct {
        const char* name;
        const char* body;
        bool decodes;
        bool hasUser;
    } cases[] = {
        {"user object", R"({"availablePoints":1200,"spentPoints":400,"user":{"_id":"u1","email":"a@b"}})", true, true},
        {"user as text", R"({"availablePoints":1200,"user":"u1"})", false, false},
        {"user null", R"({"availablePoints":1200,"user":null})", true, false},
        {"enterprise as text", R"({"availablePoints":1200,"enterprise":"e1"})", false, false},
        {"points as text", R"({"availablePoints":"1200"})", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = Wallet::decode(c.body);
        ASSERT_EQ(bool(read), c.decodes) << read.error.toStdString();
        if (read)
            EXPECT_EQ(read.record->user.has_value(), c.hasUser);
    }
}

TEST(StoreRecords, PurchaseAnswerWithoutSuccessKeepsItAbsent)
{
    const auto read = StoreOrder::decode(R"({"order":{"orderNumber":"ORD-0003"},"calculatedWallet":{"availablePoints":1000}})");
    ASSERT_TRUE(read);
    EXPECT_FALSE(read.record->success);
    EXPECT_EQ(read.record->order->orderNumber, QStringLiteral("ORD-0003"));
    EXPECT_EQ(read.record->calculatedWallet->availablePoints.whole(), 1000);
}

// Affordable with enough available points, not with too few; unknown while the points are not known, which
// is not the same as too few.
TEST(StoreRecords, AffordabilityNeedsAWalletWithEnoughPoints)
{
    const auto wallet = [](std::optional<qint64> available) {
        return std::optional<Wallet>(
            Wallet{{}, available ? figures::Figure::known(double(*available)) : figures::Figure::unknown(), {}, {}});
    };
    const struct {
        const char* name;
        std::optional<Wallet> wallet;
        std::optional<qint64> price;
        std::optional<bool> affordable;
    } cases[] = {
        {"equal", wallet(300), 300, true},
        {"one short", wallet(300), 301, false},
        {"free", wallet(0), 0, true},
        {"no wallet", std::nullopt, 10, std::nullopt},
        {"no available points", wallet(std::nullopt), 10, std::nullopt},
        {"no price", wallet(300), std::nullopt, false},
        {"no price, no wallet", std::nullopt, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(affordability(c.wallet, c.price), c.affordable);
    }
}

}  // namespace
