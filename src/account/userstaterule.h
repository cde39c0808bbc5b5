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
    bool tokenRefused = false;  // the server no longer takes the token: the sign-in has ended, the user may stay
};

UserState userStateFor(const UserStateInputs& inputs);

// What a 401 refusal of the sign-in's token leaves, at the start-up load and after any request: a message
// that reads "invalid token" or "user not found" (in any case), or none that can be read, ends the session
// here; another message keeps the user. Both lead to the sign-in screen.
enum class RefusedSignIn { signOut, keepUser };
RefusedSignIn refusedSignInRule(const std::optional<ErrorJSON>& refusal);

}  // namespace velmora
