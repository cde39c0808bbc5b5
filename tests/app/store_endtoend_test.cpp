// The real program signed in as ada from a stored session, against the product-server double, on the headless
// X server, driven only from outside: the master window is brought up by a second start, the Store tab is
// reached with the arrow key and a product is bought with the keyboard alone while the double holds the
// answer back. One purchase goes out however often Return is pressed; a refused purchase changes nothing.
#include "privatesessionbus.h"
#include "support/productserverdouble.h"
#include "support/programhome.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>

using namespace velmora::testsupport;
using nlohmann::json;

namespace {

const std::string enterprise = "65f19000000000000000e001";

bool pumpUntil(const std::function<bool()>& done, int seconds = 40)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > seconds * 1000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
    return true;
}

// Waits the given time with the event loop running (the notification server answers meanwhile).
void pumpFor(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    pumpUntil([&] { return timer.elapsed() >= milliseconds; });
}

QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(15'000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

bool windowShown(const QString& title)
{
    return !run("xdotool", {"search", "--onlyvisible", "--name", "^" + title + "$"}).trimmed().isEmpty();
}

// ada's record as an earlier run left it; the program refreshes it from the server at start.
QByteArray storedAda()
{
    QFile file(qEnvironmentVariable("VELMORA_SOURCE_DIR") + "/tests/account/fixtures/user_full.json");
    if (!file.open(QIODevice::ReadOnly))
        return {};
    json user = json::parse(file.readAll().toStdString());
    user["_id"] = fixture::adaId;
    user["id"] = fixture::adaId;
    user["email"] = fixture::adaEmail;
    user["username"] = fixture::adaEmail;
    user["confirmed"] = true;
    user["blocked"] = false;
    user.erase("newemailforchange");
    return QByteArray::fromStdString(user.dump());
}

class StoreEndToEnd : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!s_server)
            s_server = std::make_unique<ProductServerDouble>();
    }

    void SetUp() override
    {
        server.reset();
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(bus.start(home.path()));
        prepareProgramHome(home.path());
    }

    void TearDown() override
    {
        server.clearFaults();
        for (QProcess* process : {&program, &second}) {
            if (process->state() != QProcess::NotRunning) {
                ::kill(pid_t(process->processId()), SIGTERM);
                if (!process->waitForFinished(10'000)) {
                    process->kill();
                    process->waitForFinished(5000);
                }
            }
        }
        bus.stop();
    }

    void writeSession()
    {
        const auto& urls = server.urls();
        QSettings settings(home.filePath(".config/Velmora/Velmora.conf"), QSettings::IniFormat);
        settings.setValue("HAVE_TRIGGERD_ONBOARD_FLOW", true);
        settings.setValue("NETWORK_TIMER_SCALE", 0.05);
        settings.setValue("SERVER_BASE_URL", QString::fromStdString(urls.base));
        settings.setValue("PUBLIC_IP_SERVICE_URL", QString::fromStdString(urls.echo));
        settings.setValue("REACHABILITY_PROBE_URL", QString::fromStdString(urls.probe));
        settings.setValue("GEOLOCATION_SERVICE_URL", QString::fromStdString(urls.geo));
        settings.setValue("GEOLOCATION_API_KEY", QString::fromLatin1(fixture::geoKey));
        settings.setValue("REQUEST_CHECKSUM_KEY", QString::fromLatin1(fixture::checksumKey));
        settings.setValue("RESPONSE_ID", QString::fromLatin1(fixture::adaJwt));
        settings.setValue("LOGGED_IN_USER_USER_ID", QString::fromLatin1(fixture::adaId));
        settings.setValue("USER_ID", QString::fromLatin1(fixture::adaId));
        settings.setValue("LOGGED_IN_USERNAME", QString::fromLatin1(fixture::adaEmail));
        settings.setValue("LOGGED_IN_USER_DATA", storedAda());
        settings.sync();
    }

    void start(QProcess& process)
    {
        process.setProcessEnvironment(programEnvironment(home.path(), bus.address()));
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral(VELMORA_PROGRAM), {});
        ASSERT_TRUE(process.waitForStarted(10'000));
    }

    int sent(const std::string& method, const std::string& path) { return int(server.requests({"base", method, path}).size()); }
    bool waitSent(const std::string& method, const std::string& path, int count, int seconds = 40)
    {
        return pumpUntil([&] { return sent(method, path) >= count; }, seconds);
    }
    // Keys go to the window that has the focus, as a user's would.
    static void press(const QStringList& keys, int delayMs)
    {
        run("xdotool", QStringList{"key", "--delay", QString::number(delayMs)} + keys);
    }

    json wallet() { return server.state()["wallets"][fixture::adaId]; }
    std::size_t orders() { return server.state()["orders"].size(); }

    static inline std::unique_ptr<ProductServerDouble> s_server;
    ProductServerDouble& server = *s_server;
    QTemporaryDir home;
    PrivateSessionBus bus;
    QProcess program;
    QProcess second;
};

TEST_F(StoreEndToEnd, repeatedReturnsBuyOnceAndARefusedPurchaseChangesNothing)
{
    const std::string products = "^/get-products-country/" + enterprise + "/DE$";
    writeSession();
    start(program);
    ASSERT_TRUE(waitSent("GET", "^/users/me$", 1)) << "no refresh of the stored user";

    // A second start shows the running program's window; the arrow key moves from Stats to the Store tab.
    start(second);
    ASSERT_TRUE(second.waitForFinished(15'000));
    ASSERT_TRUE(pumpUntil([] { return windowShown("StatsTabID"); }, 20)) << "the master window did not show";
    run("xdotool", {"search", "--onlyvisible", "--name", "^StatsTabID$", "windowactivate", "--sync"});
    // A key that came before the window took the focus is lost: press again while Stats is still shown.
    ASSERT_TRUE(pumpUntil(
        [] {
            if (windowShown("StatsTabID"))
                press({"Right"}, 0);
            return pumpUntil([] { return windowShown("StoreTabID"); }, 3);
        },
        30))
        << "the Store tab did not open";

    // The wallet, then the products of ada's country; the first card then holds the keyboard.
    ASSERT_TRUE(waitSent("POST", "^/get-user-wallet$", 1));
    ASSERT_TRUE(waitSent("GET", products, 1)) << server.requests({"base", "GET", "^/get-products"}).dump();
    pumpFor(1000);
    const int productLoads = sent("GET", "^/get-products-country/");

    // Return opens the card, presses Buy, confirms; the rest fall while the answer is held back.
    server.addFault({{"match", {{"path", "^/purchase-product$"}}}, {"delayMs", 1500}, {"times", 1}});
    press({"Return", "Return", "Return", "Return", "Return", "Return"}, 150);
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
    press({"Return", "Return", "Return", "Return"}, 300);
    ASSERT_TRUE(waitSent("POST", "^/purchase-product$", 2)) << "the second purchase did not go out";
    pumpFor(1500);
    EXPECT_EQ(sent("POST", "^/purchase-product$"), 2);
    EXPECT_EQ(wallet(), json({{"availablePoints", 1000}, {"spentPoints", 600}}));
    EXPECT_EQ(orders(), 3u);
    EXPECT_EQ(sent("GET", "^/get-products-country/"), productsBefore) << "a refused purchase reloaded the products";
    EXPECT_EQ(sent("POST", "^/get-user-wallet$"), walletsBefore) << "a refused purchase reloaded the wallet";
}

}  // namespace
