// velmora-store-gallery --out DIR: the store tab and its popups in their states, on made-up products and
// orders, each as the master window shows it. A server of its own on this computer answers pictures and
// holds every other request unanswered, so the screens stay as they are set and nothing goes elsewhere.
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
#include "ui/shell/screengallery.h"
#include "ui/store/availableproductstab.h"
#include "ui/store/productdetailspopup.h"
#include "ui/store/purchasepopup.h"
#include "ui/store/receiptpopup.h"
#include "ui/store/recentpurchasestab.h"
#include "ui/store/storeviewcontroller.h"
#include "widgets/flatbutton.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <memory>

using namespace velmora;
using namespace velmora::store;

namespace {

// Answers GET /pictures/<n>.png with a drawn picture; keeps every other request open and unanswered.
class PictureServer : public QObject {
public:
    // Port 0 lets the system pick a free port, so a second run can listen at the same time; url()
    // reads the chosen port back. One newConnection signal may stand for several waiting sockets,
    // hence the loop until nextPendingConnection() gives null. Each socket is the context of its
    // own connection, so the lambda that holds it goes when it does.
    PictureServer()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
        });
    }
    // The path brings its own leading slash. An empty path leaves just scheme, host and port,
    // which main() stores as the server's base address.
    QString url(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }
    // Settles until no picture was asked for during `quiet` milliseconds (at most 20 s in all).
    void settleUntilQuiet(int quiet) const
    {
        // The count starts at -1, which m_served never holds, so at least one wait takes place. If
        // three pictures go out during the first wait, 0 differs from 3 and a second wait follows;
        // when that one leaves the count at 3, the loop ends. The time limit is checked between
        // waits, so the last wait may run past it by `quiet`.
        QElapsedTimer total;
        total.start();
        int served = -1;
        while (served != m_served && total.elapsed() < 20'000) {
            served = m_served;
            ScreenGallery::settle(quiet);
        }
    }

private:
    void answer(QTcpSocket* socket)
    {
        // A request may arrive in pieces. Peeking leaves the bytes in the socket until the blank
        // line that ends the headers is there, so the next readyRead sees the request from its
        // start.
        const QByteArray request = socket->peek(socket->bytesAvailable());
        if (!request.contains("\r\n\r\n"))
            return;
        // Taken out only once complete, so that a later request on the same connection is not read
        // together with this one.
        socket->readAll();
        const QList<QByteArray> line = request.left(request.indexOf("\r\n")).split(' ');
        if (line.size() < 2 || !line[1].startsWith("/pictures/"))
            return;  // held open: the screen stays as the gallery set it
        // The prefix "/pictures/" has 10 characters: "/pictures/4.png" leaves "4.png", then "4",
        // then 4. A name that is no number gives 0, which still draws a picture.
        const QByteArray png = picture(line[1].mid(10).split('.').first().toInt());
        ++m_served;
        // The connection stays open after the answer, so the length is what tells the client where
        // the picture ends.
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nCache-Control: max-age=3600\r\nContent-Length: "
                      + QByteArray::number(png.size()) + "\r\n\r\n" + png);
    }
    static QByteArray picture(int n)
    {
        static const QColor tones[][2] = {{QColor(0x8D, 0x5B, 0x3E), QColor(0xE8, 0xC0, 0x8A)},
                                          {QColor(0x2E, 0x5E, 0x8C), QColor(0x9C, 0xC8, 0xE8)},
                                          {QColor(0x6A, 0x2C, 0x70), QColor(0xE0, 0x8C, 0xB0)},
                                          {QColor(0x2F, 0x6B, 0x3A), QColor(0xB8, 0xE0, 0x9A)},
                                          {QColor(0x44, 0x44, 0x44), QColor(0xCC, 0xCC, 0xCC)}};
        // Products use the numbers 1, 2, 4 and 5 and the user's picture uses 3. Modulo 5 these
        // give rows 1, 2, 4, 0 and 3, so no two of them share their colours.
        const auto& tone = tones[std::abs(n) % 5];
        QImage image(420, 380, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient gradient(0, 0, 420, 380);
        gradient.setColorAt(0, tone[0]);
        gradient.setColorAt(1, tone[1]);
        painter.fillRect(image.rect(), gradient);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 90));
        painter.drawEllipse(QPoint(210, 190), 110, 110);
        // The painter must let go of the image before it is saved.
        painter.end();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

    QTcpServer m_server;
    int m_served = 0;
};

// `n` ends the id and also names the picture, so products with different numbers differ in both.
// Whether the product can be bought is not set here.
Product product(const PictureServer& pictures, int n, const QString& name, qint64 price, const QString& description)
{
    Product p;
    p.id = QStringLiteral("65f1e000000000000000000%1").arg(n);
    p.name = name;
    p.price = price;
    p.productDescription = description;
    Media media;
    media.url = pictures.url(QStringLiteral("/pictures/%1.png").arg(n));
    p.media = std::vector<Media>{media};
    return p;
}

// The order matters: main() opens popups by index, and longTexts() rewrites the first two entries.
// Against the wallet of 1200 points, index 0 costs 200 and is within reach, while index 1 costs
// 1500 and is not. Index 3 has the price 0, which is a price and not a missing one.
StoreProducts catalogue(const PictureServer& pictures)
{
    StoreProducts answer;
    answer.success = true;
    answer.data = DataClass{std::vector<Product>{
        product(pictures, 1, QStringLiteral("Coffee voucher"), 200, QStringLiteral("A hot drink at the corner café.")),
        product(pictures, 2, QStringLiteral("Paperback book"), 1500, QStringLiteral("Any paperback from the partner shop.")),
        product(pictures, 4, QStringLiteral("Cinema ticket"), 800, QStringLiteral("One evening show, any film.")),
        product(pictures, 5, QStringLiteral("Mystery box"), 0, QStringLiteral("Free while stocks last."))}};
    // This one gets a name but neither id nor price, the case that PurchasePopup::showBuyButton()
    // labels "Not available". It becomes index 4.
    answer.data->products->push_back(Product{});
    answer.data->products->back().name = QStringLiteral("Unpriced item");
    return answer;
}

// What the store's editors may have written: a name of one word of 200 letters, a description of forty lines.
StoreProducts longTexts(const PictureServer& pictures)
{
    QStringList lines;
    for (int line = 1; line <= 40; ++line)
        lines << QStringLiteral("Line %1 of what this product is and how it is delivered.").arg(line);
    const QString word(200, QLatin1Char('W'));
    StoreProducts answer = catalogue(pictures);
    // A reference, so the changes land in the answer that is returned.
    auto& products = *answer.data->products;
    // The two products strain the layout in different ways: the first has a name without any place
    // to break and a description of many short lines, the second a name that breaks once or twice
    // before its long word and a description that cannot break at all.
    products[0].name = word;
    products[0].productDescription = lines.join(QLatin1Char('\n'));
    products[1].name = QStringLiteral("Maximilian Featherstonehaugh-Wolfeschlegelsteinhausenbergerdorff ") + word;
    products[1].productDescription = word;
    return answer;
}

// An order without a coupon is passed as nullopt. The product is the first of the catalogue, whose
// price of 200 agrees with the points spent.
Order order(const PictureServer& pictures, const QString& number, const QString& createdAt, std::optional<QString> coupon)
{
    Order o;
    o.orderNumber = number;
    o.createdAt = createdAt;
    o.pointsSpent = 200;
    o.couponCode = std::move(coupon);
    o.affiliateLink = QStringLiteral("https://shop.example.test/p1");
    o.product = catalogue(pictures).data->products->front();
    return o;
}

}  // namespace

// Returns 2 when there is no output folder to write to, 1 when the temporary folder cannot be made
// or saving fails, and 0 otherwise. Locals go in reverse order, so what the screens use is
// declared before the gallery that shows them.
int main(int argc, char** argv)
{
    const QString program = QStringLiteral("velmora-store-gallery");
    const auto app = ScreenGallery::makeApplication(argc, argv);
    const auto out = ScreenGallery::outputFolder(*app, program,
                                                 QStringLiteral("Renders the store tab in its states to PNG files."));
    if (!out)
        return 2;
    // Settings and loaded pictures go into a folder that is removed at the end, so a run neither
    // reads nor changes the user's own and starts without pictures from an earlier one.
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    PictureServer pictures;

    UserDefaults configured(folder.filePath(QStringLiteral("Velmora.conf")));
    configured.setValue(server::settingkeys::kServerBaseUrl, pictures.url(QString()));
    configured.setValue(sessionkeys::countryCode, QStringLiteral("DE"));
    // No server address is ever set here. The client built on these settings shares network,
    // tokens and utilities with the other one and differs from it in this alone.
    UserDefaults unconfigured(folder.filePath(QStringLiteral("None.conf")));
    server::NetworkThread network;
    server::SettableAccessTokenSource tokens;
    tokens.set(QStringLiteral("gallery-token"));
    SettableSignedInState signedIn;
    signedIn.set(UserState::Authorized, QStringLiteral("65f1a0000000000000000001"),
                 QStringLiteral("65f19000000000000000e001"));
    server::ServerUtilities utilities(network, configured);
    server::RestClient client(network, configured, tokens, utilities);
    server::RestClient unconfiguredClient(network, unconfigured, tokens, utilities);
    StoreService service(client, tokens, signedIn, [] { return true; });
    StoreService noServer(unconfiguredClient, tokens, signedIn, [] { return true; });
    ManualClock clock(1'700'000'000);
    NotificationCenter notifications;
    server::ImageLoader images(network, mainQueue(), folder.filePath(QStringLiteral("images")));
    // `state` is a parameter, gone when this returns, so the callback holds a copy; `pictures`
    // lives as long as main() and is held by reference. The link callback reports success and
    // opens nothing.
    auto services = [&](const StoreService& s, UserDefaults& d, UserState state) {
        return StoreScreenServices{s,
                                   [state] { return state; },
                                   [&pictures] {
                                       return std::optional<StoreUser>(StoreUser{
                                           QStringLiteral("65f1a0000000000000000001"), QStringLiteral("Ada Example"),
                                           QStringLiteral("ada@example.test"), QStringLiteral("Acme Labs"),
                                           pictures.url(QStringLiteral("/pictures/3.png"))});
                                   },
                                   {},
                                   d,
                                   clock,
                                   notifications,
                                   images,
                                   [](const QUrl&) { return true; }};
    };
    // Only the state that the screen is told differs from storeServices; the service behind it is
    // the same signed-in one.
    const StoreScreenServices signedOutServices = services(service, configured, UserState::Unauthorized);
    const StoreScreenServices noServerServices = services(noServer, unconfigured, UserState::Authorized);
    const StoreScreenServices storeServices = services(service, configured, UserState::Authorized);
    Wallet wallet;
    // Chosen to lie between the prices 200 and 1500, so the same wallet serves both the popup that
    // can buy and the one that cannot.
    wallet.availablePoints = figures::Figure::known(1200);
    wallet.spentPoints = figures::Figure::known(400);
    RecentOrders orders;
    orders.success = true;
    orders.orders = std::vector<Order>{
        order(pictures, QStringLiteral("ORD-0001"), QStringLiteral("2024-03-01T09:30:00.000Z"), QStringLiteral("COFFEE-1234")),
        order(pictures, QStringLiteral("ORD-0002"), QStringLiteral("2024-03-08T14:05:00.000Z"), std::nullopt)};

    ScreenGallery gallery(program, *out);
    // The view is staged first and returned, so the caller puts it into its state afterwards.
    auto screen = [&](const QString& name, const StoreScreenServices& s) {
        auto* view = new storeui::StoreViewController(s);
        gallery.stage(name, view, TabIdentifier::StoreTabID);
        return view;
    };
    screen(QStringLiteral("store-signed-out"), signedOutServices);
    screen(QStringLiteral("store-no-server"), noServerServices);
    // The store page as it stands once the wallet came; the lists are set by hand (their requests stay open).
    auto storePage = [&](const QString& name) {
        auto* view = screen(name, storeServices);
        view->setWallet(wallet);
        return view;
    };
    // The products asked for: the gallery's server holds the request, so the loading sign stays.
    storePage(QStringLiteral("store-loading"))->productsTab()->loadAllProducts();
    storePage(QStringLiteral("store-products"))->productsTab()->showAnswer(catalogue(pictures), true, std::nullopt);

    storePage(QStringLiteral("store-long-texts"))->productsTab()->showAnswer(longTexts(pictures), true, std::nullopt);

    auto* recent = storePage(QStringLiteral("store-recent-purchases"));
    // The segment is switched as a press on its button would do it, before the orders are filled
    // in.
    recent->segmentAction(recent->recentOrdersButton());
    recent->ordersTab()->showAnswer(orders, true, std::nullopt);

    StoreProducts none;
    none.success = true;
    // An answer that came and holds an empty list, as opposed to one without a list.
    none.data = DataClass{std::vector<Product>{}};
    storePage(QStringLiteral("store-empty"))->productsTab()->showAnswer(none, true, std::nullopt);

    // Errors go to the banner of the newest window.
    auto* failed = storePage(QStringLiteral("store-error-banner"));
    // A good answer comes first, so the failure meets a tab that already has products. Staging
    // another screen between these lines would send the banner there.
    failed->productsTab()->showAnswer(catalogue(pictures), true, std::nullopt);
    failed->productsTab()->showAnswer(std::nullopt, false, storetext::kProductsFailed);

    // The index counts in `products`, so the answer must be shown before the popup opens. With
    // `confirm` the Buy button is clicked, which asks the question only for a product that can be
    // bought, hence index 0 in those calls. Confirm itself is not pressed, so no purchase is sent.
    auto popup = [&](const QString& name, int index, bool confirm, const StoreProducts& products) {
        auto* view = storePage(name);
        view->productsTab()->showAnswer(products, true, std::nullopt);
        view->productsTab()->showPurchasePopup(index);
        if (confirm)
            view->productsTab()->purchasePopup()->buyButton()->click();
    };
    popup(QStringLiteral("popup-buy"), 0, false, catalogue(pictures));
    popup(QStringLiteral("popup-not-enough-points"), 1, false, catalogue(pictures));
    popup(QStringLiteral("popup-not-available"), 4, false, catalogue(pictures));
    popup(QStringLiteral("popup-confirmation"), 0, true, catalogue(pictures));
    popup(QStringLiteral("popup-buy-long-texts"), 0, false, longTexts(pictures));
    popup(QStringLiteral("popup-confirmation-long-texts"), 0, true, longTexts(pictures));

    // Here too the order counts: segment, then answer, then receipt, as the index refers to the
    // orders just shown. Index 0 has a coupon and index 1 has none.
    auto receipt = [&](const QString& name, int index, bool details, const RecentOrders& shown) {
        auto* view = storePage(name);
        view->segmentAction(view->recentOrdersButton());
        view->ordersTab()->showAnswer(shown, true, std::nullopt);
        view->ordersTab()->showReceiptPopup(index);
        if (details)
            view->ordersTab()->receiptPopup()->showProductDetails();
    };
    receipt(QStringLiteral("receipt-with-coupon"), 0, false, orders);
    receipt(QStringLiteral("receipt-without-coupon"), 1, false, orders);
    receipt(QStringLiteral("receipt-details"), 0, true, orders);
    // A copy, so `orders` keeps its short texts. Each order in it gets the product with the
    // 200-letter name and a number of 120 digits with no place to break.
    RecentOrders longOrders = orders;
    for (Order& o : *longOrders.orders) {
        o.product = longTexts(pictures).data->products->front();
        o.orderNumber = QString(120, QLatin1Char('9'));
    }
    receipt(QStringLiteral("receipt-long-texts"), 0, false, longOrders);
    receipt(QStringLiteral("receipt-details-long-texts"), 0, true, longOrders);

    // Pictures arrive after the screens are set up, and this thread has to handle events to serve
    // them. Saving without the wait could catch cards and popups still without their pictures.
    pictures.settleUntilQuiet(700);
    return gallery.saveAll() ? 0 : 1;
}
