#include "server/int64scalar.h"

#include <charconv>
#include <string>

namespace velmora::Int64Scalar {

std::variant<qint64, Rejection> decode(const Json& value)
{
    if (!value.is_string())
        return Rejection::NotText;
    const std::string& text = value.get_ref<const std::string&>();
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);  // from_chars takes a minus only
        if (digits.empty() || digits.front() == '-' || digits.front() == '+')
            return Rejection::NotAnInt64;
    }
    qint64 result = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), result);
    if (error != std::errc() || end != digits.data() + digits.size())
        return Rejection::NotAnInt64;
    return result;
}

Json encode(qint64 value) { return Json(std::to_string(value)); }

QString rejectionText(Rejection rejection)
{
    return rejection == Rejection::NotText ? QStringLiteral("The value cannot be converted to text.")
                                           : QStringLiteral("The value cannot be converted to a 64-bit integer.");
}

}  // namespace velmora::Int64Scalar
