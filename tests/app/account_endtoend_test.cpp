// The real program with a stored session of an account that waits for its e-mail confirmation, against the
// product-server double, on the headless X server with a private session bus and a fake notification
// server: it refreshes the user, listens with the device token, shows the confirmation, switches to the
// user's token and uploads over it; the next start finds the session in the secret store alone.
#include "privatesessionbus.h"
#include "support/productserverdouble.h"
#include "support/programhome.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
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
#include <set>

using namespace velmora::testsupport;
using nlohmann::json;

namespace {

const std::string cleoId = "65f1a0000000000000000003";
const std::string cleoEmail = "cleo@example.test";
const std::string cleoToken = "jwt-cleo-0003";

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

// The stored copy an earlier run left: the account fixture's record as the double's unconfirmed user.
QByteArray storedCleo()
{
    QFile file(qEnvironmentVariable("VELMORA_SOURCE_DIR") + "/tests/account/fixtures/user_full.json");
    if (!file.open(QIODevice::ReadOnly))
        return {};
    json user = json::parse(file.readAll().toStdString());
    user["_id"] = cleoId;
    user["id"] = cleoId;
    user["email"] = cleoEmail;
    user["username"] = cleoEmail;
    user["confirmed"] = false;
    user["blocked"] = false;
    user.erase("newemailforchange");
    return QByteArray::fromStdString(user.dump());
}

class AccountEndToEnd : public ::testing::Test {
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
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(5000);
        }
        bus.stop();
    }

    void writeSession()
    {
        const auto& urls = server.urls();
        QSettings settings(settingsPath(), QSettings::IniFormat);
        settings.setValue("HAVE_TRIGGERD_ONBOARD_FLOW", true);
        settings.setValue("NETWORK_TIMER_SCALE", 0.05);
        settings.setValue("SERVER_BASE_URL", QString::fromStdString(urls.base));
        settings.setValue("PUBLIC_IP_SERVICE_URL", QString::fromStdString(urls.echo));
        settings.setValue("REACHABILITY_PROBE_URL", QString::fromStdString(urls.probe));
        settings.setValue("GEOLOCATION_SERVICE_URL", QString::fromStdString(urls.geo));
        settings.setValue("GEOLOCATION_API_KEY", QString::fromLatin1(fixture::geoKey));
        settings.setValue("REQUEST_CHECKSUM_KEY", QString::fromLatin1(fixture::checksumKey));
        // A hand-made file holds the token; the program moves it to the secret store.
        settings.setValue("RESPONSE_ID", QString::fromStdString(cleoToken));
        settings.setValue("LOGGED_IN_USER_USER_ID", QString::fromStdString(cleoId));
        settings.setValue("USER_ID", QString::fromStdString(cleoId));
        settings.setValue("LOGGED_IN_USERNAME", QString::fromStdString(cleoEmail));
        settings.setValue("LOGGED_IN_USER_DATA", storedCleo());
        settings.sync();
    }

    void start()
    {
        program.setProcessEnvironment(programEnvironment(home.path(), bus.address()));
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(VELMORA_PROGRAM), {});
        ASSERT_TRUE(program.waitForStarted(10'000));
    }

    void terminate()
    {
        ::kill(pid_t(program.processId()), SIGTERM);
        ASSERT_TRUE(pumpUntil([this] { return program.state() == QProcess::NotRunning; }, 30));
    }

    QString settingsPath() const { return home.filePath(".config/Velmora/Velmora.conf"); }

    // The open connections that joined their room, as "<tokentype> <authorization>".
    std::vector<std::string> joinedConnections()
    {
        std::vector<std::string> open;
        for (const auto& client : server.socketClients())
            if (client["disconnectedAt"].is_null() && !client["rooms"].empty())
                open.push_back(client["query"].value("tokentype", "") + " " + client["query"].value("authorization", ""));
        return open;
    }
    // Until exactly one connection is open and joined, and it was made with this token type (and token).
    bool waitForJoined(const std::string& tokenType, const std::string& token = {})
    {
        return pumpUntil([&] {
            const auto open = joinedConnections();
            return open.size() == 1 && open[0].rfind(tokenType + " " + token, 0) == 0;
        });
    }
    // How many "users/me" requests carried the user's token.
    int userRefreshes()
    {
        int count = 0;
        for (const auto& entry : server.requests({"base", "GET", "^/users/me$"}))
            for (const auto& header : entry.at("rawHeaders"))
                count += header == json::array({"Authorization", "Bearer " + cleoToken}) ? 1 : 0;
        return count;
    }
    // Whether a MemberStats upload arrived over a connection made with the user's token.
    bool memberStatsOverUserToken()
    {
        std::set<std::string> userSockets;
        for (const auto& client : server.socketClients())
            if (client["query"].value("tokentype", "") == "user" && client["query"].value("authorization", "") == cleoToken)
                userSockets.insert(client["id"].get<std::string>());
        const json received = server.socketReceived("MemberStats");
        for (const auto& entry : received.at("received"))
            if (userSockets.count(entry["socketId"].get<std::string>()))
                return true;
        return false;
    }

    static inline std::unique_ptr<ProductServerDouble> s_server;
    ProductServerDouble& server = *s_server;
    QTemporaryDir home;
    PrivateSessionBus bus;
    QProcess program;
};

TEST_F(AccountEndToEnd, anAccountConfirmedWhileTheProgramRunsSwitchesToItsOwnTokenAndStaysSignedIn)
{
    writeSession();
    start();

    ASSERT_TRUE(pumpUntil([this] { return userRefreshes() == 1; })) << "no refresh of the stored user";
    ASSERT_TRUE(waitForJoined("device")) << server.socketClients().dump();

    server.userHook(cleoId, "confirm");
    EXPECT_TRUE(pumpUntil([this] { return bus.notifications->shown.contains("Email confirmed! | Your account is now ready 😄"); }))
        << bus.notifications->shown.join(", ").toStdString();
    ASSERT_TRUE(waitForJoined("user", cleoToken)) << server.socketClients().dump();
    EXPECT_TRUE(pumpUntil([this] { return memberStatsOverUserToken(); }, 60)) << "no upload over the user's connection: " << server.socketReceived("MemberStats").dump()
        << server.socketClients().dump();
    terminate();

    // The token left the settings file for the secret store (here its 0600 file: no keyring on this bus).
    QFile settingsFile(settingsPath());
    ASSERT_TRUE(settingsFile.open(QIODevice::ReadOnly));
    const QByteArray settingsText = settingsFile.readAll();
    EXPECT_FALSE(settingsText.contains("RESPONSE_ID"));
    EXPECT_FALSE(settingsText.contains(QByteArray::fromStdString(cleoToken)));
    const QString secrets = home.filePath(".config/Velmora/secrets");
    ASSERT_TRUE(QFile::exists(secrets));
    EXPECT_EQ(QFile::permissions(secrets) & 0x0077, 0);  // nobody but the user: no group or other bits

    QByteArray logs;
    QDirIterator logFiles(home.filePath(".local/share/Velmora/Logs"), QDir::Files);
    while (logFiles.hasNext()) {
        QFile file(logFiles.next());
        if (file.open(QIODevice::ReadOnly))
            logs += file.readAll();
    }
    EXPECT_FALSE(logs.isEmpty());
    EXPECT_FALSE(logs.contains(QByteArray::fromStdString(cleoToken))) << "the token in the logs";

    // The next start signs the user in from the secret store alone, now with the user's own token.
    start();
    EXPECT_TRUE(pumpUntil([this] { return userRefreshes() == 2; })) << "the session did not survive the restart";
    EXPECT_TRUE(waitForJoined("user", cleoToken)) << server.socketClients().dump();
    terminate();
}

}  // namespace
