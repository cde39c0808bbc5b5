#include "server/channelmessage.h"

namespace velmora {

Json VelmoraSocketData::toJson() const
{
    Json json = Json::object();
    json["status"] = status;
    json["event"] = event;
    json["error"] = error;
    json["data"] = Data.is_object() ? Data : Json::object();
    return json;
}

const Json* ChannelMessage::data() const
{
    const auto it = message.find("data");
    return it == message.end() ? nullptr : &*it;
}

ChannelRead readChannelMessage(Json items)
{
    if (!items.is_array() || items.empty())
        return {std::nullopt, ChannelShape::NoItem};
    Json& first = items.front();
    if (!first.is_object())
        return {std::nullopt, ChannelShape::NotAnObject};
    const auto event = first.find("event");
    if (event == first.end() || !event->is_string())
        return {std::nullopt, ChannelShape::NoEventText};
    std::string name = event->get<std::string>();
    return {ChannelMessage{std::move(name), std::move(first)}, ChannelShape::Message};
}

DecodedFrame decodeFrame(std::string_view frame, std::string_view channelName)
{
    DecodedFrame decoded;
    decoded.engine = engineio::decode(frame);
    if (!decoded.engine)
        return decoded;
    if (decoded.engine->type == engineio::PacketType::Open) {
        decoded.open = engineio::parseOpen(decoded.engine->data);
        return decoded;
    }
    if (decoded.engine->type != engineio::PacketType::Message)
        return decoded;
    decoded.socket = socketio::decode(decoded.engine->data);
    const auto& packet = decoded.socket.packet;
    // Only the default namespace is ours; the client ignores the others.
    if (!packet || packet->type != socketio::PacketType::Event || packet->nsp != socketio::defaultNamespace)
        return decoded;
    decoded.eventName = packet->data->front().get<std::string>();
    if (*decoded.eventName == channelName) {
        socketio::Packet copy = *packet;  // the packet stays whole for the caller
        decoded.channel = readChannelMessage(socketio::takeEventArguments(copy));
    }
    return decoded;
}

}  // namespace velmora
