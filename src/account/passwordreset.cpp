#include "account/passwordreset.h"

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
    if (!deviceToken.isEmpty())
        body.insert(QStringLiteral("accessToken"), deviceToken);
    const server::ServerSettings settings(defaults);
    rest.postRequestTo(
        server::serverUrl(settings, QStringLiteral("/auth/forgot-password")), body,
        [done = std::move(done)](std::optional<QByteArray> reply, std::optional<server::RestError> error) {
            if (error) {
                LOG_ERROR("Unable to process reset password request - " + error->description);
                // Only a request that may have arrived says so; every other failure is the general sentence.
                done({false, error->kind == server::RestError::Kind::Unconfirmed ? error->description : QString()});
                return;
            }
            if (!reply) {
                done({false, {}});
                return;
            }
            if (const auto ok = server::OKJsonResponseObject::decode(*reply); ok && ok->ok) {
                done({true, {}});
                return;
            }
            LOG_ERROR("Can't request reset password - " + redact::redactedText(QString::fromUtf8(*reply)));
            done({false, server::getErrorMessage(reply)});
        },
        server::Delivery::Once);
}

}  // namespace velmora
