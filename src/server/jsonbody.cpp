#include "server/jsonbody.h"

#include "foundation/log.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cmath>

namespace velmora::server {

bool isJsonRepresentable(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
    case QMetaType::Bool:
    case QMetaType::QString:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    case QMetaType::Double:
    case QMetaType::Float:
        return std::isfinite(value.toDouble());
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        for (const QVariant& item : value.toList())
            if (!isJsonRepresentable(item))
                return false;
        return true;
    }
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            if (!isJsonRepresentable(it.value()))
                return false;
        return true;
    }
    default:
        return false;
    }
}

std::optional<QByteArray> jsonToData(const QVariantMap& dictionary)
{
    if (!isJsonRepresentable(dictionary)) {
        LOG_ERROR("Encoding the JSON body failed - a value of the dictionary is no JSON value");
        return std::nullopt;
    }
    return QJsonDocument(QJsonObject::fromVariantMap(dictionary)).toJson(QJsonDocument::Compact);
}

std::optional<QVariant> dataToJson(const QByteArray& data)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || document.isNull()) {
        LOG_ERROR(QStringLiteral("NSDataToJSON failed - ") + error.errorString());
        return std::nullopt;
    }
    return document.toVariant();
}

}  // namespace velmora::server
