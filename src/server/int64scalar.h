#pragma once
// The 64-bit integer scalar: it travels in answers and variables as a JSON string of decimal digits
// (42 travels as "42"), since JSON numbers lose precision beyond 2^53.
#include "server/graphqlrecord.h"

#include <QString>
#include <QtGlobal>

#include <variant>

namespace velmora::Int64Scalar {

enum class Rejection { NotText, NotAnInt64 };

// The integer, or why the value is refused: not a string; or empty, not a decimal integer (an optional
// sign, digits only) or outside the signed 64-bit range.
std::variant<qint64, Rejection> decode(const Json& value);
Json encode(qint64 value);
QString rejectionText(Rejection rejection);

}  // namespace velmora::Int64Scalar
