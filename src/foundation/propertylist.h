#pragma once
// XML property lists (the defaults files of the program and of the launcher), read with Expat.
// Values: string -> QString, integer -> qlonglong, real -> double, true/false -> bool,
// date -> QDateTime (UTC), data -> QByteArray, array -> QVariantList, dict -> QVariantMap.
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace velmora::propertylist {

// The top-level value, or none with `error` set to a text that names `sourceName` and the line.
std::optional<QVariant> parse(const QByteArray& xml, const QString& sourceName, QString* error = nullptr);

// A property-list file (a Qt resource path works too) whose top level is a dictionary.
// Missing, unreadable, malformed or not a dictionary: none, with `error` naming the file.
std::optional<QVariantMap> readDictionary(const QString& path, QString* error = nullptr);

}  // namespace velmora::propertylist
