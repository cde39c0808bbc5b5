// Reading the store's answers: every field optional, a present field of the wrong type refuses the whole answer,
// except a figure: one that is no figure is unknown in its own place.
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
    const struct {
        const char* name;
        std::string body;
        bool decodes;
    } cases[] = {
        {"whole price", products(product(R"(,"price":120)")), true},
        {"price written with a zero fraction", products(product(R"(,"price":120.0)")), true},
        // A price that is no figure is unknown; it refuses neither its product nor the others.
        {"fractional price", products(product(R"(,"price":120.5)")), true},
        {"price as text", products(product(R"(,"price":"120")")), true},
        {"price of 2^63", products(product(R"(,"price":9223372036854775808)")), true},
        {"price of 1e308", products(product(R"(,"price":1e308)")), true},
        {"negative price", products(product(R"(,"price":-3)")), true},
        {"inStock as 1", products(product(R"(,"inStock":1)")), false},
        {"inStock null", products(product(R"(,"inStock":null)")), true},
        {"one bad product of twenty", products(twenty), false},
        {"data as an array", R"({"success":true,"data":[]})", false},
        {"data without products", R"({"success":true,"data":{}})", true},
        {"product enterprise as an object", products(R"({"enterprise":{"_id":"e1"}})"), false},
        {"media element that is not an object", products(R"({"media":["x"]})"), false},
        {"success as text", R"({"success":"true"})", false},
        {"a top-level array", "[]", false},
        {"null", "null", false},
        {"not JSON", "<html>", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = StoreProducts::decode(QByteArray::fromStdString(c.body));
        EXPECT_EQ(bool(read), c.decodes) << read.error.toStdString();
    }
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

    const auto onlyId = StoreProducts::decode(R"({"data":{"products":[{"id":"x"}]}})");
    ASSERT_TRUE(onlyId);
    EXPECT_FALSE(onlyId.record->data->products->at(0).id);
    EXPECT_FALSE(onlyId.record->success);
}

TEST(StoreRecords, MediaListsAreEmptyMissingOrAbsent)
{
    const struct {
        const char* name;
        std::string productJson;
        bool present;
    } cases[] = {
        {"empty", R"({"media":[]})", true},
        {"missing", R"({})", false},
        {"null", R"({"media":null})", false},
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
    } cases[] = {
        {"a whole order", R"({"success":true,"orders":[)" + order + "]}", true},
        {"order enterprise as an id", R"({"success":true,"orders":[{"enterprise":"e1"}]})", false},
        {"nested product enterprise as an object",
         R"({"success":true,"orders":[{"product":{"enterprise":{"_id":"e1"}}}]})", false},
        {"enterprise logo without url",
         R"({"orders":[{"enterprise":{"companyLogo":{"_id":"l1","name":"n","hash":"h","ext":".png","mime":"m","size":1,"width":1,"height":1,"provider":"p","related":[],"createdAt":"c","updatedAt":"u","__v":0,"id":"l1"}}}]})",
         false},
        {"enterprise with a complete logo", R"({"orders":[{"enterprise":{"companyLogo":)" + kLogo + "}}]}", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = RecentOrders::decode(QByteArray::fromStdString(c.body));
        EXPECT_EQ(bool(read), c.decodes) << read.error.toStdString();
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
        bool affordable;
    } cases[] = {
        {"equal", wallet(300), 300, true},
        {"one short", wallet(300), 301, false},
        {"free", wallet(0), 0, true},
        {"no wallet", std::nullopt, 10, false},
        {"no available points", wallet(std::nullopt), 10, false},
        {"no price", wallet(300), std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isAffordable(c.wallet, c.price), c.affordable);
    }
}

}  // namespace
