// libFuzzer target: one text frame through every level of the channel's decoder (Engine.IO packet,
// Socket.IO packet, channel message), and what decodes must encode again to the same packet.
#include "server/channelmessage.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {
// Equal as values, or as text: a number JSON cannot hold (1e400) reads back as null, as it prints, and
// -0 prints as 0.
std::string text(const std::optional<velmora::Json>& value)
{
    return value ? value->dump(-1, ' ', false, velmora::Json::error_handler_t::replace) : std::string();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view frame(reinterpret_cast<const char*>(data), size);
    const auto decoded = velmora::decodeFrame(frame, "Velmora");
    if (decoded.channel && decoded.channel->message) {
        const auto& message = *decoded.channel->message;
        (void)message.isUnderfilled();
        (void)message.data();
    }
    if (const auto& packet = decoded.socket.packet) {
        const auto again = velmora::socketio::decode(velmora::socketio::encode(*packet));
        if (!again.packet || again.packet->type != packet->type || again.packet->ackId != packet->ackId
            || (again.packet->data != packet->data && text(again.packet->data) != text(packet->data)))
            std::abort();
    }
    return 0;
}
