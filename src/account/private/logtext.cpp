#include "account/private/logtext.h"

#include "foundation/redact.h"

#include <QStringList>

namespace velmora::logtext {

QString printable(const QByteArray& body)
{
    return redact::redactedExcerpt(QString::fromUtf8(body), 2000);
}

QString describe(const std::optional<QMap<QString, QString>>& messages)
{
    if (!messages)
        return QStringLiteral("nil");
    QStringList parts;
    for (auto it = messages->cbegin(); it != messages->cend(); ++it)
        parts << it.key() + QStringLiteral(": ") + it.value();
    return QStringLiteral("[") + parts.join(QStringLiteral(", ")) + QStringLiteral("]");
}

}  // namespace velmora::logtext
