// The store tab in a real master window on the X server (the headless desktop with its tray at the
// bottom), against the product-server double and its faults: the window as its user sees it passes the
// screen check, and a server that is down or hangs is said so in the user's words, stays said, and every
// wait has an end the user can reach.
#include "storescreentestsupport.h"

#include "ui/shell/masterviewcontroller.h"
#include "ui/shell/masterwindowcontroller.h"
#include "widgets/screencheck.h"
#include "ui/shell/shellports.h"
#include "ui/store/availableproductstab.h"
#include "ui/store/cardgrid.h"
#include "ui/store/productcard.h"
#include "ui/store/purchasepopup.h"
#include "ui/store/receiptpopup.h"
#include "ui/store/recentpurchasestab.h"
#include "ui/store/stalelistnote.h"
#include "ui/store/storeviewcontroller.h"
#include "widgets/flatbutton.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <algorithm>

using namespace velmora;
using namespace velmora::storetest;
using namespace velmora::storeui;

// Brings up the store tab in a shown master window and drives it by clicks and keys, while a
// product-server double answers or fails on demand. The double serves the whole run; the world,
// the services and the window are rebuilt for each test, and init ends only when the wallet is in
// and product cards stand in the grid. Tests then add faults to the double, act on the store's
// popups and tabs, and read the result from the banner, the popups and the screen check. Cleanup
// takes down in the reverse order, since each layer is built on the one before.
class StoreWindowTest : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::ProductServerDouble> m_server;
    std::unique_ptr<StoreWorld> m_world;
    std::unique_ptr<StoreScreenServices> m_services;
    OfflineAccount m_account;
    std::unique_ptr<MasterWindow> m_window;
    // Both are set anew by init and belong to the current window's content. Cleanup leaves them as
    // they are, so nothing may use them between a cleanup and the next init.
    MasterViewController* m_master = nullptr;
    StoreViewController* m_store = nullptr;

    QString bannerText() const { return m_master->errorMessageView->textField()->text(); }
    // QVERIFY2 returns from this helper alone: after a fault the calling test runs on to its next
    // state, though it already counts as failed. A faulty state leaves a picture in the temp
    // directory, so the state "purchase" gives velmora-store-window-purchase.png.
    void expectNoFaults(const char* state)
    {
        // Events still queued from the last click are handled first, so the check sees the state
        // after it.
        QApplication::processEvents();
        const QStringList faults = ScreenCheck::faults(m_window.get());
        if (!faults.isEmpty())
            m_window->grab().save(QDir::temp().filePath(QStringLiteral("velmora-store-window-%1.png").arg(state)));
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(state, faults.join("\n"))));
    }

private slots:
    void initTestCase() { m_server = std::make_unique<testsupport::ProductServerDouble>(); }

    void init()
    {
        m_server->reset();
        m_world = std::make_unique<StoreWorld>(*m_server);
        m_services = std::make_unique<StoreScreenServices>(m_world->services());
        m_window = std::make_unique<MasterWindow>();
        m_master = m_window->createContent(m_account);
        // Messages sent to the shared view now land in this window's banner, which is the one
        // bannerText reads.
        widgets::setSharedErrorMessageView(m_master->errorMessageView);
        m_store = new StoreViewController(*m_services);
        m_master->addTab(m_store, TabIdentifier::StoreTabID);
        m_master->clickTab(TabIdentifier::StoreTabID);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // The wallet has to be there before the test moves the world's clock on by hand; only
        // after that step does it wait for the cards.
        QVERIFY(spinUntil([this] { return m_store->wallet().has_value(); }));
        m_world->clock.advance(0.1);
        QVERIFY(spinUntil([this] { return !m_store->productsTab()->grid()->cards().empty(); }));
        QTest::qWait(300);  // the window's resize animation
    }
    void cleanup()
    {
        m_server->clearFaults();
        // The shared pointer is cleared while the window holding that banner still exists, so no
        // later message can reach a view that is gone.
        widgets::setSharedErrorMessageView(nullptr);
        m_window.reset();
        m_services.reset();
        m_world.reset();
    }

    // The three states build on one another: the product list, the purchase popup of the first
    // card, then the question that Buy brings up. The question is left unanswered, so no purchase
    // is confirmed here.
    void theStoreReadsWellInItsWindow()
    {
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Velmora — Store"));
        expectNoFaults("products");
        m_store->productsTab()->showPurchasePopup(0);
        expectNoFaults("purchase");
        m_store->productsTab()->purchasePopup()->buyButton()->click();
        expectNoFaults("question");
    }

    // A popup lies over the cards: the Tab chain runs through the popup in front, each of its controls
    // reached going forward, and the tab bar, and never reaches what the popup covers.
    void theTabChainRunsThroughThePopupInFrontAndTheTabBar_data()
    {
        QTest::addColumn<QString>("popup");
        // The first name is the control that must hold the focus when the popup opens. The others
        // may come in any order, except that the question's Confirm must directly follow its
        // Cancel.
        QTest::addColumn<QStringList>("controls");
        QTest::newRow("purchase") << "purchase" << QStringList{"Buy", "Cancel"};
        QTest::newRow("question") << "question" << QStringList{"Cancel", "Confirm"};
        QTest::newRow("receipt") << "receipt" << QStringList{"Close", "Copy", "Product page", "Details"};
        QTest::newRow("receipt's details") << "details" << QStringList{"Close"};
    }
    void theTabChainRunsThroughThePopupInFrontAndTheTabBar()
    {
        QFETCH(QString, popup);
        QFETCH(QStringList, controls);
        // Keyboard focus needs an active window; without one QApplication::focusWidget() would
        // give null and the walk below could not start.
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        AvailableProductsTab* products = m_store->productsTab();
        // The keys as Tab brings them into the store: the window took them first, so the cards left them.
        products->grid()->cards().front()->setFocus(Qt::TabFocusReason);
        QVERIFY(products->grid()->cards().front()->hasFocus());
        if (popup == QLatin1String("purchase") || popup == QLatin1String("question")) {
            QTest::keyClick(products->grid()->cards().front(), Qt::Key_Return);
            if (popup == QLatin1String("question"))
                QTest::keyClick(products->purchasePopup()->buyButton(), Qt::Key_Return);
        } else {
            // The receipt is reached through the orders tab. Its list must have arrived before
            // receipt 0 is asked for, and the clock is moved on by hand here as in init.
            m_store->recentOrdersButton()->click();
            m_world->clock.advance(0.1);
            auto* orders = m_store->ordersTab();
            QVERIFY(spinUntil([orders] { return orders->recentOrders().has_value(); }));
            orders->showReceiptPopup(0);
            if (popup == QLatin1String("details"))
                orders->receiptPopup()->detailsButton()->click();
        }
        // The cast gives null both when nothing has the focus and when something other than a push
        // button has it, so the next check covers the two cases.
        auto* start = qobject_cast<QPushButton*>(QApplication::focusWidget());
        QVERIFY(start);
        QCOMPARE(start->text(), controls.front());

        QStringList stops;
        // `now` begins as null so that the loop is entered although `start` already has the focus.
        // It ends when Tab comes back to `start`, which is thus the last stop, or after 40 stops,
        // so a chain that never returns fails the comparison instead of running forever.
        for (QWidget* now = nullptr; now != start && stops.size() < 40;) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            now = QApplication::focusWidget();
            QVERIFY(now);
            const auto* button = qobject_cast<QAbstractButton*>(now);
            // A stop that is no button is listed by its class name, and a button without text by
            // its accessible name, so a stray widget can be recognised in the failure message.
            stops << (!button ? QString::fromLatin1(now->metaObject()->className())
                      : button->text().isEmpty() ? button->accessibleName() : button->text());
        }
        // The question's Tab goes from its Cancel to its Confirm before it leaves them.
        if (popup == QLatin1String("question"))
            QCOMPARE(stops.front(), controls.at(1));
        // The start moves to the end, as the walk meets it last: Buy, Cancel becomes Cancel, Buy.
        QStringList expected = controls.mid(1) + controls.mid(0, 1);
        for (QAbstractButton* tab : m_master->tabIconButtons())
            expected << tab->accessibleName();
        // Sorting both lists leaves open where in the round the tab bar comes, yet a missing,
        // extra or repeated stop still makes them differ.
        std::sort(stops.begin(), stops.end());
        std::sort(expected.begin(), expected.end());
        QCOMPARE(stops, expected);
    }

    void aServerThatIsDownIsSaidInTheUsersWordsUntilItAnswersAgain()
    {
        // The pattern matches every path and the fault lasts for 100 requests, so repeated tries
        // during the long wait below meet it too.
        m_server->addFault({{"match", {{"path", "^/"}}}, {"drop", "reset"}, {"times", 100}});
        m_store->productsTab()->loadAllProducts();
        QVERIFY(spinUntil([this] { return !bannerText().isEmpty(); }));
        QCOMPARE(bannerText(), QStringLiteral("Could not connect to the server."));
        QVERIFY(m_store->productsTab()->staleNote()->isVisible());
        QCOMPARE(m_store->productsTab()->staleNote()->text(), StaleListNote::sentence);
        QTest::qWait(6000);  // longer than a passing message
        QCOMPARE(bannerText(), QStringLiteral("Could not connect to the server."));
        expectNoFaults("server down");

        m_server->clearFaults();
        // With the faults gone the list is loaded once more; the banner and the note are expected
        // to go after this load.
        m_store->productsTab()->loadAllProducts();
        QVERIFY(spinUntil([this] { return bannerText().isEmpty(); }));
        QVERIFY(!m_store->productsTab()->staleNote()->isVisible());
    }

    void aHangingPurchaseCanBeLeftAndSaysItCouldNotBeConfirmed()
    {
        // Just one purchase request hangs.
        m_server->addFault({{"match", {{"path", "^/purchase-product"}}}, {"hang", true}, {"times", 1}});
        auto* popup = m_store->productsTab()->purchasePopup();
        m_store->productsTab()->showPurchasePopup(0);
        popup->buyButton()->click();
        popup->confirmButton()->click();
        // Checked straight after the click with no event loop in between, so the popup must turn
        // busy within the click itself.
        QVERIFY(popup->isBusy());
        QVERIFY(popup->cancelButton()->isEnabled());
        QTest::mouseClick(popup->cancelButton(), Qt::LeftButton);
        QVERIFY(!popup->isBusy());
        // Leaving the wait does not tell whether the server took the order, so the popup stays and
        // gives an outcome that claims neither success nor failure.
        QVERIFY(popup->outcome()->isVisible());
        QCOMPARE(popup->outcome()->text(), store::storetext::kPurchaseUnconfirmed);
        expectNoFaults("purchase unconfirmed");
    }
};

QTEST_MAIN(StoreWindowTest)
#include "storewindow_test.moc"
