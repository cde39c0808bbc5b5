#pragma once
// How server answers appear in the account service's log lines.
#include <QMap>
#include <QString>

#include <optional>

namespace velmora::logtext {

// Validation messages by id as "[id: text, …]", the texts redacted, or "nil".
QString describe(const std::optional<QMap<QString, QString>>& messages);

}  // namespace velmora::logtext
