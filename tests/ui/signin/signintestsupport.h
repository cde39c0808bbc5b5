#pragma once
// The sign-in and registration screens with a real account service, REST client and account calls, against
// the product-server double; one settings file for all of them, as in the program.
#include "../../account/accountharness.h"
#include "../../account/signinpagedouble.h"
#include "../../server/wiresupport.h"

#include "account/emailaccountcalls.h"
#include "account/linkedinloginprovider.h"
#include "account/linkedinsettings.h"
#include "account/oauthcallbackrouter.h"
#include "foundation/signedinstate.h"
#include "platform/fake/fakedeviceidentity.h"
#include "server/checksumkey.h"
#include "server/opendevicemanager.h"
#include "server/serverutils.h"
#include "ui/signin/signinbutton.h"
#include "ui/signin/signinservices.h"

#include <QAccessible>
#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <atomic>

namespace velmora::signin::testing {

using namespace velmora::server::testing;
namespace fixture = testsupport::fixture;

// What the user reads without a server: the setting's name stays in the log.
inline const QString kServerNotSetUp =
    QStringLiteral("This feature needs the Velmora server, which is not set up on this computer.");

// The name a screen reader gives the widget that has the keys, or its class when it has none.
inline QString focusName()
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return QStringLiteral("(nothing)");
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(focus);
    const QString name = accessible ? accessible->text(QAccessible::Name) : QString();
    return name.isEmpty() ? QString::fromLatin1(focus->metaObject()->className()) : name;
}

// The stops Tab goes through, by name, from `from` until it is back there. Its window must be shown and active.
inline QStringList tabStopsAfter(QWidget* from)
{
    from->setFocus(Qt::OtherFocusReason);
    QStringList stops;
    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (!QApplication::focusWidget() || QApplication::focusWidget() == from)
            return stops;
        stops << focusName();
    }
    return stops << QStringLiteral("(no way back)");
}

// A button after the screen's own stops, as the tab bar's follow the screen in the master window.
inline QPushButton* addStopAfter(QWidget* screen)
{
    auto* button = new QPushButton(QStringLiteral("Tab bar"), screen);
    button->show();
    return button;
}

// Runs the main thread until every timer started so far with an interval under 50 ms has gone off: Qt runs
// timers in the order they are due.
inline bool afterPendingTimers()
{
    QObject marker;
    bool passed = false;
    QTimer::singleShot(50, &marker, [&passed] { passed = true; });
    return testsupport::spinUntil([&passed] { return passed; });
}

class SignInWire : public ServerWire {
protected:
    void SetUp() override
    {
        ServerWire::SetUp();
        std::swap(account.defaults, defaults);
        account.make();
        checksumKey = std::make_unique<server::ChecksumKey>(settings(), &account.secrets);
        checksumKey->load();
        devices = std::make_unique<server::OpenDeviceManager>(*client, identity, account.secrets, settings(),
                                                              *checksumKey, account.clock, mainQueue());
        accountCalls = std::make_unique<server::ServerUtils>(server::ServerUtilsServices{
            *client, tokens, signedIn, *devices, *checksumKey, [this] { return reachable.load(); },
            [](const QByteArray& body) { return VelmoraUser::fromJsonData(body).record.has_value(); }});
    }

    SignInServices services()
    {
        if (!emailAccount)
            emailAccount = std::make_unique<EmailAccountCalls>(*client, settings(), *accountCalls);
        return SignInServices{*account.service,
                              *emailAccount,
                              settings(),
                              account.clock,
                              NotificationCenter::defaultCenter(),
                              [this] { return deviceToken; },
                              [this](bool shown) { masterLoader = shown; },
                              [this] { ++droppedSockets; },
                              [this](const QUrl& url) { openedUrls << url; },
                              linkedIn,
                              [this](bool shown) { linkedInButtonShown << shown; }};
    }

    UserDefaults& settings() const { return *account.defaults; }

    // LinkedIn against the double's OAuth pages, with `pairs` for the social password; the test plays the browser.
    void enableLinkedIn(const QString& pairs)
    {
        const auto& urls = server().urls();
        settings().setValues({{linkedinkeys::kAuthBaseUrl, QString::fromStdString(urls.liWww)},
                              {linkedinkeys::kApiBaseUrl, QString::fromStdString(urls.liApi)},
                              {linkedinkeys::kAdminWebBaseUrl, QString::fromStdString(urls.admin)},
                              {linkedinkeys::kClientId, QString::fromLatin1(fixture::linkedInClientId)}});
        account.secrets.secrets.insert(linkedinkeys::kClientSecret, fixture::linkedInClientSecret);
        account.secrets.secrets.insert(linkedinkeys::kSocialPasswordSubstitutions, pairs.toUtf8());
        linkedInSettings = std::make_unique<LinkedInSettings>(settings(), &account.secrets);
        linkedInSettings->load();
        linkedIn = [this]() -> server::Checked<std::shared_ptr<RegistrationProvider>> {
            const auto config = linkedInSettings->config();
            if (!config)
                return server::Checked<std::shared_ptr<RegistrationProvider>>::failure(config.error);
            return server::Checked<std::shared_ptr<RegistrationProvider>>::ok(std::make_shared<LinkedinLoginProvider>(
                LinkedInServices{*client, *checksumKey, account.secrets, router, page, account.clock}, *config));
        };
    }

    // Runs the main thread and the account service's queue until `done` holds.
    bool settleUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(20))
    {
        return spinUntil(
            [&] {
                account.settle();
                return done();
            },
            limit);
    }

    velmora::testing::AccountHarness account;
    platform::FakeDeviceIdentity identity;
    SettableSignedInState signedIn;
    std::atomic<bool> reachable{true};
    std::unique_ptr<server::ChecksumKey> checksumKey;
    std::unique_ptr<server::OpenDeviceManager> devices;
    std::unique_ptr<server::ServerUtils> accountCalls;
    std::unique_ptr<EmailAccountCalls> emailAccount;
    QString deviceToken;
    bool masterLoader = false;
    int droppedSockets = 0;
    QList<QUrl> openedUrls;
    QList<bool> linkedInButtonShown;
    std::function<server::Checked<std::shared_ptr<RegistrationProvider>>()> linkedIn;
    std::unique_ptr<LinkedInSettings> linkedInSettings;
    OAuthCallbackRouter router;
    velmora::testing::SignInPageDouble page;
};

}  // namespace velmora::signin::testing
