#include "account/serverprofilerequests.h"

#include "account/passwordreset.h"
#include "account/productuserserver.h"
#include "foundation/executor.h"
#include "foundation/log.h"
#include "foundation/redact.h"
#include "server/accesstokensource.h"
#include "server/errorbodies.h"
#include "server/opendevicemanager.h"
#include "server/reachabilitymanager.h"
#include "server/restclient.h"
#include "server/serverservices.h"

namespace velmora::profile {

namespace {

QString messageOr(const QString& message, const QString& fallback) { return message.isEmpty() ? fallback : message; }

server::HeaderList bearer(const server::AccessTokenSource& tokens)
{
    const auto token = tokens.accessToken();
    if (!token || token->isEmpty())
        return {};
    return {{"Authorization", "Bearer " + token->toUtf8()}};
}

// {"ok": true} succeeds; {"ok": false} and other bodies fail with the server's message.
RequestResult okAnswer(const std::optional<QByteArray>& body)
{
    if (body) {
        if (const auto answer = server::OKJsonResponseObject::decode(*body); answer && answer->ok)
            return {true, {}};
    }
    return {false, messageOr(server::getErrorMessage(body), kSomethingWentWrong)};
}

}  // namespace

ServerProfileRequests::ServerProfileRequests(server::ServerServices& services, const ProductUserServer& userServer,
                                             const server::AccessTokenSource& tokens, Executor& mainQueue)
    : m_services(services), m_userServer(userServer), m_tokens(tokens), m_mainQueue(mainQueue)
{
}

ProfileRequests::Completion ServerProfileRequests::onMain(Completion done) const
{
    // Every request is the signed-in user's: its outcome is its sign-in's only.
    return [&queue = m_mainQueue, &tokens = m_tokens, signIn = m_tokens.currentSignIn(),
            done = std::move(done)](RequestResult result) {
        if (!tokens.isCurrent(signIn))
            result = RequestResult{false, QString(), true};
        queue.async([done, result] { done(result); });
    };
}

bool ServerProfileRequests::reachable() const { return m_services.reachability().reachableFlag(); }

void ServerProfileRequests::updateUserDetails(const QVariantMap& values, Completion done)
{
    m_userServer.utils().updateUserDetails(
        values, server::Origin::userAction,
        [done = onMain(std::move(done))](std::optional<QByteArray>, bool success, QString text) {
            done({success, text});
        });
}

void ServerProfileRequests::checkEmailIsFree(const QString& address, Completion done)
{
    m_userServer.utils().checkIfEmailIsAlreadyTaken(
        address, [done = onMain(std::move(done))](bool free, QString text) { done({free, text}); });
}

void ServerProfileRequests::changeEmail(const QString& address, Completion done)
{
    postExpectingOk(QStringLiteral("users/change-email"), {{QStringLiteral("newemailforchange"), address}},
                    QStringLiteral("Error: Unable to update email - "), std::move(done), server::Delivery::Once);
}

void ServerProfileRequests::resendEmailChangeLink(Completion done)
{
    postExpectingOk(QStringLiteral("users/resend-email-change-verification-link"), {},
                    QStringLiteral("Error: Unable to update resend verification link - "), std::move(done));
}

void ServerProfileRequests::postExpectingOk(const QString& path, const QVariantMap& body, const QString& failureLog,
                                            Completion done, server::Delivery delivery)
{
    const server::ServerSettings settings(m_services.rest().defaults());
    m_services.rest().executeHTTPCall(
        server::serverUrl(settings, path), server::Origin::userAction, true, bearer(m_tokens), body,
        [failureLog, done = onMain(std::move(done))](std::optional<QByteArray> reply,
                                                     std::optional<server::RestError> error) {
            if (error) {
                LOG_ERROR(QStringLiteral("Http call failed - ") + error->description);
                done({false, messageOr(error->description, kSomethingWentWrong)});
                return;
            }
            const RequestResult result = okAnswer(reply);
            if (!result.success)
                LOG_ERROR(failureLog + redact::redactedText(result.message));
            done(result);
        },
        delivery);
}

void ServerProfileRequests::uploadPicture(const QImage& picture, Completion done)
{
    m_userServer.utils().uploadProfileImage(
        picture, [done = onMain(std::move(done))](bool success, QString text) { done({success, text}); });
}

void ServerProfileRequests::requestPasswordChange(const QString& address, Completion done)
{
    const auto deviceToken = m_services.devices().storedDeviceToken();
    requestPasswordReset(m_services.rest(), m_services.rest().defaults(), address, deviceToken.value_or(QString()),
                         [done = onMain(std::move(done))](PasswordResetAnswer answer) {
                             done({answer.sent, answer.message});
                         });
}

}  // namespace velmora::profile
