#include "server/engineiopacket.h"

namespace velmora::engineio {

std::optional<Packet> decode(std::string_view frame)
{
    if (frame.empty() || frame.front() < '0' || frame.front() > '6')
        return std::nullopt;
    return Packet{static_cast<PacketType>(frame.front()), std::string(frame.substr(1))};
}

std::string encode(PacketType type, std::string_view data)
{
    std::string frame(1, static_cast<char>(type));
    frame.append(data);
    return frame;
}

namespace {

bool nestingWithin(std::string_view text, int maxDepth)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth)
                return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

std::optional<std::int64_t> positiveMilliseconds(const nlohmann::ordered_json& value)
{
    constexpr std::int64_t day = 24LL * 3600 * 1000;
    if (value.is_number_unsigned() || value.is_number_integer()) {
        const auto ms = value.get<std::int64_t>();
        if (ms > 0 && ms <= day)
            return ms;
    }
    return std::nullopt;
}

}  // namespace

std::optional<nlohmann::ordered_json> parseJson(std::string_view text, int maxDepth)
{
    if (!nestingWithin(text, maxDepth))
        return std::nullopt;
    auto value = nlohmann::ordered_json::parse(text.begin(), text.end(), nullptr, false);
    if (value.is_discarded())
        return std::nullopt;
    return value;
}

std::optional<OpenInfo> parseOpen(std::string_view data)
{
    const auto json = parseJson(data);
    if (!json || !json->is_object())
        return std::nullopt;
    const auto sid = json->find("sid");
    const auto interval = json->find("pingInterval");
    const auto timeout = json->find("pingTimeout");
    if (sid == json->end() || !sid->is_string() || interval == json->end() || timeout == json->end())
        return std::nullopt;
    const auto intervalMs = positiveMilliseconds(*interval);
    const auto timeoutMs = positiveMilliseconds(*timeout);
    if (!intervalMs || !timeoutMs)
        return std::nullopt;
    return OpenInfo{sid->get<std::string>(), *intervalMs, *timeoutMs};
}

}  // namespace velmora::engineio
