#pragma once
// The outcome of a registration, and the providers that register users (own accounts, social accounts).
#include "account/userjsonresponse.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace velmora {

// The data of one sign-up or social sign-in; defined with the sign-in providers.
struct UserInfo;

class RegisterResult {
public:
    enum class Kind { success, socialLoginSuccess, failure };

    static RegisterResult success(UserJsonResponseObject reply)
    {
        return RegisterResult(Kind::success, std::move(reply), nullptr, {});
    }
    static RegisterResult socialLoginSuccess(std::shared_ptr<const UserInfo> info)
    {
        return RegisterResult(Kind::socialLoginSuccess, std::nullopt, std::move(info), {});
    }
    static RegisterResult failure(QString message) { return RegisterResult(Kind::failure, std::nullopt, nullptr, std::move(message)); }

    Kind kind() const { return m_kind; }
    const UserJsonResponseObject& reply() const { return *m_reply; }           // success only
    const std::shared_ptr<const UserInfo>& userInfo() const { return m_info; }  // socialLoginSuccess only
    const QString& message() const { return m_message; }                       // failure only

private:
    RegisterResult(Kind kind, std::optional<UserJsonResponseObject> reply, std::shared_ptr<const UserInfo> info,
                   QString message)
        : m_kind(kind), m_reply(std::move(reply)), m_info(std::move(info)), m_message(std::move(message))
    {
    }
    Kind m_kind;
    std::optional<UserJsonResponseObject> m_reply;
    std::shared_ptr<const UserInfo> m_info;
    QString m_message;
};

class RegistrationProvider {
public:
    virtual ~RegistrationProvider() = default;
    using Completion = std::function<void(RegisterResult)>;
    virtual void registerUser(Completion completion) = 0;
    // Ends a running `registerUser` that waits for the user elsewhere (a sign-in window); the completion
    // then comes with a failure. Nothing happens where there is nothing to cancel.
    virtual void cancel() {}
    // After a social sign-in: registers or signs in the social account on the product server.
    virtual void processRegistratoinAndLoginForSocialLogins(std::shared_ptr<const UserInfo> info,
                                                             Completion completion) = 0;
};

}  // namespace velmora
