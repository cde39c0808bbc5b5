#pragma once
// The store tab against the product-server double: a fresh settings file pointing at it, the REST client
// on a network thread, a settable signed-in user, a manual clock for the 0.1 s list delay, and the banner.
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
#include "support/productserverdouble.h"
#include "support/spinuntil.h"
#include "ui/store/storescreenservices.h"
#include "widgets/errormessageview.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace velmora::storetest {

using nlohmann::json;

inline const QString kE1 = QStringLiteral("65f19000000000000000e001");
inline const QString kAda = QStringLiteral("65f1a0000000000000000001");
inline const QString kBen = QStringLiteral("65f1a0000000000000000002");

using testsupport::spinUntil;

struct StoreWorld {
    explicit StoreWorld(testsupport::ProductServerDouble& server, int timeoutMs = 60'000) : server(server)
    {
        defaults = std::make_unique<UserDefaults>(dir.filePath(QStringLiteral("Velmora.conf")));
        defaults->setValue(server::settingkeys::kServerBaseUrl, QString::fromStdString(server.urls().base));
        defaults->setValue(sessionkeys::countryCode, QStringLiteral("DE"));
        utilities = std::make_unique<server::ServerUtilities>(*network, *defaults);
        server::RestClientOptions options;
        options.timeoutMs = timeoutMs;
        client = std::make_unique<server::RestClient>(*network, *defaults, tokens, *utilities, options);
        service = std::make_unique<store::StoreService>(*client, tokens, signedIn, [this] { return reachable; });
        images = std::make_unique<server::ImageLoader>(*network, mainQueue(), dir.filePath(QStringLiteral("images")));
        banner = std::make_unique<widgets::ErrorMessageView>(clock);
        widgets::setSharedErrorMessageView(banner.get());
        signIn(QStringLiteral("ada"));
    }
    ~StoreWorld()
    {
        // The requests still in flight end before anything their completions reach goes.
        network->stop();
        widgets::setSharedErrorMessageView(nullptr);
    }

    // "ada", "ben", "eve" of the double's fixture, or "" for nobody.
    void signIn(const QString& key)
    {
        if (key.isEmpty()) {
            state = UserState::NoProfile;
            user.reset();
            tokens.set(std::nullopt);
            signedIn.set(UserState::NoProfile);
            return;
        }
        const QString id = key == QLatin1String("ada") ? kAda : key == QLatin1String("ben") ? kBen
                                                                                          : QStringLiteral("65f1a0000000000000000005");
        const QString number = id.right(4);
        state = UserState::Authorized;
        const bool hasEnterprise = key != QLatin1String("eve");
        user = StoreUser{id, key.left(1).toUpper() + key.mid(1) + QStringLiteral(" Example"), key + QStringLiteral("@example.test"),
                         hasEnterprise ? std::optional<QString>(QStringLiteral("Acme Labs")) : std::nullopt, std::nullopt};
        tokens.set(QStringLiteral("jwt-%1-%2").arg(key, number));
        signedIn.set(UserState::Authorized, id, hasEnterprise ? std::optional<QString>(kE1) : std::nullopt);
    }

    StoreScreenServices services()
    {
        return StoreScreenServices{*service,
                                   [this] { return state; },
                                   [this] { return user; },
                                   [this] { ++countryLookups; },
                                   *defaults,
                                   clock,
                                   notifications,
                                   *images,
                                   [this](const QUrl& url) {
                                       opened.push_back(url);
                                       return true;
                                   }};
    }

    json sent(const std::string& path) { return server.requests({"base", "", path}); }
    json waitSent(const std::string& path, int count) { return server.waitForRequests({"base", "", path}, count); }
    QString bannerText() const { return banner->textField()->text(); }

    testsupport::ProductServerDouble& server;
    QTemporaryDir dir;
    ManualClock clock;
    NotificationCenter notifications;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<server::NetworkThread> network = std::make_unique<server::NetworkThread>();
    server::SettableAccessTokenSource tokens;
    SettableSignedInState signedIn;
    std::unique_ptr<server::ServerUtilities> utilities;
    std::unique_ptr<server::RestClient> client;
    std::unique_ptr<store::StoreService> service;
    std::unique_ptr<server::ImageLoader> images;
    std::unique_ptr<widgets::ErrorMessageView> banner;
    bool reachable = true;
    UserState state = UserState::NoProfile;
    std::optional<StoreUser> user;
    int countryLookups = 0;
    std::vector<QUrl> opened;
};

}  // namespace velmora::storetest
