// The account service ends a sign-in the server no longer takes, whichever request found out: every
// channel that sends the token reports the server's refusal to the snapshot, which tells the service once.
#include "account/accesstokenstore.h"
#include "account/accountservice.h"
#include "account/userstaterule.h"
#include "foundation/constants.h"
#include "foundation/executor.h"
#include "foundation/log.h"
#include "foundation/notificationcenter.h"

namespace velmora {

void AccountService::listenForRefusals()
{
    m_snapshot->setRefusalListener([&queue = m_services.mainQueue, alive = std::weak_ptr<bool>(m_alive),
                                    this](const UserSnapshot::Refusal& refusal) {
        queue.async([alive, this, refusal] {
            if (const auto still = alive.lock(); still && *still)
                signInRefused(refusal);
        });
    });
}

void AccountService::signInRefused(const UserSnapshot::Refusal& refusal)
{
    if (!refusal.answer) {
        checkQuestionedSignIn(refusal.token);
        return;
    }
    const auto error = ErrorJSON::fromJsonData(*refusal.answer);
    endRefusedSignIn(refusal.token, error ? std::optional<ErrorJSON>(*error.record) : std::nullopt);
}

// "Forbidden" is also what a blocked user's token gets: one user load tells a refused token from that. The
// record it reads replaces the stored one; a blocked user's ends the sign-in there.
void AccountService::checkQuestionedSignIn(const QString& token)
{
    // The snapshot asks once per token.
    if (token.isEmpty() || token != m_token->token())
        return;
    LOG_INFO("AccountService: the server may no longer take the sign-in's token; asking for the user once....");
    m_services.server.loadCurrentUser(token, [this, token, alive = std::weak_ptr<bool>(m_alive)](HttpAnswer answer) {
        if (alive.expired())
            return;
        onMain([this, token, answer = std::move(answer)] {
            if (answer.cancelled || token != m_token->token())
                return;
            if (answer.failed && answer.errorCode == 401) {
                endRefusedSignIn(token, std::nullopt);
                return;
            }
            if (!answer.body)
                return;
            if (const auto user = VelmoraUser::fromJsonData(*answer.body)) {
                setVelmoraUser(*user.record, true);
                return;
            }
            const auto error = ErrorJSON::fromJsonData(*answer.body);
            if (error && error.record->statusCode == 401)
                endRefusedSignIn(token, *error.record);
        });
    });
}

void AccountService::endRefusedSignIn(const QString& token, const std::optional<ErrorJSON>& refusal)
{
    endSignIn(token, refusal, refusedSignInRule(refusal));
}

void AccountService::endBlockedSignIn()
{
    LOG_ERROR("AccountService: the server says the account is blocked; its sign-in ends here....");
    endSignIn(m_token->token(), std::nullopt, RefusedSignIn::keepUser);
}

void AccountService::endSignIn(const QString& token, const std::optional<ErrorJSON>& refusal, RefusedSignIn outcome)
{
    // A refusal already acted on, or one of a token replaced since. From here on nothing more goes with the
    // token, and whatever is under way with it is no longer this sign-in's.
    if (token.isEmpty() || token != m_token->token() || !m_snapshot->endSignIn(token))
        return;
    if (outcome == RefusedSignIn::signOut) {
        LOG_ERROR("AccountService: the server refused the sign-in's token; signing out here and asking to sign in "
                  "again....");
        m_signingOutEndedSignIn = true;
        clearLocalUser();
        m_signingOutEndedSignIn = false;
    } else {
        LOG_ERROR("AccountService: the server refused the sign-in's token; the user is kept and asked to sign in "
                  "again....");
        m_lastErrorJSON = refusal;
        // Kept with the token, so that the sign-in stays ended after a restart.
        m_token->storeEnd(refusal);
        refreshSnapshot();
        m_services.channel.dropSocket();
        announceSignInChange();
    }
    m_services.notifications.post(notifications::RegisterScreenLoginWithEmailButtonPressed);
}

}  // namespace velmora
