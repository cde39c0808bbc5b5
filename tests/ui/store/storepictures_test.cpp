// The products' pictures in the store's grid, over the wire from the product-server double: what cannot be
// had leaves the placeholder and is asked for again later; other schemes are never loaded; a card filled
// again keeps nothing of its last product, not even a picture still on its way; a picture shown once is not
// requested again.
#include "storescreentestsupport.h"

#include "ui/store/availableproductstab.h"
#include "ui/store/cardgrid.h"
#include "ui/store/productcard.h"
#include "ui/store/storeviewparts.h"
#include "widgets/imageview.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using namespace velmora;
using namespace velmora::storetest;
using namespace velmora::storeui;
using nlohmann::json;

// Each test gets a fresh world, services and tab on one server double that lives for the whole
// run. Tests load the list through loadProducts or hand an answer to showAnswer, then compare what
// the cards show with the number of picture requests the server saw.
class StorePicturesTest : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::ProductServerDouble> m_server;
    // Declared in the order of use: the services come from the world and the tab is built on the
    // services, so destruction in reverse order takes the user before what it uses. cleanup keeps
    // the same order.
    std::unique_ptr<StoreWorld> m_world;
    std::unique_ptr<StoreScreenServices> m_services;
    std::unique_ptr<AvailableProductsTab> m_tab;

    // Gives a tab with no cards of its own while the world and its services stay, so whatever a
    // second tab shows without a request comes from a store outside the tab.
    void makeTab()
    {
        m_tab = std::make_unique<AvailableProductsTab>(*m_services);
        m_tab->resize(560, 540);
    }
    void loadProducts()
    {
        // The spy is connected before the load starts, so the signal cannot slip by. The list
        // being shown does not mean that its pictures have arrived; tests wait for those
        // separately.
        QSignalSpy shown(m_tab.get(), &AvailableProductsTab::productsShown);
        m_tab->loadAllProducts();
        QVERIFY(spinUntil([&shown] { return !shown.isEmpty(); }));
        QCOMPARE(int(cards().size()), 3);
    }
    const std::vector<ProductCard*>& cards() const { return m_tab->grid()->cards(); }
    QString pictureName(int index) const
    {
        return QUrl(m_tab->storeProducts()->data->products->at(std::size_t(index)).pictureUrl().value_or(QString())).fileName();
    }
    static bool showsPlaceholder(const ProductCard* card)
    {
        // The placeholder is made for a given size, so the comparison needs the one of the card's
        // own picture size; another size would never be equal.
        return card->productImageView()->image() == placeholderPicture(ProductCard::kPictureSize);
    }
    bool allShowPictures() const
    {
        // none_of is true for an empty list, so this says something only once loadProducts has
        // made sure of three cards.
        return std::none_of(cards().begin(), cards().end(), showsPlaceholder);
    }
    // The name becomes part of a regular expression, so callers escape its dot, as in
    // product1\\.png. Without a name each request below /uploads/ counts.
    int picturesRequested(const QString& name = QString())
    {
        const std::string path = name.isEmpty() ? "^/uploads/" : "^/uploads/" + name.toStdString() + "$";
        return int(m_world->sent(path).size());
    }

private slots:
    void initTestCase() { m_server = std::make_unique<testsupport::ProductServerDouble>(); }
    void init()
    {
        m_server->reset();
        // Scaled pictures are kept outside the tab and outlive it, so they would carry over from
        // one test to the next and hide requests that the test counts.
        forgetScaledPictures();
        m_world = std::make_unique<StoreWorld>(*m_server);
        m_services = std::make_unique<StoreScreenServices>(m_world->services());
        makeTab();
    }
    void cleanup()
    {
        m_tab.reset();
        m_services.reset();
        m_world.reset();
    }

    void aPictureThatCannotBeHadShowsThePlaceholderUntilItCan_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("not found") << 404 << QByteArray("Not Found");
        QTest::newRow("not an image") << 200 << QByteArray("<html>no picture here</html>");
        // 5 MiB are 5,242,880 bytes; this body has 5,246,976, which is 4,096 over the limit.
        QTest::newRow("over 5 MiB") << 200 << QByteArray(5 * 1024 * 1024 + 4096, 'x');
    }
    void aPictureThatCannotBeHadShowsThePlaceholderUntilItCan()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        // The answer claims to be image/png in each row, so the header cannot give the bad body
        // away. With times 1 the fault is used up by the first request, and the second load
        // reaches the real picture.
        m_world->server.addFault({{"match", {{"path", "^/uploads/product1\\.png$"}}},
                                  {"status", status},
                                  {"headers", {{"Content-Type", "image/png"}}},
                                  {"body", body.toStdString()},
                                  {"times", 1}});
        loadProducts();
        QCOMPARE(pictureName(0), QStringLiteral("product1.png"));
        // The other two pictures come first: this proves that loading works and that one failure
        // does not hold up the rest.
        QVERIFY(spinUntil([this] { return !showsPlaceholder(cards()[1]) && !showsPlaceholder(cards()[2]); }));
        m_world->waitSent("^/uploads/product1\\.png$", 1);
        // The placeholder is there from the start, so waiting for it would end at once; a fixed
        // pause gives a wrong picture the time to appear.
        QTest::qWait(200);
        QVERIFY(showsPlaceholder(cards()[0]));
        QVERIFY(m_world->bannerText().isEmpty());

        // Nothing of the failed answer was kept: the next showing asks again and gets the picture; the others
        // are not asked for again.
        loadProducts();
        QVERIFY(spinUntil([this] { return allShowPictures(); }));
        QCOMPARE(picturesRequested(QStringLiteral("product1\\.png")), 2);
        // Three requests for the first showing and one repeat for product1 make four.
        QCOMPARE(picturesRequested(), 4);
    }

    void onlyWebAddressesAreLoaded()
    {
        QTemporaryDir dir;
        QImage red(32, 32, QImage::Format_RGB32);
        // A real picture on disk, so that a loader which followed the file address would succeed
        // and show it; a placeholder then proves the refusal, not an absent file.
        red.fill(Qt::red);
        const QString file = dir.filePath(QStringLiteral("red.png"));
        QVERIFY(red.save(file));
        const QString served = QString::fromStdString(m_world->server.urls().base) + QStringLiteral("/uploads/product1.png");
        const QStringList addresses{QUrl::fromLocalFile(file).toString(), QStringLiteral("javascript:alert(1)"),
                                    QStringLiteral("ftp://127.0.0.1/uploads/product1.png"), QString(), served};
        std::vector<store::Product> products;
        for (const QString& address : addresses) {
            store::Product product;
            product.id = QStringLiteral("65f1e000000000000000000%1").arg(products.size());
            product.price = 10;
            product.media = std::vector<store::Media>{store::Media{}};
            product.media->front().url = address;
            products.push_back(product);
        }
        store::StoreProducts answer;
        answer.success = true;
        answer.data = store::DataClass{products};
        m_tab->showAnswer(answer, true, std::nullopt);
        // The served address stands last, and its picture on the last card shows that loading has
        // run; the pause after it leaves the refused ones time to go wrong.
        QVERIFY(spinUntil([this] { return !showsPlaceholder(cards().back()); }));
        QTest::qWait(200);
        for (int i = 0; i < int(addresses.size()) - 1; ++i)
            QVERIFY2(showsPlaceholder(cards()[std::size_t(i)]), qPrintable(addresses[i]));
        QCOMPARE(picturesRequested(), 1);
    }

    void aRefilledCardKeepsNothingOfItsLastProduct()
    {
        // The first product's picture is held back until the card shows another product.
        m_world->server.addFault({{"match", {{"path", "^/uploads/product1\\.png$"}}}, {"delayMs", 1000}, {"times", 1}});
        loadProducts();
        QCOMPARE(pictureName(0), QStringLiteral("product1.png"));
        // Kept to show below that the same card object is used again, since a new card would have
        // nothing of the old product to lose.
        ProductCard* const first = cards()[0];
        store::Product other;
        other.name = QStringLiteral("Other");
        store::StoreProducts answer;
        answer.success = true;
        answer.data = store::DataClass{std::vector<store::Product>{other}};
        m_tab->showAnswer(answer, true, std::nullopt);

        QCOMPARE(int(cards().size()), 1);
        QCOMPARE(cards()[0], first);
        QCOMPARE(first->productName()->text(), QStringLiteral("Other"));
        QCOMPARE(first->accessibleName(), QStringLiteral("Other"));
        QVERIFY(first->productInfo()->text().isEmpty());
        QCOMPARE(first->points()->text(), QStringLiteral("— Points"));  // no price of its own
        QCOMPARE(first->priceBoxColor(), QColor(0xB0, 0xB4, 0xBA));
        m_world->waitSent("^/uploads/product1\\.png$", 1);
        // The held-back answer now belongs to a product the card no longer shows; the pause lets
        // it be delivered before the placeholder is checked.
        QTest::qWait(300);
        QVERIFY(showsPlaceholder(first));
    }

    void aPictureShownOnceIsNotRequestedAgain()
    {
        loadProducts();
        QVERIFY(spinUntil([this] { return allShowPictures(); }));
        QCOMPARE(picturesRequested(), 3);

        // The list again in the same tab, in a new tab, and in a new tab once the scaled pictures are dropped
        // (the loader's disk cache answers).
        loadProducts();
        // Checked without waiting: pictures still kept in scaled form are on the cards as soon as
        // the list is shown. After forgetScaledPictures they have to be read and scaled again,
        // hence the wait there.
        QVERIFY(allShowPictures());
        makeTab();
        loadProducts();
        QVERIFY(allShowPictures());
        forgetScaledPictures();
        makeTab();
        loadProducts();
        QVERIFY(spinUntil([this] { return allShowPictures(); }));
        QCOMPARE(picturesRequested(), 3);
    }
};

QTEST_MAIN(StorePicturesTest)
#include "storepictures_test.moc"
