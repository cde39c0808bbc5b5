// Pictures from the product-server double's /uploads/ into image views: the view's last request wins even
// when an earlier picture arrives later, and a failed picture leaves what the view shows.
#include "foundation/executor.h"
#include "server/imageloader.h"
#include "server/networkthread.h"
#include "support/productserverdouble.h"
#include "support/spinuntil.h"
#include "widgets/imageview.h"
#include "widgets/remoteimage.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

using namespace velmora;
using testsupport::spinUntil;

class RemoteImageTest : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::ProductServerDouble> m_server;

    QUrl upload(const char* name) const { return QUrl(QString::fromStdString(m_server->urls().base) + "/uploads/" + name); }

private slots:
    void initTestCase() { m_server = std::make_unique<testsupport::ProductServerDouble>(); }
    void init() { m_server->reset(); }

    void theLastPictureAskedForStaysShown()
    {
        QTemporaryDir cache;
        server::NetworkThread network;
        auto loader = std::make_unique<server::ImageLoader>(network, mainQueue(), cache.path());
        // The first picture is held back until after the second has arrived.
        m_server->addFault({{"match", {{"path", "^/uploads/product1\\.png$"}}}, {"delayMs", 4000}, {"times", 1}});
        widgets::ImageView view;
        std::vector<bool> loaded;
        widgets::showRemoteImage(&view, upload("product1.png"), *loader, [&loaded](bool ok) { loaded.push_back(ok); });
        widgets::showRemoteImage(&view, upload("product2.png"), *loader, [&loaded](bool ok) { loaded.push_back(ok); });
        QVERIFY(spinUntil([&loaded] { return loaded.size() == 2; }));
        QCOMPARE(loaded, (std::vector<bool>{true, false}));
        const QImage second = view.image();
        QVERIFY(!second.isNull());

        // A picture that cannot be had leaves the last one.
        widgets::showRemoteImage(&view, upload("missing.png"), *loader, [&loaded](bool ok) { loaded.push_back(ok); });
        QVERIFY(spinUntil([&loaded] { return loaded.size() == 3; }));
        QCOMPARE(loaded.back(), false);
        QCOMPARE(view.image(), second);
        loader.reset();
    }

    // A 27-megapixel photo shown in a small view arrives decoded at the view's size, never whole.
    void aLargePhotoArrivesAtTheSizeItIsShown()
    {
        QImage photo(6000, 4500, QImage::Format_RGB32);
        photo.fill(QColor(30, 144, 255));
        QByteArray jpeg;
        QBuffer out(&jpeg);
        out.open(QIODevice::WriteOnly);
        QVERIFY(photo.save(&out, "JPEG", 50));
        m_server->control("POST", "/uploads",
                          {{"name", "photo.jpg"}, {"mime", "image/jpeg"}, {"base64", jpeg.toBase64().toStdString()}});

        QTemporaryDir cache;
        server::NetworkThread network;
        auto loader = std::make_unique<server::ImageLoader>(network, mainQueue(), cache.path());
        widgets::ImageView view;
        view.setFixedSize(52, 52);
        std::optional<bool> loaded;
        widgets::showRemoteImage(&view, upload("photo.jpg"), *loader, [&loaded](bool ok) { loaded = ok; });
        QVERIFY(spinUntil([&loaded] { return loaded.has_value(); }));
        QVERIFY(*loaded);
        QCOMPARE(view.image().size(), photo.size().scaled(view.pictureSize(), Qt::KeepAspectRatioByExpanding));
        QVERIFY(view.image().pixelColor(30, 20).blue() > 200);
        loader.reset();
    }
};

QTEST_MAIN(RemoteImageTest)
#include "remoteimage_wire_test.moc"
