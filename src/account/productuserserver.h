#pragma once
// The account service's calls to the product server, made with the program's server access: users/me
// with the stored token, the record update, the IP-geolocation look-up and the device token.
#include "account/accountports.h"
#include "server/serverutils.h"

namespace velmora {

class SignedInState;
class UserDefaults;
namespace server {
class AccessTokenSource;
class ServerServices;
}  // namespace server

class ProductUserServer final : public UserServer {
public:
    // Everything given must outlive this object. `tokens` and `signedIn` are the account service's snapshot.
    ProductUserServer(server::ServerServices& services, const UserDefaults& defaults,
                      const server::AccessTokenSource& tokens, const SignedInState& signedIn);

    bool isConfigured() const override;
    void loadCurrentUser(const QString& accessToken, std::function<void(HttpAnswer)> done) override;
    void updateUserDetails(const QVariantMap& values, std::function<void(bool updated, QString message)> done) override;
    void getCountry(std::function<void(std::optional<QVariantMap> answer)> done) override;
    std::optional<QMap<QString, QString>> errorMessagesByID(const QByteArray& body) const override;
    QString getOpenDeviceAccessToken() override;

    // The account calls of the server access, with this library's reading of the user record.
    const server::ServerUtils& utils() const { return m_utils; }

    static bool isUserRecord(const QByteArray& body);

private:
    server::ServerServices& m_services;
    const UserDefaults& m_defaults;
    server::ServerUtils m_utils;
};

}  // namespace velmora
