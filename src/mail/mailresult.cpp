/*
 * Renders a receipt or an error as one line of text for people to read. Fields that were not set
 * are left out of an error, except for the message.
 */
#include "mail/mailresult.h"

#include <QStringList>

namespace velmora {

namespace {

QString kindName(MailError::Kind kind)
{
    switch (kind) {
    case MailError::Kind::NotConfigured:
        return QStringLiteral("notConfigured");
    case MailError::Kind::InvalidMessage:
        return QStringLiteral("invalidMessage");
    case MailError::Kind::NotDelivered:
        return QStringLiteral("notDelivered");
    case MailError::Kind::Rejected:
        return QStringLiteral("rejected");
    case MailError::Kind::UnreadableAnswer:
        return QStringLiteral("unreadableAnswer");
    }
    return QStringLiteral("unknown");
}

}  // namespace

QString SendRawEmailResponse::description() const
{
    return QStringLiteral("SendRawEmailResponse(messageId: \"%1\", requestId: \"%2\")").arg(messageId, requestId);
}

// A rejected mail with code "Throttling", message "Slow down", status 400 and no request
// identifier gives: MailError.rejected(code: "Throttling", message: "Slow down", status: 400).
QString MailError::description() const
{
    QStringList parts;
    if (!code.isEmpty())
        parts << QStringLiteral("code: \"%1\"").arg(code);
    parts << QStringLiteral("message: \"%1\"").arg(message);
    if (httpStatus != 0)
        parts << QStringLiteral("status: %1").arg(httpStatus);
    if (!requestId.isEmpty())
        parts << QStringLiteral("requestId: \"%1\"").arg(requestId);
    // Both values go into a single arg() call, so a "%1" or "%2" inside the service's message is
    // not taken for a placeholder.
    return QStringLiteral("MailError.%1(%2)").arg(kindName(kind), parts.join(QStringLiteral(", ")));
}

}  // namespace velmora
