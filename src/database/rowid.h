#pragma once
// Row ids that come from outside (the server's acknowledgements): read strictly as whole numbers.
#include <QString>
#include <QVariant>

#include <optional>

namespace velmora {

// "42" or 42 gives 42; anything else ("42 or 1=1", "4.5", "", a negative number, an object) gives nothing.
std::optional<qint64> parseRowId(const QVariant& value);

}  // namespace velmora
