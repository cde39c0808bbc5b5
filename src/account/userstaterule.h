#pragma once
// The rule that turns the signed-in user, the access token and the server's last error into a user state.
#include "account/errorjson.h"
#include "foundation/enums.h"

#include <QString>

#include <optional>

namespace velmora {

struct UserStateInputs {
    bool hasUser = false;  // without a user nothing else counts
    bool confirmed = false;
    bool blocked = false;
    QString accessToken;       // empty: no token
    QString storedUserId;      // LOGGED_IN_USER_USER_ID
    QString storedUsername;    // LOGGED_IN_USERNAME
    std::optional<ErrorJSON> lastError;
};

UserState userStateFor(const UserStateInputs& inputs);

}  // namespace velmora
