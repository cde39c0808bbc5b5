#pragma once
// Request bodies: dictionaries of JSON values (texts, finite numbers, Booleans, null, lists, dictionaries).
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace velmora::server {

// Compact JSON of the dictionary, keys sorted; nothing (and one error line) when a value is no JSON value.
std::optional<QByteArray> jsonToData(const QVariantMap& dictionary);
// Parsed JSON (an object or an array); nothing (and one error line) for bytes that are no JSON.
std::optional<QVariant> dataToJson(const QByteArray& data);
// True when every value of the dictionary, nested ones too, is a JSON value.
bool isJsonRepresentable(const QVariant& value);

}  // namespace velmora::server
