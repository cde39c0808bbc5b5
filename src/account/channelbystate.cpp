// The account service keeps the live channel in step with the user state.
#include "account/accesstokenstore.h"
#include "account/accountservice.h"
#include "account/devicetokenwait.h"
#include "foundation/log.h"

namespace velmora {

// Any thread may ask (the synchroniser does, from its queue); the work is done on the main thread.
void AccountService::connectSocketForUserState()
{
    onMain([this] { connectNow(); });
}

void AccountService::connectNow()
{
    if (!mayTalkToServer())
        return;
    switch (getUserState()) {
    case UserState::PendingActivation:
        setupSocketListenerUsingDeviceID();
        return;
    case UserState::Authorized:
        m_services.channel.connectWithAuthorizationToken();
        m_services.channel.subscribeTo(channelName);
        return;
    case UserState::NoProfile:
    case UserState::Unauthorized:
        return;
    }
}

std::optional<QString> AccountService::signedInEmail() const
{
    QString email = m_snapshot->email();
    return email.isEmpty() ? std::nullopt : std::optional<QString>(std::move(email));
}

void AccountService::setupSocketListenerUsingDeviceID() { m_deviceTokenWait->start(); }

void AccountService::restartDeviceTokenWait() { m_deviceTokenWait->restart(); }

bool AccountService::isWaitingForDeviceToken() const { return m_deviceTokenWait->isRunning(); }

// An account waiting for its confirmation, or a signed-in user waiting for a new address to be confirmed,
// listens with the device's token.
bool AccountService::wantsDeviceToken() const
{
    if (m_token->readFailed())
        return false;
    if (getUserState() == UserState::PendingActivation)
        return true;
    return m_activeUser && !m_activeUser->newemailforchange.value_or(QString()).isEmpty();
}

}  // namespace velmora
