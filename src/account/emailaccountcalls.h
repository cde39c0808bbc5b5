#pragma once
// What the sign-in and registration screens ask of the product server for an e-mail account: a provider for
// one sign-in or registration, and the "Forgot password?" request. The screens hold this, never the REST
// client itself.
#include "account/passwordreset.h"

#include <QString>

#include <functional>
#include <memory>

namespace velmora {

class AppLoginProvider;
class UserDefaults;

namespace server {
class RestClient;
}

class EmailAccountCalls {
public:
    // Both must outlive every request started through this object.
    EmailAccountCalls(const server::RestClient& rest, const UserDefaults& defaults);

    std::shared_ptr<AppLoginProvider> newProvider() const;
    void requestPasswordReset(const QString& address, const QString& deviceToken,
                              std::function<void(PasswordResetAnswer)> done) const;

private:
    const server::RestClient& m_rest;
    const UserDefaults& m_defaults;
};

}  // namespace velmora
