#pragma once
// Engine.IO protocol 3 packets as they travel in WebSocket text frames: one type digit, then the data.
// Free of Qt, so that the frame decoder can be fuzzed on its own.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::engineio {

enum class PacketType : char { Open = '0', Close = '1', Ping = '2', Pong = '3', Message = '4', Upgrade = '5', Noop = '6' };

struct Packet {
    PacketType type = PacketType::Noop;
    std::string data;
};

// Nothing for an empty frame or an unknown type digit.
std::optional<Packet> decode(std::string_view frame);
std::string encode(PacketType type, std::string_view data = {});

// What the server's open packet tells the client.
struct OpenInfo {
    std::string sid;
    std::int64_t pingIntervalMs = 0;
    std::int64_t pingTimeoutMs = 0;
};

// Nothing unless the data is an object with a text "sid" and positive whole "pingInterval" and
// "pingTimeout" (each at most a day).
std::optional<OpenInfo> parseOpen(std::string_view data);

// JSON text parsed without exceptions; nothing for broken text or for nesting deeper than `maxDepth`
// (deep nesting would only cost stack further on: printing, copying).
std::optional<nlohmann::ordered_json> parseJson(std::string_view text, int maxDepth = 64);

}  // namespace velmora::engineio
