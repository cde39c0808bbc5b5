// Pictures from the product-server double's /uploads/ into image views: the view's last request wins even
// when an earlier picture arrives later, and a failed picture leaves what the view shows.
#include "foundation/executor.h"
#include "server/imageloader.h"
#include "server/networkthread.h"
#include "support/productserverdouble.h"
#include "support/spinuntil.h"
#include "widgets/imageview.h"
#include "widgets/remoteimage.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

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
};

QTEST_MAIN(RemoteImageTest)
#include "remoteimage_wire_test.moc"
