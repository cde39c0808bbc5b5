#pragma once
// The profile's requests to the product server through the program's server access; every completion is
// handed to the main queue.
#include "account/failuremessage.h"
#include "account/profilerequests.h"
#include "server/restclient.h"

namespace velmora {
class Executor;
class ProductUserServer;
namespace server {
class AccessTokenSource;
class ServerServices;
}  // namespace server
}  // namespace velmora

namespace velmora::profile {

class ServerProfileRequests final : public ProfileRequests {
public:
    // Everything given must outlive this object.
    ServerProfileRequests(server::ServerServices& services, const ProductUserServer& userServer,
                          const server::AccessTokenSource& tokens, Executor& mainQueue);

    bool reachable() const override;
    void updateUserDetails(const QVariantMap& values, Completion done) override;
    void checkEmailIsFree(const QString& address, Completion done) override;
    void changeEmail(const QString& address, Completion done) override;
    void resendEmailChangeLink(Completion done) override;
    void uploadPicture(const QImage& picture, Completion done) override;
    void requestPasswordChange(const QString& address, Completion done) override;

private:
    // A status-checked POST whose answer must be {"ok": true}.
    void postExpectingOk(const QString& path, const QVariantMap& body, const QString& failureLog, Completion done,
                         server::Delivery delivery = server::Delivery::MayRepeat);
    Completion onMain(Completion done) const;

    server::ServerServices& m_services;
    const ProductUserServer& m_userServer;
    const server::AccessTokenSource& m_tokens;
    Executor& m_mainQueue;
};

}  // namespace velmora::profile
