#pragma once
// A count and the noun it counts, as every screen puts them: the singular for exactly one ("1 point"), the
// plural for any other count, none and unknown ones included ("0 points", "— points").
#include <QString>

#include <optional>

namespace velmora {

// The noun that follows `count`.
QString nounFor(const std::optional<qint64>& count, const QString& singular, const QString& plural);
// The count, a space and its noun: "1 point", "12 points".
QString counted(qint64 count, const QString& singular, const QString& plural);

}  // namespace velmora
