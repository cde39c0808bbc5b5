/*
 * Turns a callback URL into the signal callbackReceived, and a finished token request into either
 * tokensReceived or tokenRequestFailed, one of the two for each reply.
 */
#include "account/oauthreplyhandler.h"

#include "server/redirectrule.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QUrlQuery>

namespace velmora {

OAuthReplyHandler::OAuthReplyHandler(QUrl redirectUri, QObject* parent)
    : QOAuthOobReplyHandler(parent), m_redirectUri(std::move(redirectUri))
{
}

QString OAuthReplyHandler::callback() const { return m_redirectUri.toString(QUrl::FullyEncoded); }

void OAuthReplyHandler::feedCallback(const QUrl& url)
{
    QVariantMap values;
    // insert() overwrites, so a key given twice keeps its last value: "code=a&code=b" yields b.
    for (const auto& [key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded))
        values.insert(key, value);
    Q_EMIT callbackReceived(values);
}

void OAuthReplyHandler::networkReplyFinished(QNetworkReply* reply)
{
    // Without an HTTP answer the attribute is invalid and toInt() gives 0, which the range test
    // below counts as a failure.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = reply->readAll();
    if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299) {
        // The error code is used only when there is no status: a 404 reads "HTTP status 404".
        Q_EMIT tokenRequestFailed(server::redirectWasRefused(*reply) ? server::kRedirectRefusedMessage
                                  : status ? QStringLiteral("HTTP status %1").arg(status)
                                           : QStringLiteral("network error %1").arg(int(reply->error())));
        return;
    }
    const QJsonDocument document = QJsonDocument::fromJson(body);
    const QJsonValue token = document.object().value(QStringLiteral("access_token"));
    // object() is empty for a document that is not an object, so looking up the token before this
    // test does no harm.
    if (!document.isObject() || !token.isString() || token.toString().isEmpty()) {
        Q_EMIT tokenRequestFailed(QStringLiteral("an answer without an access token"));
        return;
    }
    Q_EMIT tokensReceived(document.object().toVariantMap());
}

}  // namespace velmora
