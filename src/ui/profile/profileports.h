#pragma once
// What the profile tab and its settings menu need of the account service and of the product server (the
// requests are the account's, account/profilerequests.h). The program hands in the real ones
// (accountprofile.h, account/serverprofilerequests.h); the gallery hands in stand-ins.
#include "account/profilerequests.h"
#include "account/velmorauser.h"
#include "foundation/enums.h"

#include <QString>

#include <optional>

namespace velmora::profile {

class ProfileAccount {
public:
    virtual ~ProfileAccount() = default;
    virtual UserState userState() const = 0;
    virtual std::optional<VelmoraUser> activeUser() const = 0;
    // Signed in, but the user could not be loaded from the server and none is stored.
    virtual bool userLoadFailed() const { return false; }
    // Makes `user` the signed-in user and saves it.
    virtual void storeUser(const VelmoraUser& user) = 0;
    // Loads the signed-in user again from the server (GET users/me).
    virtual void reloadUser() = 0;
    // (Re)starts the one wait for the device token, after which the channel listens for the new address's
    // confirmation.
    virtual void restartDeviceTokenWait() = 0;
    // Forgets the signed-in user on this computer (session, token, stored record).
    virtual void signOut() = 0;
};

}  // namespace velmora::profile
