#include "server/uploadsize.h"

#include "server/engineiopacket.h"
#include "server/socketiopacket.h"

namespace velmora {

std::size_t jsonSize(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace).size(); }

std::size_t uploadFrameOverhead(std::string_view event, std::string_view listKey)
{
    Json payload = Json::object();
    payload[std::string(listKey)] = Json::array();
    const VelmoraSocketData envelope{"ok", std::string(event), "", payload};
    socketio::Packet packet{socketio::PacketType::Event, std::string(socketio::defaultNamespace),
                            socketio::maxAckId, Json::array({std::string(event), envelope.toJson()})};
    return engineio::encode(engineio::PacketType::Message, socketio::encode(packet)).size();
}

}  // namespace velmora
