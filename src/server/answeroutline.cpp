#include "server/answeroutline.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace velmora::server {

QString answerOutline(const QByteArray& body)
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

}  // namespace velmora::server
