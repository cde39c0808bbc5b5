#pragma once
// What the sign-in and registration screens ask of the product server for an e-mail account: a provider for
// one sign-in or registration, the address check, the confirmation mail sent again, and the "Forgot
// password?" request. The screens hold this, never the server layer itself.
#include "account/passwordreset.h"

#include <QString>

#include <functional>
#include <memory>

namespace velmora {

class AppLoginProvider;
class UserDefaults;

namespace server {
class RestClient;
class ServerUtils;
}  // namespace server

class EmailAccountCalls {
public:
    // (success, the sentence to show); called once, on the calling thread when offline, else on the network
    // thread.
    using Completion = std::function<void(bool success, QString message)>;

    // Everything given must outlive every request started through this object.
    EmailAccountCalls(const server::RestClient& rest, const UserDefaults& defaults,
                      const server::ServerUtils& accountCalls);

    std::shared_ptr<AppLoginProvider> newProvider() const;
    // Success means the server does not know the address yet.
    void checkIfEmailIsAlreadyTaken(const QString& address, Completion done) const;
    void sendAccountConfirmationEmailAgain(const QString& address, Completion done) const;
    void requestPasswordReset(const QString& address, const QString& deviceToken,
                              std::function<void(PasswordResetAnswer)> done) const;

private:
    const server::RestClient& m_rest;
    const UserDefaults& m_defaults;
    const server::ServerUtils& m_accountCalls;
};

}  // namespace velmora
