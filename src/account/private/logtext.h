#pragma once
// How server answers appear in the account service's log lines.
#include <QByteArray>
#include <QMap>
#include <QString>

#include <optional>

namespace velmora::logtext {

// An answer's form without its values: the keys of a JSON object (or what other JSON or text it is) and its
// size. An answer about the user holds the user's e-mail address, name and company, and the log goes out
// with feedback.
QString outline(const QByteArray& body);
// Validation messages by id as "[id: text, …]", the texts redacted, or "nil".
QString describe(const std::optional<QMap<QString, QString>>& messages);

}  // namespace velmora::logtext
