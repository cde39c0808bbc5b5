// The real program against the product-server double, on the headless X server, driven only from outside:
// the master window is brought up by a second start, the signed-out Store tab leads to the sign-in screen,
// ada signs in with the keyboard, the Store tab is reached with the arrow keys and a product is bought with
// the keyboard alone while the double holds the answer back. One purchase goes out however often Return is
// pressed; a refused purchase changes nothing. A purchase whose answer brings no wallet leaves the cards
// going by the wallet the store then loads.
#include "keyboardendtoend.h"

#include "foundation/constants.h"
#include "widgets/readablecolour.h"

#include <gtest/gtest.h>

using namespace velmora::testsupport;
using nlohmann::json;

namespace {
// A card paints its price box in a shade of its colour that its white text reads well on.
QColor paintedPriceBox(const QColor& colour) { return velmora::widgets::readableShade(colour, Qt::white); }
}  // namespace

namespace {

const std::string enterprise = "65f19000000000000000e001";

class StoreEndToEnd : public KeyboardEndToEnd {
protected:
    StoreEndToEnd() : KeyboardEndToEnd(QStringLiteral("velmora-store-test-bus")) {}

    void TearDown() override
    {
        server.clearFaults();
        KeyboardEndToEnd::TearDown();
    }

    int sent(const std::string& method, const std::string& path) { return int(server.requests({"base", method, path}).size()); }
    bool waitSent(const std::string& method, const std::string& path, int count, int seconds = 40)
    {
        return pumpUntil([&] { return sent(method, path) >= count; }, seconds);
    }
    json wallet() { return server.state()["wallets"][fixture::adaId]; }
    std::size_t orders() { return server.state()["orders"].size(); }
};

TEST_F(StoreEndToEnd, signedInFromTheStoreRepeatedReturnsBuyOnceAndARefusedPurchaseChangesNothing)
{
    const std::string products = "^/get-products-country/" + enterprise + "/DE$";
    start(program);
    ASSERT_TRUE(pumpUntil([this] { return !server.requests({"probe"}).empty(); })) << "the program did not start";

    // A second start shows the running program's window; the arrow key moves from Stats to the Store tab,
    // which asks to sign in and sends nothing.
    start(second);
    ASSERT_TRUE(second.waitForFinished(15'000));
    ASSERT_TRUE(pumpUntil([] { return windowShown("StatsTabID"); }, 20)) << "the master window did not show";
    activateWindow("StatsTabID");
    ASSERT_TRUE(pressUntil({"Right"}, "StatsTabID", "StoreTabID")) << "the Store tab did not open";
    pumpFor(500);
    EXPECT_EQ(sent("", "^/(get-user-wallet|get-products-country|orders-list|purchase-product)"), 0);

    // Its Sign in button holds the keyboard: Return leads to the registration screen, Alt+S to signing in
    // with e-mail; ada types her address and password.
    ASSERT_TRUE(pressUntil({"Return"}, "StoreTabID", "UserRegistrationTabID")) << "the Sign in button led nowhere";
    ASSERT_TRUE(pressUntil({"alt+s"}, "UserRegistrationTabID", "UserLoginTabID")) << "no sign-in screen";
    pumpFor(500);
    typeText(QString::fromLatin1(fixture::adaEmail));
    pressKeys({"Return"}, 0);
    typeText(QString::fromLatin1(fixture::adaPassword));
    pressKeys({"Return"}, 0);
    ASSERT_TRUE(pumpUntil([] { return windowShown("PersonalStatsTabID"); }, 20)) << "ada was not signed in";
    ASSERT_TRUE(pressUntil({"Left"}, "PersonalStatsTabID", "TeamsTabID"));
    ASSERT_TRUE(pressUntil({"Left"}, "TeamsTabID", "StoreTabID")) << "the Store tab did not open again";

    // The wallet, then the products of ada's country; the first card then holds the keyboard.
    ASSERT_TRUE(waitSent("POST", "^/get-user-wallet$", 1));
    ASSERT_TRUE(waitSent("GET", products, 1)) << server.requests({"base", "GET", "^/get-products"}).dump();
    pumpFor(1000);
    const int productLoads = sent("GET", "^/get-products-country/");

    // Return opens the card, presses Buy, confirms; the rest fall while the answer is held back.
    server.addFault({{"match", {{"path", "^/purchase-product$"}}}, {"delayMs", 1500}, {"times", 1}});
    pressKeys({"Return", "Return", "Return", "Return", "Return", "Return"}, 150);
    ASSERT_TRUE(waitSent("POST", "^/purchase-product$", 1)) << "no purchase went out";
    ASSERT_TRUE(waitSent("GET", "^/get-products-country/", productLoads + 1)) << "the products were not reloaded";
    pumpFor(1000);
    EXPECT_EQ(sent("POST", "^/purchase-product$"), 1);
    EXPECT_EQ(wallet(), json({{"availablePoints", 1000}, {"spentPoints", 600}}));
    EXPECT_EQ(orders(), 3u);

    // Close the receipt, open the first card again, Buy, Confirm: the server refuses with its error body.
    const int productsBefore = sent("GET", "^/get-products-country/");
    const int walletsBefore = sent("POST", "^/get-user-wallet$");
    server.addFault({{"match", {{"path", "^/purchase-product$"}}},
                     {"status", 200},
                     {"body", {{"statusCode", 401}, {"error", "Unauthorized"}, {"message", "Invalid token."}}},
                     {"times", 1}});
    pressKeys({"Return", "Return", "Return", "Return"}, 300);
    ASSERT_TRUE(waitSent("POST", "^/purchase-product$", 2)) << "the second purchase did not go out";
    pumpFor(1500);
    EXPECT_EQ(sent("POST", "^/purchase-product$"), 2);
    EXPECT_EQ(wallet(), json({{"availablePoints", 1000}, {"spentPoints", 600}}));
    EXPECT_EQ(orders(), 3u);
    EXPECT_EQ(sent("GET", "^/get-products-country/"), productsBefore) << "a refused purchase reloaded the products";
    EXPECT_EQ(sent("POST", "^/get-user-wallet$"), walletsBefore) << "a refused purchase reloaded the wallet";
}

}  // namespace

namespace {

// The purchase answer carries no wallet, so the store asks for it again: the cards take the wallet it
// then shows (400 points: the cinema ticket for 800 is out of reach), not the one from before the purchase.
TEST_F(StoreEndToEnd, thePurchasedProductsCardsFollowTheWalletLoadedAfterAnAnswerWithoutOne)
{
    storeAdasSession();
    start(program);
    ASSERT_TRUE(waitSent("GET", "^/users/me$", 1)) << "no refresh of the stored user";
    pumpFor(2000);
    start(second);
    ASSERT_TRUE(second.waitForFinished(15'000));
    ASSERT_TRUE(pumpUntil([] { return windowShown("StatsTabID"); }, 20)) << "the master window did not show";
    activateWindow("StatsTabID");
    ASSERT_TRUE(pressUntil({"Right"}, "StatsTabID", "StoreTabID")) << "the Store tab did not open";
    ASSERT_TRUE(waitSent("POST", "^/get-user-wallet$", 1));
    ASSERT_TRUE(waitSent("GET", "^/get-products-country/", 1));
    pumpFor(1500);
    const QImage before = windowImage(visibleWindow("StoreTabID"));
    const int affordableBefore = pixelsOf(before, paintedPriceBox(velmora::highValueBarColor()));
    const int outOfReachBefore = pixelsOf(before, paintedPriceBox(velmora::lowValueBarColor()));
    ASSERT_GT(affordableBefore, 0);
    ASSERT_GT(outOfReachBefore, 0);

    server.addFault({{"match", {{"path", "^/purchase-product$"}}},
                     {"body",
                      {{"success", true},
                       {"message", "Product purchased."},
                       {"order",
                        {{"id", "65f1f0000000000000000009"},
                         {"orderNumber", "ORD-0009"},
                         {"createdAt", "2024-03-10T10:00:00.000Z"},
                         {"couponCode", "CODE-0009"},
                         {"pointsSpent", 800},
                         {"status", true}}}}},
                     {"times", 1}});
    server.addFault({{"match", {{"path", "^/get-user-wallet$"}}},
                     {"body", {{"availablePoints", 400}, {"spentPoints", 1200}}},
                     {"times", 1}});
    // The third card, the cinema ticket: open it, Buy, Confirm; then close the receipt.
    pressKeys({"Tab", "Tab"}, 200);
    pressKeys({"Return", "Return", "Return"}, 400);
    ASSERT_TRUE(waitSent("POST", "^/purchase-product$", 1)) << "no purchase went out";
    ASSERT_TRUE(waitSent("POST", "^/get-user-wallet$", 2)) << "the wallet was not asked for again";
    pumpFor(1500);
    pressKeys({"Return"});
    pumpFor(1500);

    const QImage after = windowImage(visibleWindow("StoreTabID"));
    EXPECT_LT(pixelsOf(after, paintedPriceBox(velmora::highValueBarColor())), affordableBefore * 3 / 4) << "a card still goes by 1200 points";
    EXPECT_GT(pixelsOf(after, paintedPriceBox(velmora::lowValueBarColor())), outOfReachBefore * 3 / 2);
}

}  // namespace
