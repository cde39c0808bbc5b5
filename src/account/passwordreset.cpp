/*
 * Posts the address through the REST client and turns the outcome into one PasswordResetAnswer.
 * The callback has three ways out: an error or no reply, a body that decodes with ok set, and any
 * other body, whose own message is shown when it has one. Each of them calls done once.
 */
#include "account/passwordreset.h"

#include "account/failuremessage.h"
#include "foundation/log.h"
#include "foundation/redact.h"
#include "server/errorbodies.h"
#include "server/restclient.h"
#include "server/serversettings.h"

#include <QVariantMap>

namespace velmora {

void requestPasswordReset(const server::RestClient& rest, const UserDefaults& defaults, const QString& address,
                          const QString& deviceToken, std::function<void(PasswordResetAnswer)> done)
{
    QVariantMap body{{QStringLiteral("email"), address}};
    // Without a token the key is left out of the body, not sent with an empty value.
    if (!deviceToken.isEmpty())
        body.insert(QStringLiteral("accessToken"), deviceToken);
    const server::ServerSettings settings(defaults);
    // The callback owns done and captures no reference, so it needs none of this function's locals
    // once the function has returned.
    rest.postRequestTo(
        server::serverUrl(settings, QStringLiteral("/auth/forgot-password")), server::Origin::userAction, body,
        [done = std::move(done)](std::optional<QByteArray> reply, std::optional<server::RestError> error) {
            if (error || !reply) {
                LOG_ERROR(QStringLiteral("Unable to process reset password request - ")
                          + (error ? error->description : QStringLiteral("no answer")));
                // Only a request that may have arrived says so; every other failure is the general sentence.
                const bool unconfirmed = error && error->kind == server::RestError::Kind::Unconfirmed;
                done({false, unconfirmed ? error->description : kSomethingWentWrong});
                return;
            }
            // A body that does not decode and one that decodes with ok false both fall through to
            // the error message.
            if (const auto ok = server::OKJsonResponseObject::decode(*reply); ok && ok->ok) {
                done({true, {}});
                return;
            }
            const QString message = server::getErrorMessage(reply);
            LOG_ERROR("Can't request reset password - " + redact::redactedText(message));
            done({false, message.isEmpty() ? kSomethingWentWrong : message});
        },
        server::Delivery::Once, server::StoredToken::IfSignedIn);
}

}  // namespace velmora
