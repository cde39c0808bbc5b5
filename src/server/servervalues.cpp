#include "server/servervalues.h"

#include <cmath>

namespace velmora {

std::optional<qint64> localIdFrom(const Json& value)
{
    constexpr double largestExact = 9007199254740992.0;  // 2^53
    if (value.is_number_unsigned()) {
        const auto id = value.get<std::uint64_t>();
        return id <= std::uint64_t(largestExact) ? std::optional<qint64>(qint64(id)) : std::nullopt;
    }
    if (value.is_number_integer()) {
        const auto id = value.get<std::int64_t>();
        return id >= 0 ? std::optional<qint64>(id) : std::nullopt;
    }
    if (value.is_number_float()) {
        const double id = value.get<double>();
        if (std::isfinite(id) && id >= 0 && id <= largestExact && std::floor(id) == id)
            return qint64(id);
    }
    return std::nullopt;
}

std::optional<QString> serverIdFrom(const Json& value)
{
    if (!value.is_string())
        return std::nullopt;
    const auto& text = value.get_ref<const std::string&>();
    if (text.empty() || text.size() > 64)
        return std::nullopt;
    for (char c : text) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'
            || c == '_';
        if (!allowed)
            return std::nullopt;
    }
    return QString::fromStdString(text);
}

const Json* member(const Json& object, const char* key)
{
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

}  // namespace velmora
