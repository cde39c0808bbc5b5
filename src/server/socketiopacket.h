#pragma once
// Socket.IO protocol 4 packets (the generation spoken by socket.io 2.x servers), carried in Engine.IO
// message packets: type digit, optional "/namespace,", optional ack id, optional JSON data.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::socketio {

enum class PacketType : char {
    Connect = '0', Disconnect = '1', Event = '2', Ack = '3', Error = '4', BinaryEvent = '5', BinaryAck = '6'
};

inline constexpr std::string_view defaultNamespace = "/";
// Ack ids above this are not whole numbers a peer would use; they are refused like any broken packet.
inline constexpr std::int64_t maxAckId = 999'999'999'999LL;

struct Packet {
    PacketType type = PacketType::Event;
    std::string nsp{defaultNamespace};
    std::optional<std::int64_t> ackId;
    std::optional<nlohmann::ordered_json> data;
};

enum class DecodeError { None, Empty, UnknownType, Binary, BadNamespace, BadAckId, BadData };

struct Decoded {
    std::optional<Packet> packet;
    DecodeError error = DecodeError::None;
};

Decoded decode(std::string_view text);
// The items after an event's name, moved out of the packet (an array; empty for any other packet).
nlohmann::ordered_json takeEventArguments(Packet& packet);
std::string encode(const Packet& packet);
const char* describe(DecodeError error);

}  // namespace velmora::socketio
