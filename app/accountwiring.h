#pragma once
// The account service as the shell sees it, and the shell's side of the account service: the loader, the
// local notifications and the teams screen.
#include "account/accountports.h"
#include "account/accountservice.h"
#include "ui/shell/shellports.h"

#include <functional>

namespace velmora {

class NotificationService;

class ShellAccount final : public AccountPort {
public:
    explicit ShellAccount(AccountService& service) : m_service(service) {}
    UserState getUserState() const override { return m_service.getUserState(); }
    void clearLocalUser() override { m_service.clearLocalUser(); }
    void setupCountry() override { m_service.setupCountry(); }
    void loadVelmoraUserIfPresentOnAppStart() override { m_service.loadVelmoraUserIfPresentOnAppStart(); }
    bool cancelSignIn() override { return m_service.cancelRegistration(); }
    bool finishStoringSession(Deadline by, bool eventLoopRuns) override
    {
        return m_service.finishStoringSession(by, eventLoopRuns ? AccessTokenStore::Waiting::onTheEventLoop
                                                                : AccessTokenStore::Waiting::withoutTheEventLoop);
    }

private:
    AccountService& m_service;
};

// The master window's loader, the shell's notification service and the teams screen.
class ShellAccountView final : public AccountShell {
public:
    explicit ShellAccountView(std::function<NotificationService*()> notifications)
        : m_notifications(std::move(notifications))
    {
    }
    void showLoader() override;
    void hideLoader() override;
    void showNotification(const QString& text, const QString& title, const QString& type) override;
    void didReceiveTeamStats(const QVariantMap& stats) override;

private:
    std::function<NotificationService*()> m_notifications;
};

}  // namespace velmora
