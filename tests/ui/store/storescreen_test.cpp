// The store tab offscreen against the product-server double: the page by user state, the header and the
// wallet line, the two tabs, affordability, the purchase with its one request, the receipt, and what a
// change of user clears.
#include "storescreentestsupport.h"

#include "support/buttonkeys.h"

#include "foundation/constants.h"
#include "ui/store/availableproductstab.h"
#include "ui/store/cardgrid.h"
#include "ui/store/listloadingsign.h"
#include "ui/store/productcard.h"
#include "ui/store/productdetailspopup.h"
#include "ui/store/purchasepopup.h"
#include "ui/store/receiptpopup.h"
#include "ui/store/recentpurchasestab.h"
#include "ui/store/stalelistnote.h"
#include "widgets/readablecolour.h"
#include "widgets/screencheck.h"
#include "widgets/screenpanel.h"
#include "ui/store/storeviewcontroller.h"
#include "ui/store/storeviewparts.h"
#include "widgets/elidinglabel.h"
#include "widgets/flatbutton.h"
#include "widgets/imageview.h"
#include "widgets/wrappinglabel.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QSignalSpy>
#include <QTest>

#include <ctime>
#include <map>

using namespace velmora;
using namespace velmora::storetest;
using namespace velmora::storeui;
using nlohmann::json;

namespace {

// A product with everything a purchase needs, an id and a price; tests take one field away or
// replace one to see its effect. It has no picture, so showing it asks the server for none.
store::Product priced(qint64 price)
{
    store::Product p;
    p.id = QStringLiteral("65f1e0000000000000000009");
    p.name = QStringLiteral("Thing");
    p.price = price;
    return p;
}

// Success is set either way. An empty vector means a list with no products, while nullopt leaves
// data unset, which means that no list was sent; the tab treats the two differently.
store::StoreProducts answerWith(std::optional<std::vector<store::Product>> products)
{
    store::StoreProducts answer;
    answer.success = true;
    if (products)
        answer.data = store::DataClass{std::move(products)};
    return answer;
}

}  // namespace

// Each test drives the whole store screen as a user would, with clicks and keys, and checks three
// sides: what the widgets show, where the keyboard focus is, and which requests reached the server
// double. Time comes in two kinds: the world's clock moves by advance and runs the list delay and
// the banner, while server delays and qWait take real time. Faults added to the server change the
// answers to matching requests, and times limits how often.
class StoreScreenTest : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::ProductServerDouble> m_server;
    // The screen is built on the services and these on the world, so the declaration order lets
    // members go in reverse, user first. makeScreen and cleanup reset them by hand in that order
    // too.
    std::unique_ptr<StoreWorld> m_world;
    std::unique_ptr<StoreScreenServices> m_services;
    std::unique_ptr<StoreViewController> m_screen;

    // Run by init before each test, and again by a test that needs another request timeout. The
    // default of 60 seconds is long enough not to end the delayed answers used here.
    void makeScreen(int timeoutMs = 60'000)
    {
        m_screen.reset();
        m_services.reset();
        // The old world goes first: it unregisters the shared banner, which the new one registers.
        m_world.reset();
        m_world = std::make_unique<StoreWorld>(*m_server, timeoutMs);
        m_services = std::make_unique<StoreScreenServices>(m_world->services());
        m_screen = std::make_unique<StoreViewController>(*m_services);
        m_screen->resize(560, 600);
    }
    // Shows the tab, waits for the wallet, lets the list delay pass and waits for the list.
    void showAndLoad()
    {
        // The order matters: the list's delay of 0.1 s begins when the wallet has come, so moving
        // the clock before that would start no request and the last wait would run out.
        m_screen->show();
        QVERIFY(spinUntil([this] { return m_screen->wallet().has_value(); }));
        m_world->clock.advance(0.1);
        QVERIFY(spinUntil([this] { return m_screen->productsTab()->storeProducts().has_value(); }));
    }
    // The label's raw text, with the bold tags around the number, so expected values have to
    // contain them as well.
    QString walletLine() const { return m_screen->availablePoints()->text(); }
    // Recent purchases, clicked to and loaded.
    bool openRecentOrders()
    {
        m_screen->recentOrdersButton()->click();
        m_world->clock.advance(0.1);
        auto* orders = m_screen->ordersTab();
        return spinUntil([orders] { return orders->recentOrders().has_value(); });
    }
    const std::vector<ProductCard*>& cards() const { return m_screen->productsTab()->grid()->cards(); }
    PurchasePopup* popup() const { return m_screen->productsTab()->purchasePopup(); }
    // The path is a regular expression, and without a closing $ it counts each address that begins
    // this way, whatever the user or country. Tests that look for a new request therefore take the
    // count before the action and compare.
    int sentCount(const std::string& path) { return int(m_world->sent(path).size()); }
    // Shows the store in the active window and opens the first card with Return, which leaves the keys on Buy.
    void openTheFirstCardFromTheKeys()
    {
        showAndLoad();
        // hasFocus is true only in the active window, so without this step the focus checks would
        // fail however well the popup places its keys.
        QApplication::setActiveWindow(m_screen.get());
        QVERIFY(QTest::qWaitForWindowActive(m_screen.get()));
        cards()[0]->setFocus();
        QTest::keyClick(cards()[0], Qt::Key_Return);
        QVERIFY(popup()->buyButton()->hasFocus());
    }
    // Opens the first card, presses Buy and confirms.
    void buyFirstProduct()
    {
        // Index 0 is the coffee voucher for 200 points, within ada's 1200. The click calls act on
        // the buttons directly without moving the focus, and the method returns with the request
        // just started, so the caller waits for the answer.
        m_screen->productsTab()->showPurchasePopup(0);
        popup()->buyButton()->click();
        popup()->confirmButton()->click();
    }

private slots:
    void initTestCase()
    {
        // Receipts show dates in local time, and the expected texts are written for Berlin.
        qputenv("TZ", "Europe/Berlin");
        tzset();
        m_server = std::make_unique<testsupport::ProductServerDouble>();
    }
    void init()
    {
        m_server->reset();
        makeScreen();
    }
    void cleanup()
    {
        // The screen goes before the services and the world it works with.
        m_screen.reset();
        m_services.reset();
        m_world.reset();
    }

    void pageFollowsTheUserStateAndNothingIsSentWhenSignedOut_data()
    {
        // The state travels as an int, which needs no registration with Qt's meta types, and is
        // cast back in the test.
        QTest::addColumn<int>("state");
        QTest::newRow("no profile") << int(UserState::NoProfile);
        QTest::newRow("pending activation") << int(UserState::PendingActivation);
        QTest::newRow("unauthorized") << int(UserState::Unauthorized);
    }
    void pageFollowsTheUserStateAndNothingIsSentWhenSignedOut()
    {
        QFETCH(int, state);
        // Set before show, so the first choice of page already sees it; no notification is posted
        // here to correct the page later.
        m_world->state = UserState(state);
        m_screen->show();
        QCoreApplication::processEvents();
        QCOMPARE(m_screen->pages()->currentWidget(), m_screen->signedOutPage());
        QCOMPARE(m_world->countryLookups, 0);
        // Proving that nothing is sent needs time in which it could be sent. The count covers
        // requests of any path, not just the store's.
        QTest::qWait(200);
        QCOMPARE(int(m_world->server.requests({"base"}).size()), 0);
    }

    void theSignedOutPageStartsOnTheSignInButton()
    {
        // An empty name signs the user out.
        m_world->signIn(QString());
        int asked = 0;
        ScopedObserver observer(m_world->notifications,
                                m_world->notifications.addObserver(notifications::UserDidLogout, nullptr, nullptr,
                                                                   [&asked](const Notification&) { ++asked; }));
        m_screen->show();
        // The screen's own focusWidget gives the child that would get the keys, and works without
        // an active window, unlike hasFocus.
        QCOMPARE(m_screen->focusWidget(), m_screen->signInButton());
        QTest::keyClick(m_screen->signInButton(), Qt::Key_Return);
        QCOMPARE(asked, 1);
    }

    void withoutAServerTheTabSaysSoAndSendsNothing()
    {
        // Ada is still signed in here, so the page shown results from the absent address and not
        // from the user's state. It is removed before show, which is when the page is chosen.
        m_world->defaults->remove(server::settingkeys::kServerBaseUrl);
        m_screen->show();
        QCOMPARE(m_screen->pages()->currentWidget(), m_screen->noServerPage());
        // A sentence for the user; the setting's name is for the log.
        const auto* sentence = m_screen->noServerPage()->findChild<QLabel*>();
        QVERIFY(sentence);
        QCOMPARE(sentence->text(),
                 QStringLiteral("This feature needs the Velmora server, which is not set up on this computer."));
        QTest::qWait(200);
        QCOMPARE(int(m_world->server.requests({"base"}).size()), 0);
    }

    void signedInUserSeesHeaderWalletAndProductsForTheirCountry()
    {
        showAndLoad();
        QCOMPARE(m_screen->pages()->currentWidget(), m_screen->storePage());
        QCOMPARE(m_screen->storeName()->text(), QStringLiteral("🇩🇪 ACME LABS STORE"));
        // The tooltip carries the company's name in capitals, without the flag and the word STORE
        // that the title adds.
        QCOMPARE(ScreenCheck::readToolTip(m_screen->storeName()->toolTip()), QStringLiteral("ACME LABS"));
        QCOMPARE(m_screen->nameField()->text(), QStringLiteral("Ada Example"));
        QCOMPARE(m_world->countryLookups, 1);
        QCOMPARE(walletLine(), QStringLiteral("<b>1200</b> points available"));
        // The address names the company's id and the country code; the closing $ makes sure that
        // nothing follows the code.
        QCOMPARE(int(m_world->sent("^/get-products-country/65f19000000000000000e001/DE$").size()), 1);
        QCOMPARE(int(cards().size()), 3);
        QCOMPARE(cards()[0]->productName()->text(), QStringLiteral("Coffee voucher"));
        QCOMPARE(cards()[0]->accessibleName(), QStringLiteral("Coffee voucher"));
        QCOMPARE(cards()[0]->points()->text(), QStringLiteral("200 Points"));
        // 200 points are within the wallet's 1200, so the price box gets the colour for
        // affordable; the next card's 1500 are not.
        QCOMPARE(cards()[0]->priceBoxColor(), highValueBarColor());
        QCOMPARE(cards()[1]->priceBoxColor(), lowValueBarColor());  // 1500 > 1200
        QCOMPARE(m_screen->focusWidget(), static_cast<QWidget*>(cards()[0]));
    }

    void anAnswerForAHiddenTabLeavesTheKeyboardWhereTheUserIs()
    {
        showAndLoad();
        m_screen->recentOrdersButton()->setFocus();
        m_screen->hide();  // the user went to another tab before the list came
        // The answer is handed over directly, as a late one would come in. For a visible tab a new
        // list puts the focus on the first card; for a hidden one it must leave the focus where
        // the user put it.
        m_screen->productsTab()->showAnswer(answerWith(std::vector<store::Product>{priced(10)}), true, std::nullopt);
        QCOMPARE(m_screen->focusWidget(), static_cast<QWidget*>(m_screen->recentOrdersButton()));
    }

    void recentPurchasesShowSpentPointsAndOrders()
    {
        showAndLoad();
        const int productLoads = sentCount("^/get-products-country");
        m_screen->productButton()->click();  // the selected tab: nothing happens
        // Well past the 0.1 s list delay, so a load wrongly scheduled by the click would have been
        // sent by the time the count is compared.
        m_world->clock.advance(1);
        QTest::qWait(100);
        QCOMPARE(sentCount("^/get-products-country"), productLoads);

        m_screen->recentOrdersButton()->click();
        // The spent points come from the wallet already loaded, so the line changes with the click
        // itself, while the request for the orders still waits for its delay.
        QCOMPARE(walletLine(), QStringLiteral("<b>400</b> total points spent"));
        QCOMPARE(sentCount("^/orders-list"), 0);
        m_world->clock.advance(0.1);
        auto* orders = m_screen->ordersTab();
        QVERIFY(spinUntil([orders] { return orders->recentOrders().has_value(); }));
        QCOMPARE(int(orders->grid()->cards().size()), 2);
        QVERIFY(!orders->noOrderText()->isVisibleTo(orders));
    }

    // From the request to its answer, however slow, the list's area shows the loading sign, not a blank.
    void aListOnItsWayShowsTheLoadingSign_data()
    {
        QTest::addColumn<bool>("orders");
        QTest::newRow("products") << false;
        QTest::newRow("recent purchases") << true;
    }
    void aListOnItsWayShowsTheLoadingSign()
    {
        QFETCH(bool, orders);
        showAndLoad();
        const std::string path = orders ? "^/orders-list" : "^/get-products-country";
        // Three seconds of real time keep the answer away long enough to look at the sign. The
        // fault is added after showAndLoad, or the first load would use it up.
        m_world->server.addFault({{"match", {{"path", path}}}, {"delayMs", 3000}, {"times", 1}});
        const int before = sentCount(path);
        QWidget* area = orders ? static_cast<QWidget*>(m_screen->ordersTab()) : m_screen->productsTab();
        QWidget* sign = orders ? static_cast<QWidget*>(m_screen->ordersTab()->loadingSign())
                               : m_screen->productsTab()->loadingSign();
        QVERIFY(!sign->isVisible());
        // Two ways in: the purchases are loaded by choosing their tab, which needs the clock to
        // pass the delay, while loadAllProducts asks at once.
        if (orders) {
            m_screen->recentOrdersButton()->click();
            m_world->clock.advance(0.1);
        } else {
            m_screen->productsTab()->loadAllProducts();
        }
        // Waits for one more request than before, because the products were already loaded once
        // and a plain count above zero would be true at once.
        QVERIFY(spinUntil([&] { return sentCount(path) > before; }));
        QVERIFY(sign->isVisible());
        QVERIFY(area->rect().contains(sign->geometry()));
        // The distances across and down are added: one pixel off each way gives 2 and passes, two
        // and one give 3 and fail. That leaves room for halves rounded when the sign is centred.
        QVERIFY((sign->geometry().center() - area->rect().center()).manhattanLength() <= 2);
        QVERIFY(spinUntil([sign] { return !sign->isVisible(); }));
        QVERIFY(!m_screen->ordersTab()->staleNote()->isVisible());
        QVERIFY(!orders || m_screen->ordersTab()->recentOrders().has_value());
    }

    // On the store's dark panel every colour the sign takes stands out by 3:1, the first cycle's included.
    void theLoadingSignStandsOutFromTheStoresBackground()
    {
        widgets::ScreenPanel::applyPanelLook(m_screen.get());
        for (const widgets::Rainbow* sign : {static_cast<const widgets::Rainbow*>(m_screen->productsTab()->loadingSign()),
                                             static_cast<const widgets::Rainbow*>(m_screen->ordersTab()->loadingSign())}) {
            // The contrast below is measured against the sign's own backdrop, so that has to be
            // the panel's colour first; otherwise good ratios would say nothing about what the
            // user sees.
            QCOMPARE(sign->backdrop(), widgets::ScreenPanel::backgroundColor());
            for (const QColor& colour : sign->colours() + QList<QColor>{sign->foreground()})
                QVERIFY2(widgets::contrastRatio(colour, sign->backdrop()) >= widgets::readableLargeContrast,
                         qPrintable(colour.name()));
        }
    }

    // On opening, the list waits for the wallet: its sign shows from the start, and a wallet that cannot be
    // had leaves the list not loaded, said in its place.
    void theListWaitingForTheWalletShowsTheLoadingSign_data()
    {
        QTest::addColumn<int>("walletStatus");
        QTest::newRow("the wallet comes") << 200;
        QTest::newRow("the wallet fails") << 500;
    }
    void theListWaitingForTheWalletShowsTheLoadingSign()
    {
        QFETCH(int, walletStatus);
        // Without a status the fault only delays the real answer; the failing row adds one and
        // gets the same 1.5 s delay, so both rows pass through the same waiting stage.
        json fault = {{"match", {{"path", "^/get-user-wallet"}}}, {"delayMs", 1500}, {"times", 1}};
        if (walletStatus != 200)
            fault["status"] = walletStatus;
        m_world->server.addFault(fault);
        QWidget* sign = m_screen->productsTab()->loadingSign();
        m_screen->show();
        QVERIFY(spinUntil([this] { return sentCount("^/get-user-wallet") == 1; }));
        QVERIFY(sign->isVisible());
        if (walletStatus == 200) {
            QVERIFY(spinUntil([this] { return m_screen->wallet().has_value(); }));
            // The wallet is here but the list's delay has not passed on the test's clock, so the
            // products are not asked for yet and the sign must bridge this gap too.
            QVERIFY(sign->isVisible());
            m_world->clock.advance(0.1);
            QVERIFY(spinUntil([this] { return m_screen->productsTab()->storeProducts().has_value(); }));
            QVERIFY(!sign->isVisible());
        } else {
            QVERIFY(spinUntil([sign] { return !sign->isVisible(); }));
            QVERIFY(m_screen->productsTab()->staleNote()->isVisible());
            // A failed wallet ends the chain: the products are not requested at all, and the note
            // takes the place of the sign.
            QCOMPARE(sentCount("^/get-products-country"), 0);
        }
    }

    void anEmptyListDiffersFromNoData()
    {
        auto* tab = m_screen->productsTab();
        tab->showAnswer(answerWith(std::vector<store::Product>{}), true, std::nullopt);
        // The screen is not shown in this test, so isVisible would be false for everything;
        // isVisibleTo asks whether the widget would show if the tab did.
        QVERIFY(tab->noProductsView()->isVisibleTo(tab));
        tab->showAnswer(answerWith(std::nullopt), true, std::nullopt);
        QVERIFY(!tab->noProductsView()->isVisibleTo(tab));
        QCOMPARE(int(tab->grid()->cards().size()), 0);

        auto* orders = m_screen->ordersTab();
        store::RecentOrders empty;
        empty.success = true;
        empty.orders = std::vector<store::Order>{};
        orders->showAnswer(empty, true, std::nullopt);
        QVERIFY(orders->noOrderText()->isVisibleTo(orders));
        QCOMPARE(orders->noOrderText()->text(), QStringLiteral("No purchases yet."));
        // The same answer with the list taken away: success without orders must not be read as
        // having bought nothing.
        empty.orders.reset();
        orders->showAnswer(empty, true, std::nullopt);
        QVERIFY(!orders->noOrderText()->isVisibleTo(orders));
    }

    void affordabilityComesFromTheServersWallet_data()
    {
        // Wallet and outcome are QVariants because each has a third state: an invalid one stands
        // for points that are not known, which is neither 0 nor false.
        QTest::addColumn<QVariant>("available");
        QTest::addColumn<qint64>("price");
        QTest::addColumn<QVariant>("affordable");  // none: the points are not known
        // The boundary: exactly the price is enough, one point less is not.
        QTest::newRow("300 for 300") << QVariant(qint64(300)) << qint64(300) << QVariant(true);
        QTest::newRow("300 for 301") << QVariant(qint64(300)) << qint64(301) << QVariant(false);
        // At a price of 0 any known balance would do, so this shows that unknown points hold back
        // even a product that costs nothing.
        QTest::newRow("no wallet") << QVariant() << qint64(0) << QVariant();
        // A balance no wallet can hold is read as not known, as the wallet line shows it.
        QTest::newRow("negative balance") << QVariant(qint64(-10)) << qint64(0) << QVariant();
    }
    void affordabilityComesFromTheServersWallet()
    {
        QFETCH(QVariant, available);
        QFETCH(qint64, price);
        QFETCH(QVariant, affordable);
        const bool buyable = affordable.isValid() && affordable.toBool();
        auto* tab = m_screen->productsTab();
        m_screen->show();
        // The server's wallet comes first; the tab is then given the wallet of the row.
        QVERIFY(spinUntil([this] { return m_screen->wallet().has_value(); }));
        // The row's number goes through figures::read rather than Figure::known, so that -10 takes
        // the path of a server's value and comes out as not known.
        if (available.isValid())
            tab->setWallet(store::Wallet{{}, figures::read(figures::Kind::points, available), {}, {}});
        else
            tab->setWallet(std::nullopt);
        tab->showAnswer(answerWith(std::vector<store::Product>{priced(price)}), true, std::nullopt);
        QCOMPARE(tab->grid()->cards()[0]->priceBoxColor(), !affordable.isValid() ? QColor(0xB0, 0xB4, 0xBA)
                                                           : buyable             ? highValueBarColor()
                                                                                 : lowValueBarColor());
        tab->showPurchasePopup(0);
        QVERIFY(popup()->isVisible());
        QCOMPARE(popup()->buyButton()->text(), !affordable.isValid() ? QStringLiteral("Points not known yet")
                                               : buyable             ? QStringLiteral("Buy")
                                                                     : QStringLiteral("Not enough points"));
        // Buy is set in 14 points, the two longer sentences in 12.
        QCOMPARE(popup()->buyButton()->font().pointSize(), buyable ? 14 : 12);
        // Points not known: nothing to press yet, and said so to a screen reader.
        QCOMPARE(popup()->buyButton()->isEnabled(), affordable.isValid());
        QCOMPARE(QAccessible::queryAccessibleInterface(popup()->buyButton())->state().disabled, !affordable.isValid());
        // Pressed in each row: a disabled button ignores the click, and the enabled one that reads
        // Not enough points must not ask either, so the question appears for the buyable row
        // alone.
        popup()->buyButton()->click();
        QCOMPARE(popup()->confirmation()->isVisible(), buyable);
        if (buyable)
            QCOMPARE(popup()->question()->text(), QStringLiteral("Buy Thing for %1 Points?").arg(price));
        // The list keeps its own flag: only the popup's copy was marked.
        QVERIFY(!tab->storeProducts()->data->products->at(0).canPurchase);
    }

    // The popup opened before the user's points were read goes by them once they are: Buy for enough, and
    // "Not enough points" only for points known to fall short. Until then Buy is disabled: the keys stay in
    // the popup (Return presses nothing) and go to Buy once it can act.
    void aPopupOpenedBeforeThePointsAreReadGoesByThemOnceRead()
    {
        auto* tab = m_screen->productsTab();
        m_screen->show();
        QApplication::setActiveWindow(m_screen.get());
        QVERIFY(QTest::qWaitForWindowActive(m_screen.get()));
        QVERIFY(spinUntil([this] { return m_screen->wallet().has_value(); }));
        // Done after the server's wallet has come, because a wallet arriving later would replace
        // the unknown one and end the state under test.
        tab->setWallet(std::nullopt);
        tab->showAnswer(answerWith(std::vector<store::Product>{priced(500)}), true, std::nullopt);
        tab->showPurchasePopup(0);
        QCOMPARE(popup()->buyButton()->text(), QStringLiteral("Points not known yet"));
        QVERIFY(!popup()->buyButton()->isEnabled());
        QVERIFY(QAccessible::queryAccessibleInterface(popup()->buyButton())->state().disabled);
        // A disabled button cannot hold the focus, so the popup itself takes it; that keeps Return
        // and Escape from reaching the cards behind.
        QCOMPARE(m_screen->focusWidget(), static_cast<QWidget*>(popup()));
        QTest::keyClick(popup(), Qt::Key_Return);
        QVERIFY(!popup()->confirmation()->isVisible());
        // The price is 500, so 1200 points give Buy and 100 give Not enough points. Both leave the
        // button enabled with the keys on it, and the accessible name must follow the visible
        // text.
        for (const auto& [points, text] : {std::pair{qint64(1200), QStringLiteral("Buy")},
                                           std::pair{qint64(100), QStringLiteral("Not enough points")}}) {
            tab->setWallet(store::Wallet{{}, figures::Figure::known(double(points)), {}, {}});
            QCOMPARE(popup()->buyButton()->text(), text);
            QCOMPARE(popup()->buyButton()->accessibleName(), text);
            QVERIFY(popup()->buyButton()->isEnabled());
            QVERIFY(popup()->buyButton()->hasFocus());
        }
        // The loop ended with 100 points, so the wallet is raised again before Buy is pressed.
        tab->setWallet(store::Wallet{{}, figures::Figure::known(1200), {}, {}});
        popup()->buyButton()->click();
        QVERIFY(popup()->confirmation()->isVisible());
        // Points read again, and short now: the question is no longer asked.
        tab->setWallet(store::Wallet{{}, figures::Figure::known(100), {}, {}});
        QVERIFY(!popup()->confirmation()->isVisible());
        QCOMPARE(popup()->buyButton()->text(), QStringLiteral("Not enough points"));
    }

    void aProductWithoutPriceOrIdCannotBeBought()
    {
        auto* tab = m_screen->productsTab();
        m_screen->show();
        // A thousand points against a price of 1, so a refusal cannot come from the balance; what
        // is left is the absent price or id.
        tab->setWallet(store::Wallet{{}, figures::Figure::known(1000), {}, {}});
        store::Product noPrice = priced(1);
        noPrice.price.reset();
        store::Product noId = priced(1);
        noId.id.reset();
        tab->showAnswer(answerWith(std::vector<store::Product>{noPrice, noId}), true, std::nullopt);
        QCOMPARE(tab->grid()->cards()[0]->points()->text(), QStringLiteral("— Points"));  // unknown, not a long string
        for (int i = 0; i < 2; ++i) {
            tab->showPurchasePopup(i);
            QCOMPARE(popup()->buyButton()->text(), QStringLiteral("Not available"));
            popup()->buyButton()->click();
            QVERIFY(!popup()->confirmation()->isVisible());
            // Closes the popup before the next turn opens it for the other product.
            popup()->cancelButton()->click();
        }
        QTest::qWait(100);
        QCOMPARE(sentCount("^/purchase-product"), 0);
    }

    // Names, descriptions, coupons and messages come from the server and are shown as written, never as
    // markup: in the header, the cards, the purchase popup and its question, the receipt, their tooltips
    // and the banner.
    void textsFromTheServerShowAsWritten_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("bold") << "<b>x</b>";
        QTest::newRow("comment") << "a<!--";
        QTest::newRow("picture") << "<img src=/x>";
    }
    void textsFromTheServerShowAsWritten()
    {
        QFETCH(QString, text);
        m_world->user->fullname = text;
        m_world->user->companyName = text;
        auto* tab = m_screen->productsTab();
        m_screen->show();
        // The user's names were changed after the screen was built, so the header is told to read
        // them again.
        m_screen->updateStoreHeader();
        tab->setWallet(store::Wallet{{}, figures::Figure::known(1000), {}, {}});
        store::Product product = priced(100);
        product.name = text;
        product.productDescription = text;
        tab->showAnswer(answerWith(std::vector<store::Product>{product}), true, std::nullopt);
        tab->showPurchasePopup(0);
        popup()->buyButton()->click();
        QVERIFY(popup()->confirmation()->isVisible());
        store::Order order;
        order.orderNumber = order.couponCode = text;
        order.product = product;
        store::RecentOrders orders;
        orders.success = true;
        orders.orders = std::vector<store::Order>{order};
        m_screen->ordersTab()->showAnswer(orders, true, std::nullopt);
        m_screen->ordersTab()->showReceiptPopup(0);
        // A failed answer with the row's text as its message, which takes the text to the banner
        // as well.
        tab->showAnswer(std::nullopt, false, text);

        QStringList read;
        QStringList tips;
        // findChildren goes through all levels and includes hidden widgets, so texts on the tab
        // not selected and behind the open question are read too.
        for (const QLabel* label : m_screen->findChildren<QLabel*>())
            read << ScreenCheck::readText(label);
        for (const QWidget* widget : m_screen->findChildren<QWidget*>())
            tips << ScreenCheck::readToolTip(widget->toolTip());
        const QString all = read.join(" | ");
        QVERIFY2(read.count(text) >= 6, qPrintable(all));  // header twice, card twice, popup twice, receipt...
        QVERIFY2(read.contains("Buy " + text + " for 100 Points?"), qPrintable(all));
        QVERIFY2(tips.count(text) >= 2, qPrintable(tips.join(" | ")));
        // The header's tooltip has the company in capitals, so the bold row must appear there as
        // <B>X</B>, tags included.
        QVERIFY(tips.contains(text.toUpper()));
        QVERIFY(spinUntil([this, text] { return m_world->bannerText() == text; }));
        QCOMPARE(m_world->banner->textField()->textFormat(), Qt::PlainText);
    }

    // A product's name of two lines lies under its picture in the popup, also when a short window leaves the
    // popup less room than it would like: the picture gives way, it is never drawn over.
    void aNameOfTwoLinesNeverLiesOverThePicture_data()
    {
        QTest::addColumn<int>("height");
        QTest::newRow("a window with room") << 660;
        QTest::newRow("a short window") << 330;
    }
    void aNameOfTwoLinesNeverLiesOverThePicture()
    {
        QFETCH(int, height);
        m_screen->resize(600, height);
        m_screen->show();
        auto* tab = m_screen->productsTab();
        tab->setWallet(store::Wallet{{}, figures::Figure::known(1000), {}, {}});
        store::Product product = priced(100);
        // The line break forces two lines at any width and font, so the test does not hang on how
        // the text wraps.
        product.name = QStringLiteral("A product named\non two lines");
        product.productDescription = QStringLiteral("What it is.");
        tab->showAnswer(answerWith(std::vector<store::Product>{product}), true, std::nullopt);
        tab->showPurchasePopup(0);
        QTRY_VERIFY(popup()->isVisible());
        QApplication::processEvents();
        // Picture and name are both turned into the popup's coordinates, because geometry is
        // relative to each widget's own parent and could not be compared if these differ.
        const auto place = [this](const QWidget* widget) { return QRect(widget->mapTo(popup(), QPoint(0, 0)), widget->size()); };
        const QRect picture = place(popup()->productImage());
        const QRect name = place(popup()->productName());
        QVERIFY2(!picture.intersects(name), qPrintable(QStringLiteral("picture %1,%2 %3x%4, name at %5")
                                                           .arg(picture.x()).arg(picture.y()).arg(picture.width())
                                                           .arg(picture.height()).arg(name.y())));
        // No overlap could also be had by squashing the name, so it must keep the height of both
        // its lines.
        QVERIFY(name.height() >= 2 * popup()->productName()->fontMetrics().lineSpacing());
    }

    // In a short window (the store on an 800x600 screen) the picture gives way to an ordinary description of two
    // sentences, which shows whole; only where no room is left for it is the description shortened.
    void theDescriptionGetsTheLinesThereIsRoomFor_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("whole");
        QTest::newRow("a window with room") << 660 << true;
        QTest::newRow("the store on an 800x600 screen") << 460 << true;
        QTest::newRow("a very short window") << 300 << false;
    }
    void theDescriptionGetsTheLinesThereIsRoomFor()
    {
        QFETCH(int, height);
        QFETCH(bool, whole);
        m_screen->resize(560, height);
        m_screen->show();
        auto* tab = m_screen->productsTab();
        tab->setWallet(store::Wallet{{}, figures::Figure::known(1000), {}, {}});
        store::Product product = priced(100);
        product.name = QStringLiteral("A product whose name is long enough to take two lines of the popup");
        product.productDescription = QStringLiteral("A voucher for one hot drink of your choice at the corner café, "
                                                    "any day of the week. Show the code at the counter when you "
                                                    "order and it is taken off the bill.");
        tab->showAnswer(answerWith(std::vector<store::Product>{product}), true, std::nullopt);
        tab->showPurchasePopup(0);
        QTRY_VERIFY(popup()->isVisible());
        auto* description = static_cast<widgets::WrappingLabel*>(popup()->productDetails());
        // Shortening depends on the room the layout gives, which may settle after the popup is
        // shown, hence the repeated check. The last row expects the opposite: at height 300 the
        // description has to be shortened.
        QTRY_COMPARE(!description->isElided(), whole);
        const QRect picture(popup()->productImage()->mapTo(popup(), QPoint(0, 0)), popup()->productImage()->size());
        // The picture must end above the name in each window, also where it has given up most of
        // its height.
        QVERIFY(picture.bottom() < popup()->productName()->mapTo(popup(), QPoint(0, 0)).y());
    }

    void benCanBuyNothing()
    {
        // Before the first show, so the first wallet and list asked for are already ben's.
        m_world->signIn(QStringLiteral("ben"));
        showAndLoad();
        QCOMPARE(walletLine(), QStringLiteral("<b>50</b> points available"));
        for (ProductCard* card : cards())
            QCOMPARE(card->priceBoxColor(), lowValueBarColor());
    }

    // One point is one point, on both tabs' wallet lines, on a card and in the question to buy it.
    void aSinglePointIsSaidInTheSingular()
    {
        // One answer serves both lines: the products tab reads availablePoints, the purchases tab
        // spentPoints, and both are 1.
        m_world->server.addFault({{"match", {{"path", "^/get-user-wallet"}}},
                                  {"status", 200},
                                  {"body", {{"availablePoints", 1}, {"spentPoints", 1}}}});
        showAndLoad();
        QCOMPARE(walletLine(), QStringLiteral("<b>1</b> point available"));
        auto* tab = m_screen->productsTab();
        tab->showAnswer(answerWith(std::vector<store::Product>{priced(1)}), true, std::nullopt);
        QCOMPARE(cards()[0]->points()->text(), QStringLiteral("1 Point"));
        tab->showPurchasePopup(0);
        popup()->buyButton()->click();
        QCOMPARE(popup()->question()->text(), QStringLiteral("Buy Thing for 1 Point?"));
        popup()->cancelButton()->click();
        popup()->cancelButton()->click();
        m_screen->recentOrdersButton()->click();
        QCOMPARE(walletLine(), QStringLiteral("<b>1</b> total point spent"));
    }

    void aFailedReloadKeepsTheCards()
    {
        showAndLoad();
        m_world->server.addFault({{"match", {{"path", "^/get-products-country"}}}, {"status", 500}, {"body", "{}"}, {"times", 1}});
        m_screen->productsTab()->loadAllProducts();
        QVERIFY(spinUntil([this] { return !m_world->bannerText().isEmpty(); }));
        // The sentence is made from the status code, since the body {} has no message to show.
        QCOMPARE(m_world->bannerText(), QStringLiteral("Invalid response status code 500 received."));
        QCOMPARE(int(cards().size()), 3);
    }

    void adaBuysTheCoffeeVoucher()
    {
        showAndLoad();
        // An active window, so the focus moves as it does for a user.
        QApplication::setActiveWindow(m_screen.get());
        QVERIFY(QTest::qWaitForWindowActive(m_screen.get()));
        // Connected before the purchase, because the reload starts with its answer; the first load
        // is over, so a count of 1 means the reload.
        QSignalSpy reloaded(m_screen->productsTab(), &AvailableProductsTab::productsShown);
        cards()[0]->setFocus();
        QTest::keyClick(cards()[0], Qt::Key_Return);
        QVERIFY(popup()->isVisible());
        QCOMPARE(popup()->productName()->text(), QStringLiteral("Coffee voucher"));
        QCOMPARE(popup()->productPrice()->text(), QStringLiteral("200 Points"));
        popup()->buyButton()->click();
        popup()->confirmButton()->click();
        auto* receipt = m_screen->productsTab()->receiptPopup();
        QVERIFY(spinUntil([receipt] { return receipt->isVisible(); }));
        QVERIFY(!popup()->isVisible());
        QCOMPARE(receipt->orderNumber()->text(), QStringLiteral("ORD-0003"));
        // 1200 less the 200 of the voucher. The line and the stored wallet are checked separately,
        // so neither can lag behind the other.
        QCOMPARE(walletLine(), QStringLiteral("<b>1000</b> points available"));
        // whole() may have no value; -1 stands in for that and cannot equal the expected number,
        // so unknown points fail the check.
        QCOMPARE(m_screen->wallet()->availablePoints.whole().value_or(-1), qint64(1000));
        // The first load and the one after the purchase make two list requests, against a single
        // purchase.
        QCOMPARE(int(m_world->waitSent("^/get-products-country", 2).size()), 2);
        QCOMPARE(sentCount("^/purchase-product"), 1);
        // The reload replaced the card that opened the purchase; closing still hands the keyboard to a card.
        QVERIFY(spinUntil([&reloaded] { return reloaded.count() == 1; }));
        receipt->closeButton()->click();
        QVERIFY(!receipt->isVisible());
        QCOMPARE(m_screen->focusWidget(), static_cast<QWidget*>(cards()[0]));
    }

    void repeatedConfirmsAndReturnsSendOnePurchase()
    {
        showAndLoad();
        // Keeps the purchase under way for 1.5 s, so that the second Confirm, the Returns and the
        // click on the other tab all fall into the wait.
        m_world->server.addFault({{"match", {{"path", "^/purchase-product"}}}, {"delayMs", 1500}, {"times", 1}});
        buyFirstProduct();
        popup()->confirmButton()->click();
        QVERIFY(popup()->isBusy());
        QVERIFY(!popup()->buyButton()->isEnabled());
        QVERIFY(popup()->cancelButton()->isEnabled());  // the way out of a wait that does not end
        QVERIFY(!m_screen->allowsArrowKeyTabSwitch());
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(popup(), Qt::Key_Return);
        // The tabs are locked during a purchase, so the click has no effect and the products stay
        // selected.
        m_screen->recentOrdersButton()->click();
        QVERIFY(m_screen->productsSelected());
        auto* receipt = m_screen->productsTab()->receiptPopup();
        QVERIFY(spinUntil([receipt] { return receipt->isVisible(); }));
        // A second request could still follow the first answer; the pause gives it time to show up
        // in the count.
        QTest::qWait(300);
        QCOMPARE(sentCount("^/purchase-product"), 1);
        const json state = m_world->server.state();
        // The server's own books say the same: one charge takes 1200 to 1000, two would leave 800.
        QCOMPARE(state["wallets"][kAda.toStdString()]["availablePoints"].get<int>(), 1000);
    }

    // The question opens on its safe answer: Return pressed once more on Buy, or with the keys left where
    // they were, answers Cancel and buys nothing; Confirm is the next stop of Tab.
    void aSecondReturnOnBuyAnswersTheQuestionWithCancel()
    {
        openTheFirstCardFromTheKeys();
        // Keys go to the application's focus widget, where a user's key press would land, so a
        // wrongly placed focus makes the test fail.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(popup()->confirmation()->isVisible());
        QCOMPARE(QApplication::focusWidget(), popup()->confirmCancelButton());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), popup()->confirmButton());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!popup()->confirmation()->isVisible());
        QVERIFY(popup()->buyButton()->hasFocus());
        // Return on the popup itself (the shade clicked) answers nothing either.
        QTest::keyClick(popup()->buyButton(), Qt::Key_Return);
        // With the question open, the focus is put on the popup itself, where it is after a click
        // beside the buttons; Return there closes the question and sends nothing.
        popup()->setFocus();
        QTest::keyClick(popup(), Qt::Key_Return);
        QVERIFY(!popup()->confirmation()->isVisible());
        QTest::qWait(200);
        QCOMPARE(sentCount("^/purchase-product"), 0);
    }

    // The arrows move the keys between the answers of the popup, and of its question, and never past them: the
    // keys stay on the popup in front, and no arrow answers anything.
    void theArrowsMoveBetweenTheAnswersOfThePopupInFront_data()
    {
        QTest::addColumn<bool>("asking");
        QTest::addColumn<QList<int>>("arrows");
        QTest::addColumn<QString>("keysOn");
        QTest::newRow("popup: Left") << false << QList<int>{Qt::Key_Left} << "Cancel";
        QTest::newRow("popup: Right, past the last") << false << QList<int>{Qt::Key_Right} << "Buy";
        // Cancel comes first and Buy last, and the keys start on Buy: the first Up reaches Cancel,
        // the second has nowhere to go and must not wrap round to Buy. Left and Up step back,
        // Right and Down forward.
        QTest::newRow("popup: Up, Up, past the first") << false << QList<int>{Qt::Key_Up, Qt::Key_Up} << "Cancel";
        QTest::newRow("popup: Left, Down") << false << QList<int>{Qt::Key_Left, Qt::Key_Down} << "Buy";
        QTest::newRow("question: Right") << true << QList<int>{Qt::Key_Right} << "Confirm";
        QTest::newRow("question: Down, Down, past the last") << true << QList<int>{Qt::Key_Down, Qt::Key_Down} << "Confirm";
        // The question starts on Cancel, its first answer, so Left must stay there and not leave
        // for the popup behind.
        QTest::newRow("question: Left, past the first") << true << QList<int>{Qt::Key_Left} << "Cancel";
    }
    void theArrowsMoveBetweenTheAnswersOfThePopupInFront()
    {
        QFETCH(bool, asking);
        QFETCH(QList<int>, arrows);
        QFETCH(QString, keysOn);
        openTheFirstCardFromTheKeys();
        if (asking) {
            popup()->buyButton()->click();
            QVERIFY(popup()->confirmation()->isVisible());
            QVERIFY(popup()->confirmCancelButton()->hasFocus());
        }
        // Cancel names a different button in the popup and in its question, so each case has a map
        // of its own and the row can use the text alone.
        const std::map<QString, QWidget*> answers =
            asking ? std::map<QString, QWidget*>{{"Cancel", popup()->confirmCancelButton()}, {"Confirm", popup()->confirmButton()}}
                   : std::map<QString, QWidget*>{{"Cancel", popup()->cancelButton()}, {"Buy", popup()->buyButton()}};
        // The focus widget is looked up again for each arrow, because the one before may have
        // moved it.
        for (const int arrow : arrows)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(arrow));
        QCOMPARE(QApplication::focusWidget(), answers.at(keysOn));
        QVERIFY(popup()->isVisible());
        QCOMPARE(popup()->confirmation()->isVisible(), asking);
        QTest::qWait(200);
        QCOMPARE(sentCount("^/purchase-product"), 0);
    }

    // A held key acts once: on a card it opens the popup, on Buy it asks, Escape closes one thing, and on the
    // receipt's Close it closes the receipt without opening the card again; nothing is bought by holding.
    void aHeldKeyActsOnceOnTheCardsPopupsAndReceipt_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void aHeldKeyActsOnceOnTheCardsPopupsAndReceipt()
    {
        QFETCH(int, key);
        showAndLoad();
        QApplication::setActiveWindow(m_screen.get());
        QVERIFY(QTest::qWaitForWindowActive(m_screen.get()));
        cards()[0]->setFocus();
        QVERIFY(cards()[0]->hasFocus());

        // If the held key went on acting, the press that opens the popup would also reach Buy,
        // which has the focus by then, and bring up the question. The next hold tests the same
        // step from the question to Cancel.
        testsupport::holdKey(Qt::Key(key));
        QVERIFY(popup()->isVisible());
        QVERIFY(!popup()->confirmation()->isVisible());
        QVERIFY(popup()->buyButton()->hasFocus());
        testsupport::holdKey(Qt::Key(key));
        QVERIFY(popup()->confirmation()->isVisible());
        QVERIFY(popup()->confirmCancelButton()->hasFocus());
        QVERIFY(!popup()->isBusy());
        // The question and the popup are two layers, so closing both takes two separate holds; a
        // held Escape that acted twice would leave no popup for the check below.
        testsupport::holdKey(Qt::Key_Escape);
        QVERIFY(!popup()->confirmation()->isVisible());
        QVERIFY(popup()->isVisible());
        testsupport::holdKey(Qt::Key_Escape);
        QVERIFY(!popup()->isVisible());
        QVERIFY(cards()[0]->hasFocus());
        QTest::qWait(200);
        QCOMPARE(sentCount("^/purchase-product"), 0);

        // One purchase, then the receipt's Close held.
        QTest::keyClick(cards()[0], Qt::Key_Return);
        QTest::keyClick(popup()->buyButton(), Qt::Key_Return);
        QTest::keyClick(popup()->confirmCancelButton(), Qt::Key_Tab);
        QTest::keyClick(popup()->confirmButton(), Qt::Key_Space);  // without the program's keys Return presses the default
        auto* receipt = m_screen->productsTab()->receiptPopup();
        // Waits for the focus and not just for the receipt to show, since the key must land on
        // Close.
        QVERIFY(spinUntil([receipt] { return receipt->closeButton()->hasFocus(); }));
        testsupport::holdKey(Qt::Key(key));
        QVERIFY(!receipt->isVisible());
        // The keys go back to the card once the receipt closes, so a key still held could open the
        // popup again; that it stays shut is the point here.
        QVERIFY(!popup()->isVisible());
        QVERIFY(cards()[0]->hasFocus());
        QTest::qWait(200);
        QCOMPARE(sentCount("^/purchase-product"), 1);
    }

    void aFailedPurchaseChangesNothing_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        // Each row is a fault written as JSON, to which the test adds the path and the count. A
        // message in an error body is shown alone, and a refusal is put behind a general sentence.
        // A 500 is told by its number; a body that is not JSON leaves the general sentence only.
        QTest::newRow("error body") << R"({"body":{"statusCode":401,"error":"Unauthorized","message":"Invalid token."}})"
                                    << "Invalid token.";
        QTest::newRow("refused") << R"({"body":{"success":false,"message":"Not enough points."}})"
                                 << "Product purchase failed. Not enough points.";
        QTest::newRow("server error") << R"({"status":500,"body":{}})" << "Invalid response status code 500 received.";
        QTest::newRow("not JSON") << R"({"body":"<html>"})" << "Product purchase failed, Please try again.";
    }
    void aFailedPurchaseChangesNothing()
    {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        showAndLoad();
        json rule = json::parse(fault.toStdString());
        rule["match"] = {{"path", "^/purchase-product"}};
        rule["times"] = 1;
        m_world->server.addFault(rule);
        // Both counts are taken before the attempt: a purchase that went through reloads the
        // products and an unconfirmed one the wallet, while a plain failure must do neither.
        const int productLoads = sentCount("^/get-products-country");
        const int walletLoads = sentCount("^/get-user-wallet");
        buyFirstProduct();
        QVERIFY(spinUntil([this] { return !m_world->bannerText().isEmpty(); }));
        QCOMPARE(m_world->bannerText(), message);
        QVERIFY(popup()->isVisible());
        // The popup is free again and keeps the message, so the user can read it and try once more
        // from the same place.
        QVERIFY(!popup()->isBusy());
        QVERIFY(popup()->outcome()->isVisible());
        QCOMPARE(popup()->outcome()->text(), message);
        QVERIFY(!m_screen->productsTab()->receiptPopup()->isVisible());
        QCOMPARE(walletLine(), QStringLiteral("<b>1200</b> points available"));
        QCOMPARE(m_screen->wallet()->availablePoints.whole().value_or(-1), qint64(1200));
        QCOMPARE(int(cards().size()), 3);
        QTest::qWait(200);
        QCOMPARE(sentCount("^/get-products-country"), productLoads);
        QCOMPARE(sentCount("^/get-user-wallet"), walletLoads);
        // A new attempt starts without the old outcome.
        popup()->buyButton()->click();
        QVERIFY(popup()->confirmation()->isVisible());
        QVERIFY(!popup()->outcome()->isVisibleTo(popup()));
        popup()->confirmCancelButton()->click();
        QVERIFY(!popup()->outcome()->isVisibleTo(popup()));
    }

    // The question stands alone with its one Cancel; Escape closes what is in front, one thing at a time,
    // and leaves the window to the next Escape when nothing of the store's is open.
    void theQuestionStandsAloneAndEscapeClosesOneThingAtATime()
    {
        showAndLoad();
        QApplication::setActiveWindow(m_screen.get());
        QVERIFY(QTest::qWaitForWindowActive(m_screen.get()));
        m_screen->productsTab()->showPurchasePopup(0);
        popup()->buyButton()->click();
        QVERIFY(popup()->confirmation()->isVisible());
        QStringList shownButtons;
        // Both the popup and its question have a button named Cancel. Counting the ones on show
        // proves that the popup's answers are hidden while the question is asked.
        for (const QPushButton* button : m_screen->findChildren<QPushButton*>())
            if (button->isVisible())
                shownButtons << button->text();
        QCOMPARE(shownButtons.count(QStringLiteral("Cancel")), 1);
        QVERIFY(popup()->confirmCancelButton()->isVisible());
        QVERIFY(!popup()->buyButton()->isVisible());

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!popup()->confirmation()->isVisible());
        QVERIFY(popup()->isVisible());
        QVERIFY(popup()->buyButton()->isVisible());
        // takeEscape returns true when it closed something and false when nothing of the store's
        // was open; on false the caller may use the Escape for the window.
        QVERIFY(m_screen->takeEscape());
        QVERIFY(!popup()->isVisible());
        QVERIFY(!m_screen->takeEscape());
        QCOMPARE(sentCount("^/purchase-product"), 0);

        // A receipt with its details: the details first, then the receipt.
        QVERIFY(openRecentOrders());
        auto* orders = m_screen->ordersTab();
        orders->showReceiptPopup(0);
        orders->receiptPopup()->detailsButton()->click();
        QVERIFY(orders->receiptPopup()->details()->isVisible());
        QVERIFY(m_screen->takeEscape());
        // The details lie over the receipt, so the first Escape takes them alone and the next one
        // the receipt.
        QVERIFY(!orders->receiptPopup()->details()->isVisible());
        QVERIFY(orders->receiptPopup()->isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!orders->receiptPopup()->isVisible());
        QVERIFY(!m_screen->takeEscape());
    }

    // Whatever closes by keys, the keys go back to the control that opened it, named and on show: from the
    // question and from a purchase that did not go through to Buy, from the receipt's details to Details,
    // from a popup or a receipt to its card.
    void theKeysGoBackToWhatOpenedWhatCloses_data()
    {
        // The first column selects the branch in the test and must match its strings exactly. The
        // second is what the control focused at the end is called: a button's text or a card's
        // accessible name.
        QTest::addColumn<QString>("closing");
        QTest::addColumn<QString>("opener");
        QTest::newRow("question, Escape") << "question Escape" << "Buy";
        QTest::newRow("question, its Cancel") << "question Cancel" << "Buy";
        QTest::newRow("refused purchase") << "refused" << "Buy";
        QTest::newRow("failed purchase") << "failed" << "Buy";
        QTest::newRow("wait left with Escape") << "wait left" << "Buy";
        QTest::newRow("purchase popup") << "popup" << "Coffee voucher";
        QTest::newRow("receipt of a purchase") << "receipt" << "Coffee voucher";
        QTest::newRow("receipt's details") << "details" << "Details";
        QTest::newRow("receipt of an order") << "order" << "Coffee voucher";
    }
    void theKeysGoBackToWhatOpenedWhatCloses()
    {
        QFETCH(QString, closing);
        QFETCH(QString, opener);
        showAndLoad();
        QApplication::setActiveWindow(m_screen.get());
        QVERIFY(QTest::qWaitForWindowActive(m_screen.get()));
        const auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
        // Just the three ways that need a purchase to go wrong get a fault; the others run against
        // the server's normal answers.
        if (closing == QLatin1String("refused"))
            m_world->server.addFault({{"match", {{"path", "^/purchase-product"}}},
                                      {"body", {{"success", false}, {"message", "Not enough points."}}},
                                      {"times", 1}});
        else if (closing == QLatin1String("failed"))
            m_world->server.addFault(
                {{"match", {{"path", "^/purchase-product"}}}, {"status", 500}, {"body", json::object()}, {"times", 1}});
        else if (closing == QLatin1String("wait left"))
            m_world->server.addFault({{"match", {{"path", "^/purchase-product"}}}, {"hang", true}, {"times", 1}});

        // Starts as the products tab's receipt and is exchanged for the purchases tab's in the
        // branch below, so that the closing checks look at the receipt that was used.
        auto* receipt = m_screen->productsTab()->receiptPopup();
        if (closing == QLatin1String("order") || closing == QLatin1String("details")) {
            QVERIFY(openRecentOrders());
            auto* orders = m_screen->ordersTab();
            receipt = orders->receiptPopup();
            orders->grid()->cards()[0]->setFocus();
            press(Qt::Key_Return);
            QVERIFY(receipt->closeButton()->hasFocus());
            if (closing == QLatin1String("details")) {
                receipt->detailsButton()->setFocus();
                press(Qt::Key_Space);
                QVERIFY(receipt->details()->closeButton()->hasFocus());
            }
            // One Escape serves both cases: with the details open it closes them, without them the
            // receipt.
            press(Qt::Key_Escape);
        } else {
            cards()[0]->setFocus();
            press(Qt::Key_Return);
            QVERIFY(popup()->buyButton()->hasFocus());
            if (closing == QLatin1String("popup")) {
                press(Qt::Key_Escape);
            } else {
                press(Qt::Key_Return);
                QVERIFY(popup()->confirmCancelButton()->hasFocus());
                if (closing == QLatin1String("question Escape")) {
                    press(Qt::Key_Escape);
                } else if (closing == QLatin1String("question Cancel")) {
                    press(Qt::Key_Space);
                } else {
                    press(Qt::Key_Tab);
                    QVERIFY(popup()->confirmButton()->hasFocus());
                    press(Qt::Key_Space);
                    if (closing == QLatin1String("wait left")) {
                        // The request has to be at the server before Escape is pressed, or the
                        // test would leave a wait that had not begun.
                        QVERIFY(spinUntil([this] { return sentCount("^/purchase-product") == 1; }));
                        QVERIFY(popup()->isBusy());
                        press(Qt::Key_Escape);
                        QVERIFY(!popup()->isBusy());
                    } else if (closing == QLatin1String("receipt")) {
                        QVERIFY(spinUntil([receipt] { return receipt->closeButton()->hasFocus(); }));
                        press(Qt::Key_Escape);
                    }
                    // For the refused and the failed purchase this is the wait for the answer; in
                    // the other cases the popup is free already and it ends at once.
                    QVERIFY(spinUntil([this] { return !popup()->isBusy(); }));
                }
            }
        }
        QVERIFY(!popup()->confirmation()->isVisible());
        QVERIFY(!receipt->details()->isVisible());
        QWidget* keys = QApplication::focusWidget();
        QVERIFY(keys);
        // Focus left on a hidden or disabled control would swallow the next key, so the place
        // alone is not enough.
        QVERIFY2(keys->isVisible() && keys->isEnabled(), keys->metaObject()->className());
        const auto* button = qobject_cast<QAbstractButton*>(keys);
        QCOMPARE(button ? button->text() : keys->accessibleName(), opener);
        // The voucher's card is called the same on both tabs, so the name cannot tell them apart;
        // the object itself is compared.
        if (closing == QLatin1String("order"))
            QCOMPARE(keys, static_cast<QWidget*>(m_screen->ordersTab()->grid()->cards()[0]));
        else if (opener == QLatin1String("Coffee voucher"))
            QCOMPARE(keys, static_cast<QWidget*>(cards()[0]));
    }

    void anUnansweredPurchaseAsksToCheckAndReloadsTheWallet()
    {
        // Replaces the screen that init made by one whose requests give up after 800 ms, so the
        // hanging purchase ends by its timeout and not by a press of Cancel.
        makeScreen(800);
        showAndLoad();
        m_world->server.addFault({{"match", {{"path", "^/purchase-product"}}}, {"hang", true}, {"times", 1}});
        const int walletLoads = sentCount("^/get-user-wallet");
        buyFirstProduct();
        QVERIFY(spinUntil([this] { return !m_world->bannerText().isEmpty(); }));
        QCOMPARE(m_world->bannerText(), store::storetext::kPurchaseUnconfirmed);
        // No answer does not mean no purchase: the points may have been taken, so the wallet is
        // read again while the purchase itself is not repeated.
        QVERIFY(spinUntil([this, walletLoads] { return sentCount("^/get-user-wallet") > walletLoads; }));
        QCOMPARE(sentCount("^/purchase-product"), 1);
        QVERIFY(!m_screen->productsTab()->receiptPopup()->isVisible());
        // The outcome stays on the popup after the banner's few seconds.
        m_world->clock.advance(6);
        QVERIFY(spinUntil([this] { return m_world->bannerText().isEmpty(); }));
        QVERIFY(popup()->isVisible());
        QCOMPARE(popup()->outcome()->text(), store::storetext::kPurchaseUnconfirmed);
        QVERIFY(popup()->outcome()->isVisible());
    }

    // A purchase the server holds without an end: Cancel stops the waiting at once, the popup says the
    // purchase could not be confirmed and the wallet is asked again; a second Cancel closes the popup.
    void cancelEndsTheWaitForAHangingPurchase()
    {
        showAndLoad();
        m_world->server.addFault({{"match", {{"path", "^/purchase-product"}}}, {"hang", true}, {"times", 1}});
        const int walletLoads = sentCount("^/get-user-wallet");
        buyFirstProduct();
        QVERIFY(spinUntil([this] { return sentCount("^/purchase-product") == 1; }));
        QVERIFY(popup()->isBusy());
        popup()->cancelButton()->click();
        // Checked right after the click with no waiting in between: leaving the wait must not
        // depend on the server, which does not answer.
        QVERIFY(!popup()->isBusy());
        QVERIFY(popup()->isVisible());
        QVERIFY(!popup()->loader()->isVisible());
        QCOMPARE(popup()->outcome()->text(), store::storetext::kPurchaseUnconfirmed);
        QVERIFY(popup()->outcome()->isVisible());
        QVERIFY(!m_screen->allowsArrowKeyTabSwitch());  // the open popup keeps the arrows
        QVERIFY(spinUntil([this, walletLoads] { return sentCount("^/get-user-wallet") > walletLoads; }));
        // The same button has two meanings in turn: during the wait it ends the waiting and keeps
        // the popup, afterwards it closes the popup.
        popup()->cancelButton()->click();
        QVERIFY(!popup()->isVisible());
        QVERIFY(m_screen->allowsArrowKeyTabSwitch());
    }

    // A purchase of ada's on its way when her sign-in changes ends with it: once its answer has come too, the
    // next user (ben, or ada after her Sign Out) finds both tabs working, a card opens its purchase popup, and
    // nothing says how ada's purchase went.
    void aPurchaseOnItsWayWhenTheSignInChangesLeavesTheStoreToTheNextUser_data()
    {
        QTest::addColumn<QStringList>("nextSignIns");
        QTest::newRow("ben") << QStringList{QStringLiteral("ben")};
        // Two changes in one row: the empty name signs ada out and the second signs her in again,
        // with a notification after each. The same person returning counts as the next user.
        QTest::newRow("ada after her Sign Out") << QStringList{QString(), QStringLiteral("ada")};
    }
    void aPurchaseOnItsWayWhenTheSignInChangesLeavesTheStoreToTheNextUser()
    {
        QFETCH(QStringList, nextSignIns);
        showAndLoad();
        // Four seconds leave room for the sign-in changes before the answer; the check for a
        // pending request below confirms that they were in time.
        m_world->server.addFault({{"match", {{"path", "^/purchase-product"}}}, {"delayMs", 4000}, {"times", 1}});
        buyFirstProduct();
        QVERIFY(spinUntil([this] { return sentCount("^/purchase-product") == 1; }));
        QVERIFY(popup()->isBusy());
        QVERIFY(!m_screen->productButton()->isEnabled());

        for (const QString& next : nextSignIns) {
            m_world->signIn(next);
            m_world->notifications.post(notifications::SignInDidChange);
        }
        QVERIFY2(m_world->sent("^/purchase-product")[0].contains("pending"), "the answer came before the change");
        // Ada's answer is let through on purpose: the checks after it must hold once it has
        // arrived, not merely while it is still on its way.
        QCOMPARE(int(m_world->waitSent("^/purchase-product", 1).size()), 1);
        QTest::qWait(300);
        QVERIFY(spinUntil([this] { return m_screen->wallet().has_value(); }));
        m_world->clock.advance(0.1);
        QVERIFY(spinUntil([this] { return m_screen->productsTab()->storeProducts().has_value(); }));

        QCOMPARE(m_world->bannerText(), QString());
        QVERIFY(!popup()->isBusy());
        QVERIFY(m_screen->productButton()->isEnabled());
        QVERIFY(m_screen->recentOrdersButton()->isEnabled());
        QVERIFY(!m_screen->productsTab()->receiptPopup()->isVisible());
        m_screen->productsTab()->showPurchasePopup(0);
        QVERIFY(popup()->isVisible());
        // The popup is visible here, so isHidden tells that the outcome line itself is hidden and
        // brings nothing over from ada's purchase.
        QVERIFY(popup()->outcome()->isHidden());
        popup()->cancelButton()->click();
        QVERIFY(openRecentOrders());
    }

    // A reload that fails while cards from before still show says so until a load succeeds: the banner keeps
    // the failure (in the user's words for a server that is down) and the list says it may be out of date.
    void aFailedReloadSaysTheCardsMayBeOutOfDateUntilOneSucceeds()
    {
        showAndLoad();
        QVERIFY(!m_screen->productsTab()->staleNote()->isVisible());
        // The connection is cut instead of answered, and more than once, so that a repeated
        // request would fail too; clearFaults removes what is left before the load that should
        // succeed.
        m_world->server.addFault({{"match", {{"path", "^/get-products-country"}}}, {"drop", "reset"}, {"times", 10}});
        m_screen->productsTab()->loadAllProducts();
        QVERIFY(spinUntil([this] { return !m_world->bannerText().isEmpty(); }));
        QCOMPARE(m_world->bannerText(), QStringLiteral("Could not connect to the server."));
        QVERIFY(m_screen->productsTab()->staleNote()->isVisible());
        QCOMPARE(int(cards().size()), 3);
        // An ordinary message is gone after a few seconds of this clock; a minute shows that this
        // one stays for as long as the failure does.
        m_world->clock.advance(60);
        QApplication::processEvents();
        QCOMPARE(m_world->bannerText(), QStringLiteral("Could not connect to the server."));
        m_world->server.clearFaults();
        m_screen->productsTab()->loadAllProducts();
        QVERIFY(spinUntil([this] { return m_world->bannerText().isEmpty(); }));
        QVERIFY(!m_screen->productsTab()->staleNote()->isVisible());
    }

    // Lists that could not be loaded say so however the tab was reached: back on the tab with the server
    // down (the wallet fails, so the list is not even asked for), or signed in again. Cards from before get
    // the out-of-date line; with none the sentence takes the list's place and says what failed: the points
    // the list waits for, or the list itself. While the list is asked for again the loading sign shows there
    // alone. Both go once a load succeeds.
    void listsThatAreNotFreshSaySoWhicheverWayTheTabIsReached_data()
    {
        QTest::addColumn<QString>("down");
        QTest::addColumn<bool>("signInAgain");
        QTest::addColumn<bool>("orders");
        QTest::addColumn<QString>("sentence");
        // The pattern ^/ matches each path, so the wallet fails and the list is not asked for; a
        // pattern for one list leaves the wallet working. The general sentence belongs to the rows
        // where cards remain, the others name what failed.
        QTest::newRow("server down, back on the tab") << "^/" << false << false << StaleListNote::sentence;
        QTest::newRow("server down, signed in again")
            << "^/" << true << false << "Could not read your points, so the products were not loaded.";
        QTest::newRow("products down, signed in again")
            << "^/get-products-country" << true << false << "Could not load the products.";
        QTest::newRow("server down, purchases, back on the tab") << "^/" << false << true << StaleListNote::sentence;
        QTest::newRow("server down, purchases, signed in again")
            << "^/" << true << true << "Could not read your points, so your purchases were not loaded.";
        QTest::newRow("purchases down, signed in again")
            << "^/orders-list" << true << true << "Could not load your purchases.";
    }
    void listsThatAreNotFreshSaySoWhicheverWayTheTabIsReached()
    {
        QFETCH(QString, down);
        QFETCH(bool, signInAgain);
        QFETCH(bool, orders);
        QFETCH(QString, sentence);
        showAndLoad();
        auto* products = m_screen->productsTab();
        auto* purchases = m_screen->ordersTab();
        if (orders) {
            QVERIFY(openRecentOrders());
        }
        StaleListNote* note = orders ? purchases->staleNote() : products->staleNote();
        CardGrid* grid = orders ? purchases->grid() : products->grid();
        m_world->server.addFault({{"match", {{"path", down.toStdString()}}}, {"drop", "reset"}, {"times", 100}});
        if (signInAgain) {
            // Signing out empties the lists, so these rows come back to a tab without cards.
            // Waiting for the signed-out page makes sure that the sign-out is handled before ada
            // returns.
            m_world->signIn(QString());
            m_world->notifications.post(notifications::UserEnterpriseStateDidChange);
            QVERIFY(spinUntil([this] { return m_screen->pages()->currentWidget() == m_screen->signedOutPage(); }));
            m_world->signIn(QStringLiteral("ada"));
            m_world->notifications.post(notifications::UserEnterpriseStateDidChange);
        } else {
            // Hiding and showing keeps the cards, so here the note stands with the list and not in
            // its place.
            m_screen->hide();
            m_screen->show();
        }
        // With everything down the banner tells that the wallet has failed. With one list down the
        // wallet still comes, and the clock has to pass the delay before the list is requested and
        // can fail.
        if (down == QStringLiteral("^/")) {
            QVERIFY(spinUntil([this] { return !m_world->bannerText().isEmpty(); }));
        } else {
            QVERIFY(spinUntil([this] { return m_screen->wallet().has_value(); }));
            m_world->clock.advance(0.1);
        }
        QVERIFY(spinUntil([note] { return note->isVisible(); }));
        QCOMPARE(note->text(), sentence);
        // Cards survive a return to the tab but not a new sign-in, which decides both whether the
        // grid shows and whether it holds anything.
        const bool cardsShown = !signInAgain;
        QCOMPARE(grid->isVisible(), cardsShown);
        QCOMPARE(grid->cards().empty(), !cardsShown);
        // The tab the user had chosen stays selected in each row, also through the sign-out.
        QCOMPARE(orders, !m_screen->productsSelected());

        m_world->server.clearFaults();
        m_screen->hide();
        m_screen->show();
        const QWidget* sign = orders ? static_cast<QWidget*>(purchases->loadingSign()) : products->loadingSign();
        QVERIFY(sign->isVisible());
        // While the list loads again, old cards are still out of date, so their note stays; with
        // no cards the sign takes the note's place.
        QCOMPARE(note->isVisible(), cardsShown);
        QVERIFY(spinUntil([this, sign] {
            // The moment the wallet arrives is not known here, so the clock moves on with each
            // turn of the wait instead of once.
            m_world->clock.advance(0.1);  // the list is asked for 0.1 s after the wallet came
            return !sign->isVisible();
        }));
        QVERIFY(!note->isVisible());
        QVERIFY(grid->isVisible());
        QVERIFY(!grid->cards().empty());
    }

    // The purchase answer brings no wallet: the one loaded after it is the products tab's too, so its
    // cards and its next Buy button go by it (400 points: the cinema ticket for 800 is out of reach).
    void theWalletLoadedAfterAnAnswerWithoutOneIsTheProductsTabsToo()
    {
        showAndLoad();
        // 800 points are within the 1200 at first; the check gives the later change of colour its
        // meaning.
        QCOMPARE(cards()[2]->priceBoxColor(), highValueBarColor());
        m_world->server.addFault({{"match", {{"path", "^/purchase-product"}}},
                                  {"body", {{"success", true}, {"message", "Product purchased."}, {"order", {{"orderNumber", "ORD-0009"}}}}},
                                  {"times", 1}});
        // Added after the first wallet has been loaded, so this single answer goes to the request
        // that follows the purchase.
        m_world->server.addFault({{"match", {{"path", "^/get-user-wallet"}}},
                                  {"body", {{"availablePoints", 400}, {"spentPoints", 1200}}},
                                  {"times", 1}});
        m_screen->productsTab()->showPurchasePopup(2);
        popup()->buyButton()->click();
        popup()->confirmButton()->click();
        QVERIFY(spinUntil([this] { return walletLine() == QStringLiteral("<b>400</b> points available"); }));
        // The tab holds a wallet apart from the screen's line, so it is checked by itself; its
        // cards and Buy button go by this one.
        QCOMPARE(m_screen->productsTab()->wallet()->availablePoints.whole().value_or(-1), qint64(400));
        QCOMPARE(cards()[2]->priceBoxColor(), lowValueBarColor());
        m_screen->productsTab()->receiptPopup()->dismiss();
        m_screen->productsTab()->showPurchasePopup(2);
        QCOMPARE(popup()->buyButton()->text(), QStringLiteral("Not enough points"));
    }

    void receiptShowsEachOrderWhole()
    {
        m_screen->show();
        QVERIFY(openRecentOrders());
        auto* orders = m_screen->ordersTab();
        auto* receipt = orders->receiptPopup();

        orders->showReceiptPopup(0);
        QVERIFY(receipt->isVisible());
        QCOMPARE(receipt->orderNumber()->text(), QStringLiteral("ORD-0001"));
        QCOMPARE(receipt->orderDate()->text(), QStringLiteral("01.03.24 at 10:30"));
        QCOMPARE(receipt->pointSpent()->text(), QStringLiteral("Points spent: 200"));
        QCOMPARE(receipt->emailDetails()->text(), QStringLiteral("A receipt is sent to ada@example.test"));
        QCOMPARE(receipt->userName()->text(), QStringLiteral("Ada Example"));
        QVERIFY(receipt->couponRow()->isVisibleTo(receipt));
        QCOMPARE(receipt->couponCode()->text(), QStringLiteral("COFFEE-1234"));
        QVERIFY(receipt->productLinkButton()->isVisibleTo(receipt));
        receipt->copyButton()->click();
        // The clipboard is shared by the whole application, so reading it back shows what a paste
        // would give.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("COFFEE-1234"));
        QVERIFY(spinUntil([this] { return m_world->bannerText() == QStringLiteral("The coupon code copied!!"); }));
        receipt->productLinkButton()->click();
        // Links go through the opener in the services, which the world records, so the test sees
        // the address and starts no browser.
        QCOMPARE(int(m_world->opened.size()), 1);
        QCOMPARE(m_world->opened[0], QUrl(QStringLiteral("https://shop.example.test/p1")));
        receipt->detailsButton()->click();
        QVERIFY(receipt->details()->isVisible());
        QCOMPARE(receipt->details()->productName()->text(), QStringLiteral("Coffee voucher"));
        QCOMPARE(receipt->details()->productPrice()->text(), QStringLiteral("200 Points"));
        receipt->details()->closeButton()->click();
        QVERIFY(!receipt->details()->isVisible());
        receipt->closeButton()->click();

        // The same receipt object is filled a second time; number and date must both be those of
        // the second order.
        orders->showReceiptPopup(1);
        QCOMPARE(receipt->orderNumber()->text(), QStringLiteral("ORD-0002"));
        QCOMPARE(receipt->orderDate()->text(), QStringLiteral("08.03.24 at 03:05"));
    }

    void thePointsSpentTakeTheNounOfTheirCount_data()
    {
        QTest::addColumn<qint64>("points");
        QTest::addColumn<QString>("shown");
        QTest::newRow("one") << qint64(1) << QStringLiteral("Point spent: 1");
        QTest::newRow("many") << qint64(200) << QStringLiteral("Points spent: 200");
        QTest::newRow("none") << qint64(0) << QStringLiteral("Points spent: 0");
    }
    void thePointsSpentTakeTheNounOfTheirCount()
    {
        QFETCH(qint64, points);
        store::Order order;
        order.pointsSpent = points;
        // The receipt works without a screen around it: setOrder hands over the order and
        // fillOrder writes it into the labels, in that order.
        ReceiptPopup receipt(*m_world->images, m_services->openUrl);
        receipt.setOrder(order, {});
        receipt.fillOrder();
        // QTEST compares with the named column of the current row, so shown needs no QFETCH.
        QTEST(receipt.pointSpent()->text(), "shown");
    }

    void couponsAndLinksOfEveryKind_data()
    {
        // QVariants again, because a code or link not sent differs from an empty one: an empty
        // code keeps its row on the receipt, an absent one hides it.
        QTest::addColumn<QVariant>("coupon");
        QTest::addColumn<QVariant>("link");
        QTest::addColumn<bool>("couponRow");
        QTest::addColumn<bool>("linkButton");
        QTest::newRow("code and https") << QVariant(QStringLiteral("C-1")) << QVariant(QStringLiteral("https://x.test/p"))
                                        << true << true;
        QTest::newRow("empty code, file link") << QVariant(QString("")) << QVariant(QStringLiteral("file:///etc/passwd"))
                                               << true << false;
        QTest::newRow("no code, javascript link") << QVariant() << QVariant(QStringLiteral("javascript:alert(1)")) << false
                                                  << false;
        QTest::newRow("no code, empty link") << QVariant() << QVariant(QString("")) << false << false;
    }
    void couponsAndLinksOfEveryKind()
    {
        QFETCH(QVariant, coupon);
        QFETCH(QVariant, link);
        QFETCH(bool, couponRow);
        QFETCH(bool, linkButton);
        store::Order order;
        if (coupon.isValid())
            order.couponCode = coupon.toString();
        if (link.isValid())
            order.affiliateLink = link.toString();
        ReceiptPopup receipt(*m_world->images, m_services->openUrl);
        // A marker, so that a copy which should do nothing can be told from one that puts an empty
        // text on the clipboard.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        receipt.setOrder(order, {});
        receipt.fillOrder();
        QCOMPARE(receipt.couponRow()->isVisibleTo(&receipt), couponRow);
        QCOMPARE(receipt.productLinkButton()->isVisibleTo(&receipt), linkButton);
        QCOMPARE(receipt.orderDate()->text(), QString());
        QCOMPARE(receipt.pointSpent()->text(), QStringLiteral("Points spent: —"));  // none sent: unknown
        // Called directly, although the button may be hidden: the method has to refuse a file or
        // javascript address by itself and not rely on the button.
        receipt.openProductLink();
        QCOMPARE(int(m_world->opened.size()), linkButton ? 1 : 0);
        receipt.copyCouponCode();
        // With nothing to copy, the clipboard keeps its old text and the banner says so; both the
        // empty and the absent code end here.
        if (!coupon.isValid() || coupon.toString().isEmpty()) {
            QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
            QVERIFY(spinUntil([this] { return m_world->bannerText().startsWith(QStringLiteral("Can't copy")); }));
        }
    }

    // A coupon code too long for its row, or written on several lines, shows on one line ending with an
    // ellipsis, and stays whole for screen readers and the Copy button; the receipt keeps its width.
    void aLongCouponCodeEndsWithAnEllipsis_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("shortened");
        QTest::newRow("a short code") << QStringLiteral("COFFEE-1234") << false;
        QTest::newRow("one word of 200 letters") << QString(200, QLatin1Char('W')) << true;
        QTest::newRow("forty lines") << QStringLiteral("CODE-LINE\n").repeated(40) << true;
        // Short, but on two lines: it has to be joined into one line without an ellipsis, which
        // tells line breaks apart from length.
        QTest::newRow("line breaks") << QStringLiteral("AB\nCD") << false;
    }
    void aLongCouponCodeEndsWithAnEllipsis()
    {
        QFETCH(QString, code);
        QFETCH(bool, shortened);
        store::Order order;
        order.couponCode = code;
        ReceiptPopup receipt(*m_world->images, m_services->openUrl);
        receipt.setOrder(order, {});
        receipt.fillOrder();
        receipt.resize(420, 520);
        receipt.show();
        QVERIFY(QTest::qWaitForWindowExposed(&receipt));
        auto* shown = qobject_cast<widgets::ElidingLabel*>(receipt.couponCode());
        QVERIFY2(shown, "the code is not shortened with an ellipsis");
        // A label with 200 wide letters could ask for more room and stretch the window; the width
        // must stay as set.
        QCOMPARE(receipt.width(), 420);
        QCOMPARE(shown->isElided(), shortened);
        QCOMPARE(shown->text(), code);
        // Strictly left of the button, so the code ends before Copy begins and the two do not
        // share a pixel column.
        QVERIFY(shown->geometry().right() < receipt.copyButton()->geometry().left());
        receipt.copyCouponCode();
        QCOMPARE(QGuiApplication::clipboard()->text(), code);
    }

    void aNewUserSeesNothingOfThePrevious()
    {
        showAndLoad();
        m_world->signIn(QStringLiteral("ben"));
        // Holds ben's wallet back for 1.5 s, so the moment between the users can be looked at: his
        // name is there, and neither ada's points nor her cards are.
        m_world->server.addFault({{"match", {{"path", "^/get-user-wallet"}}}, {"delayMs", 1500}, {"times", 1}});
        m_world->notifications.post(notifications::UserEnterpriseStateDidChange);
        QVERIFY(spinUntil([this] { return m_screen->nameField()->text() == QStringLiteral("Ben Example"); }));
        // A dash and not 0, since his points are not known yet.
        QCOMPARE(walletLine(), QStringLiteral("<b>—</b> points available"));
        QVERIFY(!m_screen->wallet());
        QCOMPARE(int(cards().size()), 0);
        QVERIFY(spinUntil([this] { return m_screen->wallet().has_value(); }));
        QCOMPARE(walletLine(), QStringLiteral("<b>50</b> points available"));

        m_world->signIn(QString());
        m_world->notifications.post(notifications::UserEnterpriseStateDidChange);
        QVERIFY(spinUntil([this] { return m_screen->pages()->currentWidget() == m_screen->signedOutPage(); }));
        QVERIFY(!m_screen->wallet());
        QCOMPARE(m_screen->nameField()->text(), QString());
    }

    void countryNotificationReloadsOnlyForANewCode()
    {
        m_world->notifications.post(notifications::DidLoadCountry);  // no wallet yet: nothing
        QTest::qWait(100);
        QCOMPARE(sentCount("^/get-products-country"), 0);
        showAndLoad();
        m_world->notifications.post(notifications::DidLoadCountry);  // same code
        QTest::qWait(100);
        // Twice the list delay, so a reload set off by the same code would have been sent before
        // the count is compared; the one request is from showAndLoad.
        m_world->clock.advance(0.2);
        QTest::qWait(100);
        QCOMPARE(sentCount("^/get-products-country"), 1);
        // The code is read from the settings; the notification only says that it may have changed,
        // so the setting has to be written first.
        m_world->defaults->setValue(sessionkeys::countryCode, QStringLiteral("US"));
        m_world->notifications.post(notifications::DidLoadCountry);
        QVERIFY(spinUntil([this] { return m_screen->storeName()->text().startsWith(QStringLiteral("🇺🇸")); }));
        m_world->clock.advance(0.1);
        QCOMPARE(int(m_world->waitSent("^/get-products-country/65f19000000000000000e001/US$", 1).size()), 1);
    }

    // The keys on a card when a new country's products replace the cards: they start again on the first card,
    // not on whatever card or control the window sent them to as theirs went.
    void theKeysOnACardStartOnTheFirstCardOfTheProductsLoadedAgain()
    {
        showAndLoad();
        QApplication::setActiveWindow(m_screen.get());
        QVERIFY(QTest::qWaitForWindowActive(m_screen.get()));
        // With a single card the first one would be the only place to go, and the last check would
        // prove little.
        QVERIFY(cards().size() > 1);
        cards()[0]->setFocus(Qt::TabFocusReason);
        QSignalSpy reloaded(m_screen->productsTab(), &AvailableProductsTab::productsShown);
        m_world->defaults->setValue(sessionkeys::countryCode, QStringLiteral("US"));
        m_world->notifications.post(notifications::DidLoadCountry);
        QVERIFY(spinUntil([this] { return m_screen->storeName()->text().startsWith(QStringLiteral("🇺🇸")); }));
        m_world->clock.advance(0.1);
        // Waits until the new cards are shown. Before that the old ones may still be there, and
        // the focus would be read too early.
        QVERIFY(spinUntil([&reloaded] { return reloaded.count() == 1; }));
        QVERIFY(!cards().empty());
        QCOMPARE(m_screen->focusWidget(), static_cast<QWidget*>(cards()[0]));
    }

    void aCodeThatArrivesBeforeTheWalletIsNotLoadedTwice()
    {
        // The lookup answers while the wallet is on its way: the products load once, with the new code, which
        // the title shows, and the same code announced again reloads nothing.
        m_world->server.addFault({{"match", {{"path", "^/get-user-wallet"}}}, {"delayMs", 500}, {"times", 1}});
        m_screen->show();
        // The code changes after the wallet has been asked for and before it comes, which is the
        // gap this test is about.
        m_world->defaults->setValue(sessionkeys::countryCode, QStringLiteral("US"));
        m_world->notifications.post(notifications::DidLoadCountry);
        QVERIFY(spinUntil([this] { return m_screen->wallet().has_value(); }));
        m_world->clock.advance(0.1);
        QVERIFY(spinUntil([this] { return m_screen->productsTab()->storeProducts().has_value(); }));
        m_world->notifications.post(notifications::DidLoadCountry);
        QTest::qWait(100);
        m_world->clock.advance(0.2);
        QTest::qWait(100);
        QCOMPARE(sentCount("^/get-products-country/65f19000000000000000e001/US$"), 1);
        // The count without a country equals the count for US, so no list was loaded with the old
        // code.
        QCOMPARE(sentCount("^/get-products-country"), 1);
        // The title shows the code the products loaded with.
        QCOMPARE(m_screen->storeName()->text(), storeTitle(QStringLiteral("Acme Labs"), QStringLiteral("US")));
    }

    void enterpriseChangeReloadsTheWallet()
    {
        showAndLoad();
        const int walletLoads = sentCount("^/get-user-wallet");
        m_world->notifications.post(notifications::UserEnterpriseStateDidChange);
        // More than before, not an exact number: the test asks that a reload happens and leaves
        // open how many requests it takes.
        QVERIFY(spinUntil([this, walletLoads] { return sentCount("^/get-user-wallet") > walletLoads; }));
    }

    void theSignInButtonAsksForSignInAndTheSignOutEmptiesBothListsAndThePictures()
    {
        showAndLoad();
        int asked = 0;
        ScopedObserver observer(m_world->notifications,
                                m_world->notifications.addObserver(notifications::UserDidLogout, nullptr, nullptr,
                                                                   [&asked](const Notification&) { ++asked; }));
        // The button lies on the page for signed-out users, which is not on show here; click works
        // on it all the same and must post the notification once.
        m_screen->signInButton()->click();
        QCOMPARE(asked, 1);
        // Pictures come after the list, so at least one must be kept first; otherwise a count of 0
        // after the sign-out would prove nothing.
        QVERIFY(spinUntil([] { return scaledPicturesKept() > 0; }));
        m_world->signIn(QString());
        m_world->notifications.post(notifications::SignInDidChange);
        QVERIFY(spinUntil([this] { return cards().empty(); }));
        QCOMPARE(scaledPicturesKept(), 0);
        QVERIFY(!m_screen->productsTab()->storeProducts());
        QVERIFY(!m_screen->ordersTab()->recentOrders());
        QCOMPARE(m_screen->pages()->currentWidget(), m_screen->signedOutPage());
    }

    // Ada's receipt left open when her sign-in ends and ben signs in: ben finds the store of his own, with no
    // receipt and no order of hers.
    void theNextUserFindsNoReceiptOrOrderOfThePreviousOne()
    {
        m_screen->show();
        QVERIFY(openRecentOrders());
        auto* orders = m_screen->ordersTab();
        orders->showReceiptPopup(0);
        orders->receiptPopup()->detailsButton()->click();
        QVERIFY(orders->receiptPopup()->details()->isVisible());
        QCOMPARE(orders->receiptPopup()->couponCode()->text(), QStringLiteral("COFFEE-1234"));

        // Ben follows ada with no sign-out step between, so clearing cannot depend on the
        // signed-out page having been shown.
        m_world->signIn(QStringLiteral("ben"));
        m_world->notifications.post(notifications::SignInDidChange);
        QVERIFY(spinUntil([orders] { return !orders->receiptPopup()->isVisible(); }));
        QVERIFY(!orders->receiptPopup()->details()->isVisible());
        const auto held = orders->recentOrders();
        // Ben's own orders may or may not have come by now, and both are fine: with none the loop
        // runs over an empty list, and with some each is checked not to carry ada's code.
        for (const auto& order : held ? held->orders.value_or(std::vector<store::Order>{}) : std::vector<store::Order>{})
            QVERIFY(order.couponCode != QStringLiteral("COFFEE-1234"));
    }
};

QTEST_MAIN(StoreScreenTest)
#include "storescreen_test.moc"
