#pragma once
// The channel against the product-server double: a Qt event loop for the client, a recording account
// service, and waits that pump the loop with generous limits.
#include "foundation/clock.h"
#include "foundation/executor.h"
#include "foundation/notificationcenter.h"
#include "foundation/signedinstate.h"
#include "server/accesstokensource.h"
#include "server/accountchannel.h"
#include "server/velmorasocketmanager.h"
#include "support/productserverdouble.h"

#include <QCoreApplication>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace velmora::testing {

inline QCoreApplication& application()
{
    // A test of screens makes its own QApplication first; the others get this one.
    if (QCoreApplication* existing = QCoreApplication::instance())
        return *existing;
    static int argc = 1;
    static char name[] = "test_server";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// Runs the event loop until `done` holds or `seconds` passed; the result of `done`.
inline bool pumpUntil(const std::function<bool()>& done, double seconds = 20.0)
{
    application();
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(int(seconds * 1000));
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

inline void pumpFor(double seconds)
{
    pumpUntil([] { return false; }, seconds);
}

// The events the double received, once `count` of them arrived; the loop runs meanwhile, so the client
// can send them (the double's own wait would hold this thread).
inline nlohmann::json waitForReceived(testsupport::ProductServerDouble& server, const std::string& event, std::size_t count,
                                      double seconds = 20.0)
{
    nlohmann::json received = nlohmann::json::array();
    pumpUntil(
        [&] {
            received = server.socketReceived(event)["received"];
            return received.size() >= count;
        },
        seconds);
    return received;
}

struct RecordingAccount final : AccountChannel {
    std::mutex mutex;
    QString email = QStringLiteral("ada@example.test");
    QStringList events;
    std::atomic<int> connectRequests{0};

    std::function<void()> onConnectRequest;  // any thread

    std::optional<QString> signedInEmail() const override { return email; }
    void connectSocketForUserState() override
    {
        ++connectRequests;
        if (onConnectRequest)
            onConnectRequest();
    }
    void record(const QString& text)
    {
        std::lock_guard lock(mutex);
        events << text;
    }
    QStringList recorded()
    {
        std::lock_guard lock(mutex);
        return events;
    }
    void accountConfirmedEventReceived() override { record(QStringLiteral("AccountConfirmed")); }
    void userConfirmedNewEmailEventReceived() override { record(QStringLiteral("NewEmailConfirmed")); }
    void teamStatsResponseReceived(const QVariantMap& stats) override
    {
        record(QStringLiteral("stats:") + stats.value(QStringLiteral("teamID")).toString());
    }
    void receivedUserEnterpriseChangedEvent(const QString& message) override { record(QStringLiteral("enterprise:") + message); }
    void invitationStatusEventReceived(const QString& message) override { record(QStringLiteral("invitation:") + message); }
    void teamEventReceived(const QString& event, const QString& message) override
    {
        record(event + QLatin1Char(':') + message);
    }
};

// A socket manager for ada (or whoever the test makes it) against the double.
struct ChannelRig {
    testsupport::ProductServerDouble& server;
    std::shared_ptr<SettableSignedInState> signedIn = std::make_shared<SettableSignedInState>();
    RecordingAccount account;
    NotificationCenter notifications;
    // The user's token and sign-in; ada's until a test signs in another.
    server::SettableAccessTokenSource tokens;
    QString deviceId = QStringLiteral("65f17000000000000000d001");
    QString deviceToken;
    std::optional<QUrl> baseUrl;  // the double's base listener unless a test routes the channel elsewhere
    std::unique_ptr<VelmoraSocketManager> manager;

    explicit ChannelRig(testsupport::ProductServerDouble& double_, Clock& clock = systemClock(),
                        SocketIoClient::Options options = {})
        : server(double_)
    {
        application();
        signedIn->set(UserState::Authorized, QStringLiteral("65f1a0000000000000000001"));
        tokens.set(QStringLiteral("jwt-ada-0001"), QStringLiteral("65f1a0000000000000000001"));
        ChannelAccess access{
            [this] { return baseUrl ? baseUrl : std::optional<QUrl>(QUrl(QString::fromStdString(server.urls().base))); },
            [this] { return deviceId.isEmpty() ? std::nullopt : std::optional<QString>(deviceId); },
            [this] { return deviceToken.isEmpty() ? std::nullopt : std::optional<QString>(deviceToken); },
            &tokens};
        manager = std::make_unique<VelmoraSocketManager>(clock, mainQueue(), signedIn, account, std::move(access),
                                                         notifications);
        manager->setClientOptions(options);
    }
    ~ChannelRig()
    {
        manager.reset();
        pumpFor(0.05);
    }

    void connectAsUser()
    {
        manager->connectWithAuthorizationToken();
        manager->subscribeTo(QStringLiteral("Velmora"));
    }
    // Waits until the double saw JoinRoom from a connection that is still open; its socket id.
    std::string waitUntilJoined(double seconds = 20.0)
    {
        std::string id;
        pumpUntil(
            [&] {
                for (const auto& client : server.socketClients())
                    if (client["disconnectedAt"].is_null() && !client["rooms"].empty())
                        id = client["id"].get<std::string>();
                return !id.empty() && manager->isConnected();
            },
            seconds);
        return id;
    }
    int openClients()
    {
        int open = 0;
        for (const auto& client : server.socketClients())
            open += client["disconnectedAt"].is_null() ? 1 : 0;
        return open;
    }
};

}  // namespace velmora::testing
