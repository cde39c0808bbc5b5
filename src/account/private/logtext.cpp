/*
 * Formats the messages for a log line in key order, the order QMap iterates in; an empty map gives
 * "[]", unlike a missing one, which gives "nil".
 */
#include "account/private/logtext.h"

#include "foundation/redact.h"

#include <QStringList>

namespace velmora::logtext {

QString describe(const std::optional<QMap<QString, QString>>& messages)
{
    if (!messages)
        return QStringLiteral("nil");
    QStringList parts;
    for (auto it = messages->cbegin(); it != messages->cend(); ++it)
        parts << it.key() + QStringLiteral(": ") + redact::redactedText(it.value());
    return QStringLiteral("[") + parts.join(QStringLiteral(", ")) + QStringLiteral("]");
}

}  // namespace velmora::logtext
