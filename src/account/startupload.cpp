// The account service's start-up load: the stored session refreshed from the server's users/me.
#include "account/accesstokenstore.h"
#include "account/accountservice.h"
#include "account/private/logtext.h"
#include "foundation/constants.h"
#include "foundation/log.h"
#include "foundation/notificationcenter.h"
#include "foundation/redact.h"
#include "server/answeroutline.h"

namespace velmora {

using logtext::describe;
using server::answerOutline;

void AccountService::loadVelmoraUserIfPresentOnAppStart()
{
    if (m_token->loadState() == AccessTokenStore::LoadState::notLoaded) {
        // The secret store has not answered yet: the load follows its answer.
        m_loadWhenTokenIsRead = true;
        return;
    }
    if (m_loginOrRegisterInProgress) {
        // The sign-in under way decides the session; nothing it wrote (the LinkedIn token) is cleared, and
        // its calls are not ended by a change of sign-in. Without a session from it, the load follows.
        LOG_INFO("AccountService: a sign-in is under way, the stored session is loaded once it has ended....");
        m_loadWhenSignInEnds = true;
        return;
    }
    if (m_token->readFailed() || !m_services.server.isConfigured()) {
        // The session is kept as it is stored: nothing can be asked of the server in this run.
        mayTalkToServer();
        loadUserFromDefaults();
        hideLoader();
        return;
    }
    if (m_token->end()) {
        // Its sign-in ended in an earlier run: the stored user is kept and asked to sign in again, and nothing
        // goes with the token.
        LOG_INFO("AccountService: the stored sign-in ended in an earlier run; the user is kept and asked to sign in "
                 "again....");
        loadUserFromDefaults();
        hideLoader();
        m_services.notifications.post(notifications::RegisterScreenLoginWithEmailButtonPressed);
        return;
    }
    const QString token = m_token->token();
    if (token.isEmpty()) {
        clearLocalUser();
        LOG_ERROR("No user details are present in cache so not loading user from server. JWT: none");
        hideLoader();
        return;
    }
    m_services.server.loadCurrentUser(token, [this, token, alive = std::weak_ptr<bool>(m_alive)](HttpAnswer answer) {
        if (alive.expired())
            return;
        onMain([this, token, answer = std::move(answer)] { handleCurrentUserAnswer(token, answer); });
    });
}

void AccountService::handleCurrentUserAnswer(const QString& token, const HttpAnswer& answer)
{
    hideLoader();
    if (answer.cancelled)
        return;
    if (answer.body) {
        const auto user = VelmoraUser::fromJsonData(*answer.body);
        if (user) {
            setVelmoraUser(*user.record, true);
            if (m_services.performDataMigrationUponFirstLogin)
                m_services.performDataMigrationUponFirstLogin();
            connectSocketForUserState();
            return;
        }
        handleErrorBody(token, *answer.body);
        return;
    }
    const QString error = redact::redactedText(answer.errorText);
    if (answer.failed && answer.errorCode == 401) {
        LOG_ERROR(QStringLiteral("User's JWT token has expired, clearing local user and asking to log in again - ") + error);
        // The refusal's own words, when they came first through the snapshot, have decided already.
        endRefusedSignIn(token, std::nullopt);
        return;
    }
    m_userLoadFailed = true;
    if (answer.failed) {
        LOG_ERROR(QStringLiteral("Unable to load user data, but status code is not 401 so loading user from cache..., "
                                 "error is - ")
                  + error);
    } else {
        LOG_ERROR("Unable to load user data from server, error is also nil, assuming network issue so loading local "
                  "user -  nil");
    }
    loadUserFromDefaults();
}

void AccountService::handleErrorBody(const QString& token, const QByteArray& body)
{
    const auto messages = m_services.server.errorMessagesByID(body);
    LOG_ERROR(QStringLiteral("Received error from server while trying to load user: ") + describe(messages));
    if (!messages || messages->isEmpty()) {
        LOG_INFO(QStringLiteral("Error data is - ") + answerOutline(body));
        const auto error = ErrorJSON::fromJsonData(body);
        if (error) {
            m_lastErrorJSON = error.record;
            refreshSnapshot();
            if (error.record->statusCode == 401) {
                LOG_ERROR(QStringLiteral("User no longer authorized or token has expried, we need to think about it: ")
                          + redact::redactedText(error.record->message.toLower()));
                // The one rule for a refused sign-in decides whether the user stays.
                endRefusedSignIn(token, *error.record);
            } else {
                LOG_ERROR(QStringLiteral("Some unmanagable error has occured while loading user, please check ")
                          + answerOutline(body));
                m_userLoadFailed = true;
            }
        } else {
            LOG_ERROR(QStringLiteral("AccountService: Unable to get error details from response: ") + answerOutline(body));
            m_userLoadFailed = true;
        }
    }
    loadUserFromDefaults();
    connectSocketForUserState();
}

}  // namespace velmora
