/*
 * Masks the given secrets first, then signatures by their pattern, so the caller need not know
 * those.
 */
#include "mail/private/redaction.h"

#include <QRegularExpression>

namespace velmora::mail {

QString redacted(QString text, const QStringList& secrets)
{
    static const QRegularExpression signature(QStringLiteral("Signature=[0-9A-Fa-f]+"));
    for (const QString& secret : secrets) {
        // An empty text matches at every position and would scatter the mask through the line.
        if (!secret.isEmpty())
            text.replace(secret, QStringLiteral("<redacted>"));
    }
    text.replace(signature, QStringLiteral("Signature=<redacted>"));
    return text;
}

}  // namespace velmora::mail
