#pragma once
// The account service with the program's own server access and live channel against the product-server
// double: a settings file pointing at the double, the in-memory secret store, the manual clock for the
// service's own timers (the device-token wait, the country retries) and the real event loop.
#include "account/productuserserver.h"
#include "account/socketmanagerchannel.h"
#include "account/usersnapshot.h"
#include "accountharness.h"
#include "platform/fake/fakedeviceidentity.h"
#include "server/networkmonitor.h"
#include "server/networkthread.h"
#include "server/opendevicemanager.h"
#include "server/serverservices.h"
#include "server/serversettings.h"
#include "server/channeltestsupport.h"

#include <QFile>

#include <atomic>

namespace velmora::testing {

using testsupport::ProductServerDouble;
namespace fixture = testsupport::fixture;

inline const QString adaToken = QString::fromLatin1(fixture::adaJwt);
inline const QString cleoId = QStringLiteral("65f1a0000000000000000003");
inline const QString cleoToken = QStringLiteral("jwt-cleo-0003");

// A stored copy of one of the double's users, marked so a test can tell it from the server's record.
inline VelmoraUser storedCopyOf(const QString& id, const QString& email, bool confirmed)
{
    VelmoraUser user = fixtureUser(confirmed);
    user.id = id;
    user.userID = id;
    user.email = email;
    user.username = email;
    user.fullname = QStringLiteral("Stored Copy");
    return user;
}

// The program's user server, counting the country look-ups answered and the record updates sent and
// answered, so that a test waits for them rather than for time.
class CountingUserServer final : public UserServer {
public:
    explicit CountingUserServer(UserServer& server) : m_server(server) {}

    std::atomic<int> countriesAnswered{0};
    std::atomic<int> updatesSent{0};
    std::atomic<int> updatesAnswered{0};

    bool isConfigured() const override { return m_server.isConfigured(); }
    void loadCurrentUser(const QString& accessToken, std::function<void(HttpAnswer)> done) override
    {
        m_server.loadCurrentUser(accessToken, std::move(done));
    }
    void updateUserDetails(const QVariantMap& values, std::function<void(bool updated, QString message)> done) override
    {
        ++updatesSent;
        m_server.updateUserDetails(values, [this, done = std::move(done)](bool updated, QString message) {
            done(updated, std::move(message));
            ++updatesAnswered;
        });
    }
    void getCountry(std::function<void(std::optional<QVariantMap> answer)> done) override
    {
        m_server.getCountry([this, done = std::move(done)](std::optional<QVariantMap> answer) {
            done(std::move(answer));
            ++countriesAnswered;
        });
    }
    std::optional<QMap<QString, QString>> errorMessagesByID(const QByteArray& body) const override
    {
        return m_server.errorMessagesByID(body);
    }
    QString getOpenDeviceAccessToken() override { return m_server.getOpenDeviceAccessToken(); }

private:
    UserServer& m_server;
};

class AccountWire : public ::testing::Test {
public:
    static void SetUpTestSuite()
    {
        application();
        if (!s_server)
            s_server = std::make_unique<ProductServerDouble>();
    }

protected:
    void SetUp() override
    {
        server().reset();
        const auto& urls = server().urls();
        defaults->setValues({{server::settingkeys::kServerBaseUrl, QString::fromStdString(urls.base)},
                             {server::settingkeys::kPublicIpServiceUrl, QString::fromStdString(urls.echo)},
                             {server::settingkeys::kGeolocationServiceUrl, QString::fromStdString(urls.geo)},
                             {server::settingkeys::kGeolocationApiKey, QString::fromLatin1(fixture::geoKey)},
                             {server::settingkeys::kReachabilityProbeUrl, QString::fromStdString(urls.probe)},
                             {server::settingkeys::kRequestChecksumKey, QString::fromLatin1(fixture::checksumKey)}});
        serverServices = std::make_unique<server::ServerServices>(server::ServerServicesSetup{
            network, *defaults, secrets, identity, *snapshot, systemClock(), mainQueue(),
            NotificationCenter::defaultCenter(), nullptr});
        serverServices->start();
        productServer = std::make_unique<ProductUserServer>(*serverServices, *defaults, *snapshot, *snapshot);
        // The device is registered before the channel is asked for, as the program does at launch.
        serverServices->devices().getOpenDeviceAccessToken();
        ASSERT_TRUE(pumpUntil([this] { return serverServices->devices().deviceId().has_value(); }));
    }

    // The requests still in flight end before anything their completions reach goes: a fixture that
    // tears down services of its own stops the network first too.
    void TearDown() override
    {
        network.stop();
        socket.reset();
        accountService.reset();
        productServer.reset();
        serverServices.reset();
        pumpFor(0.05);
        const QString path = defaults->filePath();
        defaults.reset();
        // No token ever reaches the settings file.
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            EXPECT_FALSE(file.readAll().contains("jwt-")) << "a token in the settings file";
        }
    }

    void storeSession(const VelmoraUser& user, const QString& token)
    {
        testing::storeSession(*defaults, secrets, user, token);
    }

    // `userServer`: one that stands between the service and the program's own, which it is by default.
    AccountService& make(UserServer* userServer = nullptr)
    {
        accountService = std::make_unique<AccountService>(AccountService::Services{
            *defaults, clock, mainQueue(), NotificationCenter::defaultCenter(), secrets,
            userServer ? *userServer : *productServer, channel, shell, [] {}, 1.0, snapshot});
        server::OpenDeviceManager& devices = serverServices->devices();
        ChannelAccess access{
            [this] { return server::ServerSettings(*defaults).baseUrl().value; },
            [&devices] { return devices.deviceId(); },
            [&devices]() -> std::optional<QString> {
                const QString token = devices.getOpenDeviceAccessToken();
                return token.isEmpty() ? std::nullopt : std::optional<QString>(token);
            },
            snapshot.get()};
        socket = std::make_unique<VelmoraSocketManager>(systemClock(), mainQueue(), snapshot, *accountService, std::move(access),
                                                        NotificationCenter::defaultCenter());
        bool ready = false;
        accountService->loadAccessToken([&ready] { ready = true; });
        EXPECT_TRUE(pumpUntil([&ready] { return ready; }));
        return *accountService;
    }

    // Runs the service's own timers forward, letting the network and the loop catch up around it.
    void advance(double seconds)
    {
        pumpFor(0.05);
        clock.advance(seconds);
        pumpFor(0.05);
    }

    static ProductServerDouble& server() { return *s_server; }

    nlohmann::json requests(const std::string& method, const std::string& path)
    {
        return server().requests({"base", method, path});
    }

    // The connections the double holds open, as "<tokentype> <authorization>"; with `joinedOnly`, only those
    // whose room is joined (the server's pushes reach them).
    QStringList openConnections(bool joinedOnly = false)
    {
        QStringList open;
        for (const auto& client : server().socketClients())
            if (client["disconnectedAt"].is_null() && (!joinedOnly || !client["rooms"].empty()))
                open << QString::fromStdString(client["query"].value("tokentype", "") + " "
                                               + client["query"].value("authorization", ""));
        return open;
    }
    // Until exactly these connections are open and have joined their room.
    bool waitForConnections(const QStringList& expected, double seconds = 20.0)
    {
        return pumpUntil(
            [&] {
                return openConnections() == expected && openConnections(true) == expected
                    && socket->isConnected() == !expected.isEmpty();
            },
            seconds);
    }

    QTemporaryDir folder;
    std::unique_ptr<UserDefaults> defaults = std::make_unique<UserDefaults>(folder.filePath("Velmora.conf"));
    platform::FakeSecretStore secrets;
    platform::FakeDeviceIdentity identity;
    ManualClock clock;
    server::NetworkThread network;
    std::shared_ptr<UserSnapshot> snapshot = std::make_shared<UserSnapshot>();
    std::unique_ptr<server::ServerServices> serverServices;
    std::unique_ptr<ProductUserServer> productServer;
    std::unique_ptr<VelmoraSocketManager> socket;
    SocketManagerChannel channel{[this] { return socket.get(); }};
    RecordingShell shell;
    std::unique_ptr<AccountService> accountService;

private:
    static inline std::unique_ptr<ProductServerDouble> s_server;
};

}  // namespace velmora::testing
