#include "account/userstaterule.h"

namespace velmora {

UserState userStateFor(const UserStateInputs& in)
{
    if (!in.hasUser)
        return UserState::NoProfile;
    if (in.confirmed && !in.blocked && !in.accessToken.isEmpty() && !in.tokenRefused)
        return UserState::Authorized;
    // An unconfirmed account is waiting for its e-mail confirmation, blocked or not.
    if (!in.confirmed)
        return UserState::PendingActivation;
    if (in.blocked)
        return UserState::Unauthorized;
    if (in.storedUsername.isEmpty() && in.storedUserId.isEmpty())
        return UserState::NoProfile;
    if (!in.lastError)
        return UserState::NoProfile;
    if (in.lastError->statusCode != 401)
        return UserState::Unauthorized;
    const QString message = in.lastError->message.toLower();
    if (message == QLatin1String("your account email is not confirmed."))
        return UserState::PendingActivation;
    if (message == QLatin1String("user not found"))
        return UserState::NoProfile;
    return UserState::Unauthorized;
}

RefusedSignIn refusedSignInRule(const std::optional<ErrorJSON>& refusal)
{
    if (!refusal)
        return RefusedSignIn::signOut;
    const QString message = refusal->message.toLower();
    if (message.contains(QLatin1String("user not found")) || message.contains(QLatin1String("invalid token")))
        return RefusedSignIn::signOut;
    return RefusedSignIn::keepUser;
}

}  // namespace velmora
