#pragma once
// Own-server accounts (e-mail address and password): registration with a multipart POST to
// /auth/local/register, sign-in with a JSON POST to /auth/local. The provider only talks to the server and
// turns the answer into a result; the account service and the screens do the rest. The HTTP status is never
// consulted: a body that reads as a user reply is a success, any other answer fails with the server's message
// (which may be empty). Completions come on the network thread.
#include "account/loginresult.h"
#include "account/registerresult.h"
#include "account/userinfo.h"

#include <QByteArray>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace velmora::server {
class RestClient;
}

namespace velmora {

inline const QString kMissingUserInfoMessage = QStringLiteral("User details (userInfo) are missing...");

class AppLoginProvider : public RegistrationProvider {
public:
    // The client must outlive every request the provider starts.
    explicit AppLoginProvider(const server::RestClient& client);

    QString email;
    QString password;
    QString fullname;
    std::shared_ptr<const UserInfo> userInfo;

    using LoginCompletion = std::function<void(LoginResult)>;

    void registerUser(Completion completion) override;
    void login(LoginCompletion completion);
    // Own accounts have no social step: the completion is never called.
    void processRegistratoinAndLoginForSocialLogins(std::shared_ptr<const UserInfo> info,
                                                     Completion completion) override;

    // The registration's "data" part for own accounts; absent optionals leave their keys out.
    static QVariantMap registrationFields(const UserInfo& info);

protected:
    const server::RestClient& client() const { return m_client; }
    // Reads a registration answer: a user reply, else the server's message.
    static RegisterResult registrationResult(bool sent, const QByteArray& body, const QString& failure);
    static LoginResult loginResult(const std::optional<QByteArray>& body, const QString& transportError);

private:
    const server::RestClient& m_client;
};

}  // namespace velmora
