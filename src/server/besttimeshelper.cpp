#include "server/besttimeshelper.h"

#include "foundation/log.h"
#include "foundation/redact.h"
#include "foundation/signedinstate.h"
#include "server/accesstokensource.h"
#include "server/restclient.h"

namespace velmora::server {

BestTimesHelper::BestTimesHelper(const RestClient& client, const AccessTokenSource& tokens,
                                 const SignedInState& signedIn)
    : m_client(client), m_tokens(tokens), m_signedIn(signedIn)
{
}

void BestTimesHelper::getBestTimesFor(const QString& teamID, Completion completion) const
{
    const auto token = m_tokens.accessToken();
    const auto userId = teamID.isEmpty() ? m_signedIn.userId() : std::nullopt;
    if (!token || token->isEmpty() || (teamID.isEmpty() && (!userId || userId->isEmpty()))) {
        LOG_ERROR("No user details are present in cache so not loading best time from server.");
        completion(std::nullopt, kSignInForBestTimes);
        return;
    }
    QString path;
    QVariantMap body;
    if (teamID.isEmpty()) {
        path = QStringLiteral("/best-time");
        body.insert(QStringLiteral("userId"), *userId);
    } else {
        LOG_INFO(QStringLiteral("Loading best time for team: ") + teamID);
        path = QStringLiteral("/best-time-team");
        body.insert(QStringLiteral("teamId"), teamID);
    }
    const HeaderList headers{{"Authorization", "Bearer " + token->toUtf8()}};
    const ServerSettings settings(m_client.defaults());
    m_client.executeHTTPCall(
        serverUrl(settings, path), Origin::background, true, headers, body,
        [completion = std::move(completion)](std::optional<QByteArray> data, std::optional<RestError> error) {
            if (error) {
                completion(std::nullopt, error->description);
                return;
            }
            const QByteArray answer = data.value_or(QByteArray());
            auto reply = BestTimesResponse::decode(answer);
            LOG_DEBUG(QStringLiteral("BestTimes response is - ") + redact::redactedText(QString::fromUtf8(answer)));
            if (reply && reply->success) {
                LOG_INFO("************ Received succcess reponse *********");
                completion(std::move(reply), std::nullopt);
                return;
            }
            LOG_ERROR("************ Received failed reponse *********");
            std::optional<QString> message = reply ? reply->message : std::nullopt;
            completion(std::move(reply), std::move(message));
        });
}

}  // namespace velmora::server
