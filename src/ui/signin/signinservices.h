#pragma once
// What the sign-in and registration screens use of the services below them.
#include "server/serversettings.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

namespace velmora {

class AccountService;
class EmailAccountCalls;
class Clock;
class NotificationCenter;
class RegistrationProvider;
class UserDefaults;

struct SignInServices {
    AccountService& account;
    // E-mail sign-in and registration, the address check, the confirmation mail and the password reset.
    const EmailAccountCalls& emailAccount;
    UserDefaults& defaults;
    Clock& clock;
    NotificationCenter& notifications;
    // The device token while fresh, else "" (a registration then starts for the next time).
    std::function<QString()> deviceToken;
    // The master window's loader and fade view.
    std::function<void(bool shown)> showMasterLoader;
    // Closes the live channel (starting over with a new account).
    std::function<void()> dropSocket;
    // Opens a page in the default browser.
    std::function<void(const QUrl&)> openUrl;
    // A new LinkedIn provider for one attempt, or the sentence why LinkedIn sign-in is off.
    std::function<server::Checked<std::shared_ptr<RegistrationProvider>>()> linkedIn;
    // Told when the LinkedIn button comes on screen and when it leaves it (the sign-in window gets ready).
    std::function<void(bool shown)> linkedInButtonShown = {};
    // Whether LinkedIn sign-in is configured now; when not set, whether `linkedIn` is. Without it the screens
    // offer no LinkedIn button.
    std::function<bool()> linkedInConfigured = {};

    bool offersLinkedIn() const { return linkedInConfigured ? linkedInConfigured() : bool(linkedIn); }
};

}  // namespace velmora
