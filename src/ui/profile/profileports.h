#pragma once
// What the profile tab and its settings menu need of the account service and of the product server. The
// program hands in the real ones (accountprofile.h, serverprofilerequests.h); the gallery hands in stand-ins.
#include "account/velmorauser.h"
#include "foundation/enums.h"

#include <QImage>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace velmora::profile {

class ProfileAccount {
public:
    virtual ~ProfileAccount() = default;
    virtual UserState userState() const = 0;
    virtual std::optional<VelmoraUser> activeUser() const = 0;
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

// The outcome of a request, for the user: success and the text to show (may be empty).
struct RequestResult {
    bool success = false;
    QString message;
};

// Every completion runs on the main thread, exactly once (a request refused before it is sent included).
class ProfileRequests {
public:
    using Completion = std::function<void(RequestResult)>;
    virtual ~ProfileRequests() = default;
    virtual bool reachable() const = 0;
    // PUT users/<id> with the values.
    virtual void updateUserDetails(const QVariantMap& values, Completion done) = 0;
    // POST auth/check-email; success means the address is free.
    virtual void checkEmailIsFree(const QString& address, Completion done) = 0;
    // POST users/change-email.
    virtual void changeEmail(const QString& address, Completion done) = 0;
    // POST users/resend-email-change-verification-link.
    virtual void resendEmailChangeLink(Completion done) = 0;
    // The picture as PNG, multipart.
    virtual void uploadPicture(const QImage& picture, Completion done) = 0;
    // POST auth/forgot-password with the address and the device token when one is kept.
    virtual void requestPasswordChange(const QString& address, Completion done) = 0;
};

}  // namespace velmora::profile
