#include "account/private/logtext.h"

#include "foundation/redact.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace velmora::logtext {

QString outline(const QByteArray& body)
{
    const QString size = QStringLiteral(" (%1 bytes)").arg(body.size());
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (document.isObject())
        return QStringLiteral("a JSON object with the keys [") + document.object().keys().join(QStringLiteral(", "))
               + QLatin1Char(']') + size;
    if (document.isArray())
        return QStringLiteral("a JSON array") + size;
    return QStringLiteral("no JSON object") + size;
}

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
