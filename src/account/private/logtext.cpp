#include "account/private/logtext.h"

#include "foundation/redact.h"

#include <QStringList>

namespace velmora::logtext {

QString printable(const QByteArray& body)
{
    constexpr int limit = 2000;
    const QString text = redact::redactedText(QString::fromUtf8(body.left(limit)));
    return body.size() > limit ? text + QStringLiteral("…") : text;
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
