#pragma once
// The OAuth client's reply handler: its callback is the product's redirect page, the callback URL reaches it
// through the router (feedCallback), and it reads the token answer. Qt's own handler only logs a refused or
// unreadable token answer; this one reports every answer that is not a 2xx JSON object with "access_token".
#include <QOAuthOobReplyHandler>
#include <QUrl>

namespace velmora {

class OAuthReplyHandler : public QOAuthOobReplyHandler {
    Q_OBJECT
public:
    OAuthReplyHandler(QUrl redirectUri, QObject* parent = nullptr);

    QString callback() const override;
    // The query of a callback URL, decoded, as the OAuth client reads it.
    void feedCallback(const QUrl& url);
    void networkReplyFinished(QNetworkReply* reply) override;

Q_SIGNALS:
    // `why` names the HTTP status or the error code, never the answer's body.
    void tokenRequestFailed(const QString& why);

private:
    QUrl m_redirectUri;
};

}  // namespace velmora
