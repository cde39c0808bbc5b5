#pragma once
// How server answers appear in the account service's log lines.
#include <QByteArray>
#include <QMap>
#include <QString>

#include <optional>

namespace velmora::logtext {

// A body redacted and cut short: the server may answer with anything.
QString printable(const QByteArray& body);
// Validation messages by id as "[id: text, …]", or "nil".
QString describe(const std::optional<QMap<QString, QString>>& messages);

}  // namespace velmora::logtext
