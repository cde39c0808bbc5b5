// The account service's reactions to the account and team events the server pushes over the channel.
#include "account/accesstokenstore.h"
#include "account/accountservice.h"
#include "account/devicetokenwait.h"
#include "account/private/logtext.h"
#include "foundation/constants.h"
#include "foundation/executor.h"
#include "foundation/log.h"
#include "foundation/notificationcenter.h"
#include "foundation/redact.h"

namespace velmora {

namespace {
const QString emailConfirmedTitle = QStringLiteral("Email confirmed!");
}

// The changed copy goes through setVelmoraUser, so the record, the settings and the snapshot are
// all up to date before the notifications go out and the connection is made anew.
void AccountService::accountConfirmedEventReceived()
{
    if (!m_activeUser)
        return;
    VelmoraUser user = *m_activeUser;
    user.confirmed = true;
    setVelmoraUser(user, true);
    m_services.notifications.post(notifications::EmailVerificationSuccessful);
    m_services.shell.showNotification(QStringLiteral("Your account is now ready 😄"), emailConfirmedTitle,
                                      notificationType);
    // The device-token connection gives way to one with the user's token.
    m_deviceTokenWait->stop();
    // This also stops the old connection's reconnecting, so it cannot come back beside the new
    // one.
    m_services.channel.dropSocket();
    connectSocketForUserState();
}

// The event brings no address. The new one is the pending change in the local record, which
// becomes both username and email.
void AccountService::userConfirmedNewEmailEventReceived()
{
    if (!m_activeUser)
        return;
    const QString newAddress = m_activeUser->newemailforchange.value_or(QString());
    if (newAddress.isEmpty()) {
        LOG_ERROR("Email changed event received but local velmorauser does not have changed email, must be coding "
                  "error....");
        return;
    }
    VelmoraUser user = *m_activeUser;
    user.username = newAddress;
    user.email = newAddress;
    // With the pending change cleared, a repeated event ends at the check above and is not applied
    // twice.
    user.newemailforchange.reset();
    setVelmoraUser(user, true);
    m_services.notifications.post(notifications::EmailVerificationSuccessful);
    m_services.shell.showNotification(QStringLiteral("Your change email request is confirmed 😄"), emailConfirmedTitle,
                                      notificationType);
    m_deviceTokenWait->stop();
    m_services.channel.dropSocket();
    connectSocketForUserState();
}

void AccountService::invitationStatusEventReceived(const QString& message)
{
    if (!m_activeUser)
        return;
    m_services.notifications.post(notifications::InvitationStatus);
    m_services.shell.showNotification(message, QStringLiteral("Invitation status!"), notificationType);
}

void AccountService::teamStatsResponseReceived(const QVariantMap& stats)
{
    if (!m_activeUser)
        return;
    // The map is copied into the work, and onMain drops the call if the service is gone by the
    // time its turn comes.
    onMain([this, stats] { m_services.shell.didReceiveTeamStats(stats); });
}

void AccountService::teamEventReceived(const QString& event, const QString& message)
{
    if (!m_activeUser)
        return;
    m_services.notifications.post(notifications::EmailVerificationSuccessful);
    // A team update is silent: listeners get the notification above, but the user sees no message.
    // Other events do both.
    if (event == QLatin1String("UPDATE_TEAM"))
        return;
    m_services.shell.showNotification(message, QStringLiteral("Team status!"), notificationType);
}

void AccountService::receivedUserEnterpriseChangedEvent(const QString& message)
{
    if (!mayTalkToServer())
        return;
    const QString token = m_token->token();
    // With no token the server cannot be asked for the changed record, so the whole local session
    // is cleared, not only its enterprise.
    if (token.isEmpty()) {
        clearLocalUser();
        LOG_ERROR("No user details are present in cache so not loading user from server. JWT: none");
        onMain([this] { hideLoader(); });
        return;
    }
    // The answer may come on any thread, so it is handed to onMain, which checks again on the main
    // queue that the service still exists.
    m_services.server.loadCurrentUser(token, [this, alive = std::weak_ptr<bool>(m_alive), message](HttpAnswer answer) {
        if (alive.expired())
            return;
        onMain([this, answer = std::move(answer), message] { handleEnterpriseAnswer(answer, message); });
    });
}

// Any failure keeps the stored user as it is (a refused token included); nothing is retried.
void AccountService::handleEnterpriseAnswer(const HttpAnswer& answer, const QString& message)
{
    // A body comes only with HTTP 200, yet it may hold error messages where a user was expected.
    // Such a body is logged and the stored record stays.
    if (answer.body) {
        const auto user = VelmoraUser::fromJsonData(*answer.body);
        if (!user) {
            LOG_ERROR(QStringLiteral("Received error from server while trying to load user: ")
                      + logtext::describe(m_services.server.errorMessagesByID(*answer.body)));
            return;
        }
        // Replaces the whole local record, not just the enterprise. If the server now reports the
        // user as blocked, endBlockedSignIn runs inside this call, before the notifications below.
        setVelmoraUser(*user.record, true);
        m_services.notifications.post(notifications::UserEnterpriseStateDidChange);
        m_services.shell.showNotification(message, QStringLiteral("Enterprise changed!"), notificationType);
        return;
    }
    LOG_ERROR(QStringLiteral("Unable to refresh user state from server....") + redact::redactedText(answer.errorText));
}

}  // namespace velmora
