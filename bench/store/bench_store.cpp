// What the store costs between an answer and the screen: decoding a 500-product answer (one picture each,
// about 400 KB), and the products tab from a 200-product answer to a painted grid.
#include "foundation/executor.h"
#include "foundation/manualclock.h"
#include "foundation/notificationcenter.h"
#include "foundation/signedinstate.h"
#include "foundation/userdefaults.h"
#include "server/accesstokensource.h"
#include "server/imageloader.h"
#include "server/networkthread.h"
#include "server/restclient.h"
#include "server/serverutilities.h"
#include "store/storeservice.h"
#include "ui/store/availableproductstab.h"
#include "ui/store/cardgrid.h"
#include "ui/store/productcard.h"
#include "ui/store/storeviewparts.h"
#include "widgets/imageview.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkDiskCache>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

namespace {

using namespace velmora;

// Builds the answer as text, with one picture per product, so that a benchmark decodes it as it
// would a server's body. Product i costs 100 + i; a count of 0 gives an empty products array.
QByteArray productsAnswer(int count)
{
    std::string body = R"({"success":true,"message":"","type":"products","data":{"products":[)";
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        if (i)
            body += ',';
        // The number is padded to five digits, so that the ids have one length: 42 becomes 00042.
        // The min keeps the unsigned subtraction from wrapping once a number has more than five
        // digits; it then gets no zeros.
        body += R"({"_id":"65f1e00000000000000)" + std::string(5 - std::min<std::size_t>(5, n.size()), '0') + n
                + R"(","id":"p)" + n + R"(","name":"Product )" + n
                + R"(","description":"A product offered for points, described in a sentence or two so that the card has text to wrap.",)"
                + R"("type":"voucher","price":)" + std::to_string(100 + i) + R"(,"quantity":100,"inStock":true,)"
                + R"("createdAt":"2024-03-01T09:30:00.000Z","updatedAt":"2024-03-01T09:30:00.000Z","__v":0,)"
                + R"("enterprise":"65f19000000000000000e001","canPurchase":true,"media":[{"_id":"media-)" + n
                + R"(","id":"media-)" + n + R"(","name":"product.png","alternativeText":"","caption":"","hash":"product)" + n
                + R"(","ext":".png","mime":"image/png","size":1.2,"width":32,"height":32,)"
                + R"("url":"https://pictures.example.test/uploads/product)" + n + R"(.png","provider":"local",)"
                + R"("createdAt":"2024-03-01T09:30:00.000Z","updatedAt":"2024-03-01T09:30:00.000Z","__v":0,"related":["p)" + n
                + R"("]}]})";
    }
    body += "]}}";
    return QByteArray::fromStdString(body);
}

// The body is built once before the loop, so only the decoding is timed. DoNotOptimize keeps the
// compiler from dropping a result that is otherwise only tested.
void decodeFiveHundredProducts(benchmark::State& state)
{
    const QByteArray body = productsAnswer(500);
    for (auto _ : state) {
        auto read = store::StoreProducts::decode(body);
        benchmark::DoNotOptimize(read);
        if (!read)
            state.SkipWithError("the answer did not decode");
    }
    state.counters["bytes"] = double(body.size());
}
BENCHMARK(decodeFiveHundredProducts)->Unit(benchmark::kMillisecond);

// Must give the same address as the media entry in productsAnswer, because the disk cache finds a
// picture by its URL. With another address the seeded entries would not be found.
QString pictureUrl(int n) { return QStringLiteral("https://pictures.example.test/uploads/product%1.png").arg(n); }

// The loader's disk cache as an earlier showing left it: every product's picture, a red 420×380 PNG.
void seedPictureCache(const QString& directory, int count)
{
    QImage red(420, 380, QImage::Format_RGB32);
    // PNG is lossless, so this exact red comes back from the cache, and allPicturesShown can
    // compare with it.
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    QNetworkDiskCache cache;
    cache.setCacheDirectory(directory);
    for (int i = 0; i < count; ++i) {
        QNetworkCacheMetaData meta;
        meta.setUrl(QUrl(pictureUrl(i)));
        // The disk cache hands out a device only for metadata that may be saved to disk, so this
        // is set before prepare().
        meta.setSaveToDisk(true);
        // An expiry in the future keeps the entry fresh for the whole run, so that it can be used
        // without asking the server again.
        meta.setExpirationDate(QDateTime::currentDateTimeUtc().addDays(30));
        meta.setRawHeaders({{"Content-Type", "image/png"}, {"Content-Length", QByteArray::number(png.size())}});
        meta.setAttributes({{QNetworkRequest::HttpStatusCodeAttribute, 200},
                            {QNetworkRequest::HttpReasonPhraseAttribute, QByteArray("OK")}});
        QIODevice* device = cache.prepare(meta);
        device->write(png);
        // The entry counts as cached only from here: insert() finishes what prepare() began, and
        // the cache owns the device throughout.
        cache.insert(device);
    }
}

// Tells a loaded picture by its centre pixel, which works at whatever size the card scaled it to.
// A card without an image yet makes it false; a grid without cards gives true.
bool allPicturesShown(const storeui::AvailableProductsTab& tab)
{
    for (const storeui::ProductCard* card : tab.grid()->cards()) {
        const QImage image = card->productImageView()->image();
        if (image.isNull() || image.pixelColor(image.width() / 2, image.height() / 2) != QColor(Qt::red))
            return false;
    }
    return true;
}

// A products tab with its services, the pictures of 200 products in the loader's disk cache.
struct ProductsTabBench {
    // Declared first, so it is destroyed last: the settings file and the picture cache lie in it.
    // The members below take references to earlier ones, so their order matters too.
    QTemporaryDir dir;
    UserDefaults defaults{dir.filePath(QStringLiteral("Velmora.conf"))};
    server::NetworkThread network;
    server::NoAccessToken tokens;
    NobodySignedIn signedIn;
    server::ServerUtilities utilities{network, defaults};
    server::RestClient client{network, defaults, tokens, utilities};
    store::StoreService service{client, tokens, signedIn, [] { return false; }};
    ManualClock clock;
    NotificationCenter notifications;
    server::ImageLoader images{network, mainQueue(), dir.filePath(QStringLiteral("images"))};
    StoreScreenServices services{service, [] { return UserState::Authorized; }, [] { return std::nullopt; }, {},
                                 defaults, clock, notifications, images, {}};
    // Decoded once here, so the painting benchmarks start from the decoded answer and do not
    // include the decoding.
    std::optional<store::StoreProducts> answer = store::StoreProducts::decode(productsAnswer(200)).record;

    // Runs after the loader is constructed but before a tab exists to ask for pictures. The
    // directory and the count must match those given to the loader and to productsAnswer.
    ProductsTabBench() { seedPictureCache(dir.filePath(QStringLiteral("images")), 200); }

    // From the answer to the grid painted with every picture.
    static bool showAndPaint(storeui::AvailableProductsTab& tab, const std::optional<store::StoreProducts>& answer)
    {
        tab.showAnswer(answer, true, std::nullopt);
        QElapsedTimer waited;
        waited.start();
        // The pictures arrive while events are processed, so the wait has to run the event loop.
        // If they are all there already, the loop does not run at all; otherwise it gives up after
        // ten seconds.
        while (!allPicturesShown(tab) && waited.elapsed() < 10'000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Renders the whole tab at once, so that painting falls within the measured time instead
        // of waiting for a later paint event.
        tab.grab();
        return allPicturesShown(tab);
    }
};

std::unique_ptr<storeui::AvailableProductsTab> shownTab(const StoreScreenServices& services)
{
    auto tab = std::make_unique<storeui::AvailableProductsTab>(services);
    tab->resize(560, 540);
    // The 250 lies within the answer's prices of 100 to 299: products 0 to 150 cost no more than
    // that, the other 49 cost more.
    tab->setWallet(store::Wallet{{}, figures::Figure::known(250), {}, {}});
    tab->show();
    return tab;
}

// The products answer shown again in the open tab (as after a purchase or on the next visit), the pictures
// shown before.
void paintTwoHundredProducts(benchmark::State& state)
{
    ProductsTabBench bench;
    auto tab = shownTab(bench.services);
    // An untimed first showing, so that the loop below measures only repeated ones.
    if (!ProductsTabBench::showAndPaint(*tab, bench.answer))
        state.SkipWithError("the pictures did not come from the cache");
    for (auto _ : state) {
        if (!ProductsTabBench::showAndPaint(*tab, bench.answer))
            state.SkipWithError("the pictures did not come from the cache");
    }
}
BENCHMARK(paintTwoHundredProducts)->Unit(benchmark::kMillisecond);

// The first showing in a new tab: every picture read from the loader's disk cache, decoded and scaled.
void paintTwoHundredProductsFirstTime(benchmark::State& state)
{
    ProductsTabBench bench;
    for (auto _ : state) {
        state.PauseTiming();
        // Without this, later passes would find the pictures scaled by the pass before and no
        // longer measure a first showing. The disk cache stays, as the bench object is kept across
        // passes.
        storeui::forgetScaledPictures();
        auto tab = shownTab(bench.services);
        state.ResumeTiming();
        if (!ProductsTabBench::showAndPaint(*tab, bench.answer))
            state.SkipWithError("the pictures did not come from the cache");
        // Taking down the tab with its cards is left out of the figure, as is building it above.
        state.PauseTiming();
        tab.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(paintTwoHundredProductsFirstTime)->Unit(benchmark::kMillisecond);

}  // namespace
