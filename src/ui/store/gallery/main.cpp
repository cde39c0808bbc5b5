// velmora-store-gallery --out DIR: the store tab and its popups in their states, on made-up products and
// orders, rendered offscreen to PNG files. Nothing is sent anywhere: the service is offline.
#include "account/sessionkeys.h"
#include "foundation/executor.h"
#include "foundation/manualclock.h"
#include "foundation/notificationcenter.h"
#include "foundation/signedinstate.h"
#include "foundation/userdefaults.h"
#include "server/accesstokensource.h"
#include "server/imageloader.h"
#include "server/networkthread.h"
#include "server/restclient.h"
#include "server/serversettings.h"
#include "server/serverutilities.h"
#include "store/storeservice.h"
#include "ui/store/availableproductstab.h"
#include "ui/store/productdetailspopup.h"
#include "ui/store/purchasepopup.h"
#include "ui/store/receiptpopup.h"
#include "ui/store/recentpurchasestab.h"
#include "ui/store/storeviewcontroller.h"
#include "widgets/errormessageview.h"
#include "widgets/flatbutton.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>
#include <vector>

using namespace velmora;
using namespace velmora::store;

namespace {

const QColor darkPanel(0x2B, 0x34, 0x40);

Product product(int n, const QString& name, qint64 price, const QString& description)
{
    Product p;
    p.id = QStringLiteral("65f1e000000000000000000%1").arg(n);
    p.name = name;
    p.price = price;
    p.productDescription = description;
    return p;
}

StoreProducts catalogue()
{
    StoreProducts answer;
    answer.success = true;
    answer.data = DataClass{std::vector<Product>{
        product(1, QStringLiteral("Coffee voucher"), 200, QStringLiteral("A hot drink at the corner café.")),
        product(2, QStringLiteral("Paperback book"), 1500, QStringLiteral("Any paperback from the partner shop.")),
        product(4, QStringLiteral("Cinema ticket"), 800, QStringLiteral("One evening show, any film.")),
        product(5, QStringLiteral("Mystery box"), 0, QStringLiteral("Free while stocks last."))}};
    answer.data->products->push_back(Product{});
    answer.data->products->back().name = QStringLiteral("Unpriced item");
    return answer;
}

Order order(const QString& number, const QString& createdAt, std::optional<QString> coupon)
{
    Order o;
    o.orderNumber = number;
    o.createdAt = createdAt;
    o.pointsSpent = 200;
    o.couponCode = std::move(coupon);
    o.affiliateLink = QStringLiteral("https://shop.example.test/p1");
    o.product = catalogue().data->products->front();
    return o;
}

class Gallery {
public:
    explicit Gallery(QDir out) : m_out(std::move(out)) {}

    void stage(const QString& name, QWidget* view)
    {
        view->setAutoFillBackground(true);
        QPalette palette = view->palette();
        palette.setColor(QPalette::Window, darkPanel);
        view->setPalette(palette);
        view->show();
        m_staged.push_back({name, view});
    }
    bool saveAll()
    {
        QApplication::processEvents();
        bool ok = true;
        for (const auto& [name, view] : m_staged) {
            const QString path = m_out.filePath(name + QStringLiteral(".png"));
            if (!view->grab().save(path)) {
                std::fprintf(stderr, "velmora-store-gallery: cannot write %s\n", qPrintable(path));
                ok = false;
            }
        }
        std::printf("velmora-store-gallery: %zu images in %s\n", m_staged.size(), qPrintable(m_out.absolutePath()));
        return ok;
    }

private:
    QDir m_out;
    std::vector<std::pair<QString, QWidget*>> m_staged;
};

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Renders the store tab in its states to PNG files."));
    parser.addHelpOption();
    const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("Folder for the PNG files."),
                                       QStringLiteral("DIR"));
    parser.addOption(outOption);
    parser.process(app);
    if (!parser.isSet(outOption)) {
        std::fprintf(stderr, "velmora-store-gallery: --out DIR is required\n");
        return 2;
    }
    QDir out(parser.value(outOption));
    QTemporaryDir folder;
    if (!out.mkpath(QStringLiteral(".")) || !folder.isValid()) {
        std::fprintf(stderr, "velmora-store-gallery: cannot create %s\n", qPrintable(out.path()));
        return 1;
    }

    UserDefaults configured(folder.filePath(QStringLiteral("Velmora.conf")));
    configured.setValue(server::settingkeys::kServerBaseUrl, QStringLiteral("https://store.example.test"));
    configured.setValue(sessionkeys::countryCode, QStringLiteral("DE"));
    UserDefaults unconfigured(folder.filePath(QStringLiteral("None.conf")));
    server::NetworkThread network;
    server::NoAccessToken tokens;
    NobodySignedIn signedIn;
    server::ServerUtilities utilities(network, configured);
    server::RestClient client(network, configured, tokens, utilities);
    server::RestClient unconfiguredClient(network, unconfigured, tokens, utilities);
    StoreService service(client, tokens, signedIn, [] { return false; });
    StoreService noServer(unconfiguredClient, tokens, signedIn, [] { return false; });
    ManualClock clock(1'700'000'000);
    NotificationCenter notifications;
    server::ImageLoader images(network, mainQueue(), folder.filePath(QStringLiteral("images")));
    auto services = [&](const StoreService& s, UserDefaults& d, UserState state) {
        return StoreScreenServices{s,
                                   [state] { return state; },
                                   [] {
                                       return std::optional<StoreUser>(StoreUser{
                                           QStringLiteral("65f1a0000000000000000001"), QStringLiteral("Ada Example"),
                                           QStringLiteral("ada@example.test"), QStringLiteral("Acme Labs"), std::nullopt});
                                   },
                                   {},
                                   d,
                                   clock,
                                   notifications,
                                   images,
                                   [](const QUrl&) { return true; }};
    };
    const StoreScreenServices signedOutServices = services(service, configured, UserState::Unauthorized);
    const StoreScreenServices noServerServices = services(noServer, unconfigured, UserState::Authorized);
    const StoreScreenServices storeServices = services(service, configured, UserState::Authorized);
    Wallet wallet;
    wallet.availablePoints = 1200;
    wallet.spentPoints = 400;

    Gallery gallery(out);
    std::vector<std::unique_ptr<QWidget>> screens;
    auto screen = [&](const QString& name, const StoreScreenServices& s) {
        auto view = std::make_unique<storeui::StoreViewController>(s);
        view->resize(560, 600);
        gallery.stage(name, view.get());
        auto* raw = view.get();
        screens.push_back(std::move(view));
        return raw;
    };
    screen(QStringLiteral("store-signed-out"), signedOutServices);
    screen(QStringLiteral("store-no-server"), noServerServices);
    auto storePage = [&](const QString& name) {
        auto* view = screen(name, storeServices);
        view->pages()->setCurrentWidget(view->storePage());
        view->updateStoreHeader();
        view->setWallet(wallet);
        view->updateWalletPoints();
        view->productsTab()->setWallet(wallet);
        return view;
    };
    storePage(QStringLiteral("store-loading"));
    auto* products = storePage(QStringLiteral("store-products"));
    products->productsTab()->showAnswer(catalogue(), true, std::nullopt);

    auto* recent = storePage(QStringLiteral("store-recent-purchases"));
    recent->segmentAction(recent->recentOrdersButton());
    RecentOrders orders;
    orders.success = true;
    orders.orders = std::vector<Order>{order(QStringLiteral("ORD-0001"), QStringLiteral("2024-03-01T09:30:00.000Z"),
                                             QStringLiteral("COFFEE-1234")),
                                       order(QStringLiteral("ORD-0002"), QStringLiteral("2024-03-08T14:05:00.000Z"),
                                             std::nullopt)};
    recent->ordersTab()->showAnswer(orders, true, std::nullopt);

    auto* empty = storePage(QStringLiteral("store-empty"));
    StoreProducts none;
    none.success = true;
    none.data = DataClass{std::vector<Product>{}};
    empty->productsTab()->showAnswer(none, true, std::nullopt);

    // The banner as the master window shows it above the store.
    auto bannerHost = std::make_unique<QWidget>();
    bannerHost->resize(560, 640);
    auto* bannerLayout = new QVBoxLayout(bannerHost.get());
    bannerLayout->setContentsMargins(0, 0, 0, 0);
    auto* banner = new widgets::ErrorMessageView(clock, bannerHost.get());
    banner->setFixedHeight(30);
    bannerLayout->addWidget(banner);
    auto* failed = new storeui::StoreViewController(storeServices, bannerHost.get());
    bannerLayout->addWidget(failed, 1);
    widgets::setSharedErrorMessageView(banner);
    failed->pages()->setCurrentWidget(failed->storePage());
    failed->updateStoreHeader();
    failed->setWallet(wallet);
    failed->updateWalletPoints();
    failed->productsTab()->setWallet(wallet);
    failed->productsTab()->showAnswer(catalogue(), true, std::nullopt);
    failed->productsTab()->showAnswer(std::nullopt, false, storetext::kProductsFailed);
    gallery.stage(QStringLiteral("store-error-banner"), bannerHost.get());

    auto popup = [&](const QString& name, int index, bool confirm) {
        auto* view = storePage(name);
        view->productsTab()->showAnswer(catalogue(), true, std::nullopt);
        view->productsTab()->showPurchasePopup(index);
        if (confirm)
            view->productsTab()->purchasePopup()->buyButton()->click();
    };
    popup(QStringLiteral("popup-buy"), 0, false);
    popup(QStringLiteral("popup-not-enough-points"), 1, false);
    popup(QStringLiteral("popup-not-available"), 4, false);
    popup(QStringLiteral("popup-confirmation"), 0, true);

    auto receipt = [&](const QString& name, int index, bool details) {
        auto* view = storePage(name);
        view->segmentAction(view->recentOrdersButton());
        view->ordersTab()->showAnswer(orders, true, std::nullopt);
        view->ordersTab()->showReceiptPopup(index);
        if (details)
            view->ordersTab()->receiptPopup()->showProductDetails();
    };
    receipt(QStringLiteral("receipt-with-coupon"), 0, false);
    receipt(QStringLiteral("receipt-without-coupon"), 1, false);
    receipt(QStringLiteral("receipt-details"), 0, true);
    screens.push_back(std::move(bannerHost));

    const bool ok = gallery.saveAll();
    widgets::setSharedErrorMessageView(nullptr);
    return ok ? 0 : 1;
}
