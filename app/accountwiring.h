#pragma once
// The account service as the shell sees it, and the stand-ins for the server pieces that are not in the
// program yet: with them the account service knows that no product server is configured, keeps the stored
// user as it is and sends nothing.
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

private:
    AccountService& m_service;
};

// The master window's loader, the shell's notification service; no teams screen yet.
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

class NoProductServer final : public UserServer {
public:
    bool isConfigured() const override { return false; }
    void loadCurrentUser(const QString&, std::function<void(HttpAnswer)>) override {}
    void updateUserDetails(const QVariantMap&, std::function<void(QString)>) override {}
    void getCountry(std::function<void(std::optional<QVariantMap>)> done) override { done(std::nullopt); }
    std::optional<QMap<QString, QString>> errorMessagesByID(const QByteArray&) const override { return std::nullopt; }
    QString getOpenDeviceAccessToken() override { return QString(); }
};

class NoLiveChannel final : public LiveChannel {
public:
    void connectWithAuthorizationToken() override {}
    void connectWithSemiPublicToken() override {}
    void subscribeTo(const QString&) override {}
    void dropSocket() override {}
};

}  // namespace velmora
