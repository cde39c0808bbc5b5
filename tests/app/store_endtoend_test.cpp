// The real program against the product-server double, on the headless X server, driven only from outside:
// the master window is brought up by a second start, the signed-out Store tab leads to the sign-in screen,
// ada signs in with the keyboard, the Store tab is reached with the arrow keys and a product is bought with
// the keyboard alone while the double holds the answer back. One purchase goes out however often Return is
// pressed; a refused purchase changes nothing, and a held key acts once. A purchase whose answer brings no
// wallet leaves the cards going by the wallet the store then loads.
#include "keyboardendtoend.h"
#include "screenprobeclient.h"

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

    // Return on the card that has the keyboard opens it; then the purchase.
    void buyTheFocusedCard()
    {
        ASSERT_TRUE(probe.waitFocusKind("ProductCard")) << probe.focusDescription();
        ASSERT_TRUE(probe.press({"Return"}));
        ASSERT_NO_FATAL_FAILURE(buyInTheOpenCard());
    }
    // Return on Buy asks, with the keys on the question's Cancel; Tab leads to Confirm, and Return there buys:
    // each key once its button has the keyboard.
    void buyInTheOpenCard()
    {
        ASSERT_TRUE(probe.pressOn("Buy", {"Return"})) << probe.focusDescription();
        ASSERT_TRUE(probe.pressOn("Cancel", {"Tab"})) << "the question did not open on Cancel: " << probe.focusDescription();
        ASSERT_TRUE(probe.pressOn("Confirm", {"Return"})) << probe.focusDescription();
    }
    // Return on the receipt's Close, once it has the keyboard; the keyboard goes back to a card.
    void closeTheReceipt()
    {
        ASSERT_TRUE(probe.pressOn("Close", {"Return"})) << "no receipt: " << probe.focusDescription();
        ASSERT_TRUE(probe.waitFocusKind("ProductCard")) << probe.focusDescription();
    }
    std::size_t orders() { return server.state()["orders"].size(); }

    // An arrow leaves the keys on the Store button; Tab, pressed once at a time, leads past the tab buttons
    // after it into the store, where the first card takes them.
    void tabFromTheStoreButtonToACard()
    {
        // The cards of ada's country first. Everybody's list (with the headphones) may show before them; the
        // list that replaces it moves keys it finds in the store to its first card, and a Tab pressed on the
        // way there would take them on to the second.
        ASSERT_TRUE(pumpUntil([this] { return probe.shows("Coffee voucher") && !probe.shows("Headphones"); },
                              ScreenProbeClient::patience))
            << "the products of ada's country did not show: " << probe.focusDescription();
        ASSERT_TRUE(probe.waitFocus("tabButton200")) << "the keys left the Store button: " << probe.focusDescription();
        for (int i = 0; i < 8 && !probe.waitFocusKind("ProductCard", 0); ++i)
            ASSERT_TRUE(probe.press({"Tab"}));
        ASSERT_TRUE(probe.waitFocusKind("ProductCard")) << probe.focusDescription();
    }

    // ada's stored session, the program started with it, its window brought up by a second start and the
    // Store tab reached with the arrow key: the wallet, then the products; Tab leads to the first card.
    void openTheStoreAsAda()
    {
        storeAdasSession();
        start(program);
        ASSERT_TRUE(waitSent("GET", "^/users/me$", 1)) << "no refresh of the stored user";
        ASSERT_NO_FATAL_FAILURE(showWindow());
        ASSERT_TRUE(pressThenWait({"Right"}, "StatsTabID", "StoreTabID")) << "the Store tab did not open";
        ASSERT_TRUE(waitSent("POST", "^/get-user-wallet$", 1));
        ASSERT_TRUE(waitSent("GET", "^/get-products-country/", 1));
        ASSERT_NO_FATAL_FAILURE(tabFromTheStoreButtonToACard());
    }
};

TEST_F(StoreEndToEnd, signedInFromTheStoreRepeatedReturnsBuyOnceAndARefusedPurchaseChangesNothing)
{
    const std::string products = "^/get-products-country/" + enterprise + "/DE$";
    start(program);
    ASSERT_TRUE(pumpUntil([this] { return !server.requests({"probe"}).empty(); })) << "the program did not start";

    // A second start shows the running program's window; the arrow key moves from Stats to the Store tab,
    // which asks to sign in and sends nothing.
    ASSERT_NO_FATAL_FAILURE(showWindow());
    ASSERT_TRUE(pressThenWait({"Right"}, "StatsTabID", "StoreTabID")) << "the Store tab did not open";

    // The keys stay on the Store button; Tab leads past the tab buttons after it to the Sign in button, where
    // Return leads to the registration screen, Alt+S to signing in with e-mail; ada types her address and
    // password.
    ASSERT_TRUE(probe.waitShown("Sign in")) << probe.focusDescription();
    ASSERT_TRUE(probe.waitFocus("tabButton200")) << "the keys left the Store button: " << probe.focusDescription();
    for (int i = 0; i < 8 && !probe.waitFocus("Sign in", 0); ++i)
        ASSERT_TRUE(probe.press({"Tab"}));
    ASSERT_TRUE(probe.waitFocus("Sign in")) << probe.focusDescription();
    EXPECT_EQ(sent("", "^/(get-user-wallet|get-products-country|orders-list|purchase-product)"), 0);
    ASSERT_TRUE(pressThenWait({"Return"}, "StoreTabID", "UserRegistrationTabID")) << "the Sign in button led nowhere";
    ASSERT_TRUE(pressThenWait({"alt+s"}, "UserRegistrationTabID", "UserLoginTabID")) << "no sign-in screen";
    ASSERT_NO_FATAL_FAILURE(typeAddressAndPassword(QString::fromLatin1(fixture::adaEmail),
                                                   QString::fromLatin1(fixture::adaPassword)));
    ASSERT_TRUE(waitForPersonalStats(60)) << "ada was not signed in";
    ASSERT_TRUE(pressThenWait({"Left"}, "PersonalStatsTabID", "TeamsTabID"));
    ASSERT_TRUE(pressThenWait({"Left"}, "TeamsTabID", "StoreTabID")) << "the Store tab did not open again";

    // The wallet, then the products of ada's country; Tab leads to the first card.
    ASSERT_TRUE(waitSent("POST", "^/get-user-wallet$", 1));
    ASSERT_TRUE(waitSent("GET", products, 1)) << server.requests({"base", "GET", "^/get-products"}).dump();
    ASSERT_NO_FATAL_FAILURE(tabFromTheStoreButtonToACard());
    const int productLoads = sent("GET", "^/get-products-country/");

    // Return opens the card and presses Buy, Tab leads from the question's Cancel to Confirm, Return confirms;
    // the rest fall while the answer is held back.
    server.addFault({{"match", {{"path", "^/purchase-product$"}}}, {"delayMs", 1500}, {"times", 1}});
    ASSERT_TRUE(probe.press({"Return"}));
    ASSERT_TRUE(probe.pressOn("Buy", {"Return"})) << probe.focusDescription();
    ASSERT_TRUE(probe.pressOn("Cancel", {"Tab"})) << probe.focusDescription();
    ASSERT_TRUE(probe.pressOn("Confirm", {"Return", "Return", "Return"}, 150)) << probe.focusDescription();
    ASSERT_TRUE(waitSent("POST", "^/purchase-product$", 1)) << "no purchase went out";
    ASSERT_TRUE(waitSent("GET", "^/get-products-country/", productLoads + 1)) << "the products were not reloaded";
    // The receipt shows once the purchase has been answered; every Return had been handled before.
    ASSERT_TRUE(probe.waitFocus("Close")) << probe.focusDescription();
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
    ASSERT_NO_FATAL_FAILURE(closeTheReceipt());
    ASSERT_NO_FATAL_FAILURE(buyTheFocusedCard());
    ASSERT_TRUE(waitSent("POST", "^/purchase-product$", 2)) << "the second purchase did not go out";
    ASSERT_TRUE(probe.waitShown("purchaseOutcome")) << "the refusal was not shown";
    EXPECT_EQ(sent("POST", "^/purchase-product$"), 2);
    EXPECT_EQ(wallet(), json({{"availablePoints", 1000}, {"spentPoints", 600}}));
    EXPECT_EQ(orders(), 3u);
    EXPECT_EQ(sent("GET", "^/get-products-country/"), productsBefore) << "a refused purchase reloaded the products";
    EXPECT_EQ(sent("POST", "^/get-user-wallet$"), walletsBefore) << "a refused purchase reloaded the wallet";
}

// The arrows take the keys along the tab bar, wherever they were: from the first card to the Teams button,
// where Return presses the tab already shown, and on to each button in turn; never left on the tab before.
// Back in the store its products load again, and the keys stay on the Store button when they show, as on
// every tab; Left from there leads to the Stats button.
TEST_F(StoreEndToEnd, theArrowsTakeTheKeysAlongTheTabBar)
{
    ASSERT_NO_FATAL_FAILURE(openTheStoreAsAda());
    ASSERT_TRUE(pressThenWait({"Right"}, "StoreTabID", "TeamsTabID"));
    ASSERT_TRUE(probe.waitFocus("tabButton300")) << "Right on a card: " << probe.focusDescription();
    ASSERT_TRUE(probe.press({"Return"}));
    ASSERT_TRUE(pressThenWait({"Right"}, "TeamsTabID", "PersonalStatsTabID"));
    ASSERT_TRUE(probe.waitFocus("tabButton250")) << probe.focusDescription();
    ASSERT_TRUE(pressThenWait({"Left"}, "PersonalStatsTabID", "TeamsTabID"));
    ASSERT_TRUE(probe.waitFocus("tabButton300")) << probe.focusDescription();
    const int productLoads = sent("GET", "^/get-products-country/");
    ASSERT_TRUE(pressThenWait({"Left"}, "TeamsTabID", "StoreTabID"));
    ASSERT_TRUE(waitSent("GET", "^/get-products-country/", productLoads + 1)) << "the products did not load again";
    ASSERT_TRUE(probe.waitShown("Coffee voucher"));
    ASSERT_TRUE(probe.waitFocus("tabButton200")) << "the products took the keys: " << probe.focusDescription();
    ASSERT_TRUE(pressThenWait({"Left"}, "StoreTabID", "StatsTabID"));
    ASSERT_TRUE(probe.waitFocus("tabButton500")) << "Left in the store: " << probe.focusDescription();
}

// A key held down, as people hold it, acts once: Return on the focused card opens it, on Buy asks (the keys
// on the question's Cancel), Escape closes the question (the keys back on Buy) and then the popup, and on the
// receipt's Close closes it; nothing is bought by holding, nor by Return pressed twice quickly on Buy, and the
// window stays. Each hold lasts until the program has had the X server's repeats.
TEST_F(StoreEndToEnd, aHeldKeyOrAQuickSecondReturnActsOnceAndBuysNothing)
{
    ASSERT_NO_FATAL_FAILURE(openTheStoreAsAda());
    ASSERT_TRUE(waitSent("GET", "^/get-products-country/[^/]+/DE$", 1)) << "the products of ada's country were not asked for";
    ASSERT_TRUE(probe.waitFocus("Coffee voucher")) << probe.focusDescription();

    ASSERT_TRUE(probe.hold("Return")) << "no repeats of the held key: " << probe.focusDescription();
    ASSERT_TRUE(probe.waitFocus("Buy")) << probe.focusDescription();
    ASSERT_TRUE(probe.hold("Return"));
    ASSERT_TRUE(probe.waitFocus("Cancel")) << "the question did not stay: " << probe.focusDescription();
    EXPECT_TRUE(probe.shows("Confirm"));
    ASSERT_TRUE(probe.hold("Escape"));
    ASSERT_TRUE(probe.waitFocus("Buy")) << "the popup went with the question, or the keys did not go back to Buy: "
                                        << probe.focusDescription();
    EXPECT_FALSE(probe.shows("Confirm"));
    ASSERT_TRUE(probe.hold("Escape"));
    ASSERT_TRUE(probe.waitFocus("Coffee voucher")) << "the popup stayed or the window went: " << probe.focusDescription();
    EXPECT_FALSE(probe.shows("Buy"));

    // Return twice quickly on Buy: the first asks, the second is the rest of that press and answers nothing.
    ASSERT_TRUE(probe.press({"Return"}));
    ASSERT_TRUE(probe.pressOn("Buy", {"Return", "Return"}, 50)) << probe.focusDescription();
    ASSERT_TRUE(probe.waitFocus("Cancel")) << "the question did not open on Cancel: " << probe.focusDescription();
    EXPECT_TRUE(probe.shows("Confirm"));
    EXPECT_EQ(sent("POST", "^/purchase-product$"), 0);
    ASSERT_TRUE(probe.press({"Escape"}));
    ASSERT_TRUE(probe.waitFocus("Buy")) << "the keys did not go back to Buy: " << probe.focusDescription();
    EXPECT_FALSE(probe.shows("Confirm"));
    EXPECT_EQ(sent("POST", "^/purchase-product$"), 0);
    ASSERT_TRUE(probe.press({"Escape"}));
    ASSERT_TRUE(probe.waitFocus("Coffee voucher")) << probe.focusDescription();

    // One purchase by single presses; then Return held on the receipt's Close closes it and opens nothing.
    ASSERT_NO_FATAL_FAILURE(buyTheFocusedCard());
    ASSERT_TRUE(probe.waitFocus("Close")) << "no receipt: " << probe.focusDescription();
    ASSERT_TRUE(probe.hold("Return"));
    ASSERT_TRUE(probe.waitFocus("Coffee voucher")) << probe.focusDescription();
    EXPECT_FALSE(probe.shows("Buy")) << "the held key opened the card again";
    EXPECT_EQ(sent("POST", "^/purchase-product$"), 1);
    EXPECT_EQ(orders(), 3u);
    EXPECT_TRUE(windowShown("StoreTabID"));
}

}  // namespace

namespace {

// The purchase answer carries no wallet, so the store asks for it again: the cards take the wallet it
// then shows (400 points: the cinema ticket for 800 is out of reach), not the one from before the purchase.
TEST_F(StoreEndToEnd, thePurchasedProductsCardsFollowTheWalletLoadedAfterAnAnswerWithoutOne)
{
    ASSERT_NO_FATAL_FAILURE(openTheStoreAsAda());
    // The first list is everybody's ("All"); the one to compare with is ada's country's, once it is known, which
    // has no headphones.
    ASSERT_TRUE(waitSent("GET", "^/get-products-country/[^/]+/DE$", 1)) << "the products of ada's country were not asked for";
    QImage before;
    const auto priceBoxes = [&](const QColor& colour) { return pixelsOf(before, paintedPriceBox(colour)); };
    ASSERT_TRUE(pumpUntil([&] {
        if (probe.shows("Headphones"))
            return false;
        before = windowImage(visibleWindow("StoreTabID"));
        return priceBoxes(velmora::highValueBarColor()) > 0 && priceBoxes(velmora::lowValueBarColor()) > 0;
    })) << "the cards did not show their prices";
    const int affordableBefore = priceBoxes(velmora::highValueBarColor());
    const int outOfReachBefore = priceBoxes(velmora::lowValueBarColor());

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
    // The cinema ticket's card: Tab from the first card along the cards of ada's country, each in turn, until
    // it has the keyboard; open it, Buy, Confirm; then close the receipt.
    ASSERT_TRUE(probe.waitFocus("Coffee voucher")) << probe.focusDescription();
    ASSERT_TRUE(step("Tab", "Paperback book"));
    ASSERT_TRUE(step("Tab", "Cinema ticket"));
    ASSERT_NO_FATAL_FAILURE(buyTheFocusedCard());
    ASSERT_TRUE(waitSent("POST", "^/purchase-product$", 1)) << "no purchase went out";
    ASSERT_TRUE(waitSent("POST", "^/get-user-wallet$", 2)) << "the wallet was not asked for again";
    ASSERT_NO_FATAL_FAILURE(closeTheReceipt());

    // The cards go by the 400 points the store loaded last.
    QImage after;
    const auto priceBoxesAfter = [&](const QColor& colour) { return pixelsOf(after, paintedPriceBox(colour)); };
    pumpUntil([&] {
        after = windowImage(visibleWindow("StoreTabID"));
        return priceBoxesAfter(velmora::highValueBarColor()) < affordableBefore * 3 / 4
               && priceBoxesAfter(velmora::lowValueBarColor()) > outOfReachBefore * 3 / 2;
    });
    EXPECT_LT(priceBoxesAfter(velmora::highValueBarColor()), affordableBefore * 3 / 4) << "a card still goes by 1200 points";
    EXPECT_GT(priceBoxesAfter(velmora::lowValueBarColor()), outOfReachBefore * 3 / 2);
}

}  // namespace

namespace {

// The master window's id while it shows this tab and holds the keyboard, or "".
QString activeWindowShowing(const QString& tab)
{
    const QString window = visibleWindow(tab);
    if (window.isEmpty() || runTool("xdotool", {"getactivewindow"}).trimmed() != window)
        return {};
    return window;
}

// ada's stored session, the program with the screen probe in it, the master window brought up by a second
// start and holding the keyboard on the Store tab, whose cards show.
class StoreWithProbe : public StoreEndToEnd {
protected:
    StoreWithProbe() : probe(home.filePath(QStringLiteral("screen-probe"))) {}

    void openStoreWithItsCards()
    {
        storeAdasSession();
        program.setProcessEnvironment(
            probeEnvironment(programEnvironment(home.path(), bus.address), home.filePath(QStringLiteral("screen-probe"))));
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(VELMORA_PROGRAM), {});
        ASSERT_TRUE(program.waitForStarted(10'000));
        ASSERT_TRUE(waitSent("GET", "^/users/me$", 1)) << "no refresh of the stored user";
        start(second);
        ASSERT_TRUE(second.waitForFinished(15'000));
        ASSERT_TRUE(pumpUntil([] { return windowShown("StatsTabID"); }, 20)) << "the master window did not show";
        activateWindow("StatsTabID");
        ASSERT_TRUE(pumpUntil([] { return !activeWindowShowing("StatsTabID").isEmpty(); }, 20)) << "the window has no focus";
        pressKeys({"Right"}, 0);
        ASSERT_TRUE(pumpUntil([] { return windowShown("StoreTabID"); }, 20)) << "the Store tab did not open";
        ASSERT_TRUE(pumpUntil([this] { return probe.find("Coffee voucher").has_value(); })) << "no cards";
    }

    ScreenProbeClient probe;
};

// The question before a purchase stands alone: the popup's own Buy and Cancel are not shown beside it.
// Escape closes the question, the next the popup, and only the third hides the window.
TEST_F(StoreWithProbe, escapeClosesTheQuestionThenThePopupThenTheWindow)
{
    openStoreWithItsCards();
    ASSERT_TRUE(probe.click("Coffee voucher"));
    ASSERT_TRUE(pumpUntil([this] { return probe.find("Buy").has_value(); })) << "no purchase popup";
    ASSERT_TRUE(probe.click("Buy"));
    ASSERT_TRUE(pumpUntil([this] { return probe.find("Confirm").has_value(); })) << "no question";
    EXPECT_FALSE(probe.find("Buy").has_value()) << "the popup's Buy shows beside the question";
    const QStringList faults = probe.faults();
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();

    ASSERT_TRUE(pumpUntil([] { return !activeWindowShowing("StoreTabID").isEmpty(); }, 20)) << "the window has no focus";
    pressKeys({"Escape"}, 0);
    ASSERT_TRUE(pumpUntil([this] { return !probe.find("Confirm").has_value(); })) << "the question stayed";
    ASSERT_TRUE(pumpUntil([this] { return probe.find("Buy").has_value(); })) << "the popup went with the question";
    EXPECT_TRUE(windowShown("StoreTabID"));

    pressKeys({"Escape"}, 0);
    ASSERT_TRUE(pumpUntil([this] { return !probe.find("Buy").has_value(); })) << "the popup stayed";
    EXPECT_TRUE(probe.find("Coffee voucher").has_value()) << "the window went with the popup";

    pressKeys({"Escape"}, 0);
    ASSERT_TRUE(pumpUntil([] { return !windowShown("StoreTabID"); }, 20)) << "the window stayed";
    EXPECT_EQ(sent("POST", "^/purchase-product$"), 0);
}

// With the server stopped, away to another tab and back: the wallet cannot be had, so the products are not
// asked for, and the cards from before say they may be out of date.
TEST_F(StoreWithProbe, cardsFromBeforeTheServerStoppedSayTheyMayBeOutOfDate)
{
    openStoreWithItsCards();
    EXPECT_FALSE(probe.find("staleListNote").has_value());
    server.addFault({{"match", {{"path", "^/"}}}, {"drop", "reset"}, {"times", 1000}});
    const int wallets = sent("POST", "^/get-user-wallet$");
    ASSERT_TRUE(pumpUntil([] { return !activeWindowShowing("StoreTabID").isEmpty(); }, 20)) << "the window has no focus";
    pressKeys({"Right"}, 0);
    ASSERT_TRUE(pumpUntil([] { return windowShown("TeamsTabID"); }, 20)) << "the Teams tab did not open";
    pressKeys({"Left"}, 0);
    ASSERT_TRUE(pumpUntil([] { return windowShown("StoreTabID"); }, 20)) << "the Store tab did not open again";
    ASSERT_TRUE(waitSent("POST", "^/get-user-wallet$", wallets + 1)) << "the wallet was not asked for";
    ASSERT_TRUE(pumpUntil([this] { return probe.find("staleListNote").has_value(); })) << "no out-of-date line";
    EXPECT_TRUE(probe.find("Coffee voucher").has_value());
}

}  // namespace
