#pragma once
// The redirect rule of every client that sends a credential (an access token, a client secret, a signed
// body): a redirect is followed only within the origin the request went to (same scheme, host and port), so
// neither the Authorization header nor the body ever reaches another server. A redirect elsewhere ends the
// request with a failure.
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;

namespace velmora::server {

inline const QString kRedirectRefusedMessage =
    QStringLiteral("The server sent the request on to another address, which was not followed.");

// Applies the rule to every request `manager` sends.
void followRedirectsWithinOrigin(QNetworkAccessManager& manager);
// True when `reply` ended because the rule refused its redirect.
bool redirectWasRefused(const QNetworkReply& reply);
// Why a transfer failed: the sentence above for a refused redirect, else the network layer's description.
QString transferFailureText(const QNetworkReply& reply);

}  // namespace velmora::server
