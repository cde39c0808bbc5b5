#pragma once
// Between the wire's JSON and Qt's variants (database rows, notification user info).
#include "server/channelmessage.h"

#include <QString>
#include <QVariant>

namespace velmora {

// An invalid (NULL) variant becomes JSON null.
Json toJson(const QVariant& value);
QVariant toVariant(const Json& value);
QString toText(const Json& value);  // compact JSON text, broken UTF-8 replaced

}  // namespace velmora
