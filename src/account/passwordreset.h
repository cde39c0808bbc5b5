#pragma once
// The "Forgot password?" request of the sign-in screen and the profile's password change: POST
// /auth/forgot-password with the address, and with the device's token when one is kept. It is sent once.
#include <QString>

#include <functional>

namespace velmora {
class UserDefaults;
namespace server {
class RestClient;
}

// Sent, or not with the sentence to show.
struct PasswordResetAnswer {
    bool sent = false;
    QString message;
};

// The server's address is read from `defaults`; `done` runs once, on the thread the REST client answers on.
void requestPasswordReset(const server::RestClient& rest, const UserDefaults& defaults, const QString& address,
                          const QString& deviceToken, std::function<void(PasswordResetAnswer)> done);

}  // namespace velmora
