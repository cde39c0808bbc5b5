#pragma once
// The screen that started a sign-in or registration hears its outcome through this.
#include "account/velmorauser.h"

#include <QString>

namespace velmora {

class AccountServiceDelegate {
public:
    virtual ~AccountServiceDelegate() = default;
    virtual void userDidLogin(const VelmoraUser& user, const QString& jwtToken) = 0;
    virtual void userLoginDidFail(const QString& message) = 0;
    virtual void userRegistrationDidFinish(const VelmoraUser& user, const QString& jwtToken) = 0;
    virtual void userRegistrationDidFail(const QString& message) = 0;
};

}  // namespace velmora
