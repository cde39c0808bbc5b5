#pragma once
// The shapes of what travels on the product server's channel: the four-key envelope of every message
// the program sends, and the message the server pushes on the channel event.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

#include "server/engineiopacket.h"
#include "server/socketiopacket.h"

namespace velmora {

using Json = nlohmann::ordered_json;

// The single item of every message sent: {"status": "ok", "event": …, "error": "", "data": {…}}.
struct VelmoraSocketData {
    std::string status = "ok";
    std::string event;
    std::string error;
    Json Data = Json::object();

    Json toJson() const;
};

// The first item of a channel message, when it is an object with a text "event".
struct ChannelMessage {
    std::string event;
    Json message;  // the whole object
    // At most two keys: the server broke its own envelope (still handled, but worth a log line).
    bool isUnderfilled() const { return message.size() <= 2; }
    // The "data" value, or nothing.
    const Json* data() const;
};

enum class ChannelShape { Message, NoItem, NotAnObject, NoEventText };

struct ChannelRead {
    std::optional<ChannelMessage> message;
    ChannelShape shape = ChannelShape::Message;
};

// `items`: the arguments of the channel event (the array after its name); the message is moved out.
ChannelRead readChannelMessage(Json items);

// Everything one text frame can be, decoded level by level: the frame decoder of the client in one call.
struct DecodedFrame {
    std::optional<engineio::Packet> engine;
    std::optional<engineio::OpenInfo> open;
    socketio::Decoded socket;
    std::optional<std::string> eventName;
    std::optional<ChannelRead> channel;  // for events named `channelName`
};

DecodedFrame decodeFrame(std::string_view frame, std::string_view channelName);

}  // namespace velmora
