#pragma once
// The outcome of one sign-in, from the sign-in provider to the account service.
#include "account/userjsonresponse.h"

#include <QString>

#include <optional>

namespace velmora {

class LoginResult {
public:
    enum class Kind { success, failure };

    static LoginResult success(UserJsonResponseObject reply) { return LoginResult(Kind::success, std::move(reply), {}); }
    // `message` is the text to show the user; it may be empty.
    static LoginResult failure(QString message) { return LoginResult(Kind::failure, std::nullopt, std::move(message)); }

    Kind kind() const { return m_kind; }
    bool isSuccess() const { return m_kind == Kind::success; }
    const UserJsonResponseObject& reply() const { return *m_reply; }  // success only
    const QString& message() const { return m_message; }               // failure only

private:
    LoginResult(Kind kind, std::optional<UserJsonResponseObject> reply, QString message)
        : m_kind(kind), m_reply(std::move(reply)), m_message(std::move(message))
    {
    }
    Kind m_kind;
    std::optional<UserJsonResponseObject> m_reply;
    QString m_message;
};

}  // namespace velmora
