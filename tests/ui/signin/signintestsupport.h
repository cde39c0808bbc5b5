#pragma once
// The sign-in and registration screens with a real account service, REST client and account calls, against
// the product-server double; one settings file for all of them, as in the program.
#include "../../account/accountharness.h"
#include "../../server/wiresupport.h"

#include "foundation/signedinstate.h"
#include "platform/fake/fakedeviceidentity.h"
#include "server/checksumkey.h"
#include "server/opendevicemanager.h"
#include "server/serverutils.h"
#include "ui/signin/signinbutton.h"
#include "ui/signin/signinservices.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <atomic>

namespace velmora::signin::testing {

using namespace velmora::server::testing;
namespace fixture = testsupport::fixture;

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
        return SignInServices{*account.service,
                              *client,
                              settings(),
                              account.clock,
                              NotificationCenter::defaultCenter(),
                              [this] { return deviceToken; },
                              [this](bool shown) { masterLoader = shown; },
                              *accountCalls,
                              [this] { ++droppedSockets; },
                              [this](const QUrl& url) { openedUrls << url; },
                              linkedIn};
    }

    UserDefaults& settings() const { return *account.defaults; }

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
    QString deviceToken;
    bool masterLoader = false;
    int droppedSockets = 0;
    QList<QUrl> openedUrls;
    std::function<server::Checked<std::shared_ptr<RegistrationProvider>>()> linkedIn;
};

}  // namespace velmora::signin::testing
