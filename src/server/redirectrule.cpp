#include "server/redirectrule.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace velmora::server {

void followRedirectsWithinOrigin(QNetworkAccessManager& manager)
{
    manager.setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
}

bool redirectWasRefused(const QNetworkReply& reply) { return reply.error() == QNetworkReply::InsecureRedirectError; }

QString transferFailureText(const QNetworkReply& reply)
{
    return redirectWasRefused(reply) ? kRedirectRefusedMessage : reply.errorString();
}

}  // namespace velmora::server
