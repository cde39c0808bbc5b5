/*
 * Passes the profile tab's account calls straight on to AccountService through the ProfileAccount
 * interface. Nothing is kept here, so each answer is the service's own at that moment; the service
 * is held by reference and has to outlive this object.
 */
#pragma once
// The account service as the profile tab uses it.
#include "account/accountservice.h"
#include "ui/profile/profileports.h"

namespace velmora::profile {

class AccountProfile final : public ProfileAccount {
public:
    explicit AccountProfile(AccountService& service) : m_service(service) {}
    UserState userState() const override { return m_service.getUserState(); }
    std::optional<VelmoraUser> activeUser() const override { return m_service.activeUser(); }
    bool userLoadFailed() const override { return m_service.userLoadFailed(); }
    void storeUser(const VelmoraUser& user) override { m_service.setVelmoraUser(user, true); }
    // The service's load for the app's start serves as the reload too.
    void reloadUser() override { m_service.loadVelmoraUserIfPresentOnAppStart(); }
    void restartDeviceTokenWait() override { m_service.restartDeviceTokenWait(); }
    void signOut() override { m_service.clearLocalUser(); }

private:
    AccountService& m_service;
};

}  // namespace velmora::profile
