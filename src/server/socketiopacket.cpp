/*
 * Turns the text of a Socket.IO packet into a Packet and back. decode moves one cursor from left
 * to right over type digit, namespace, ack id and data, and gives up at the first fault with an
 * error and no packet. takeEventArguments then separates a decoded event's arguments from its
 * name, and encode writes the parts in the order in which decode reads them. No state is kept
 * between calls.
 */
#include "server/socketiopacket.h"

#include "server/engineiopacket.h"

#include <iterator>

namespace velmora::socketio {

namespace {

Decoded failure(DecodeError error) { return Decoded{std::nullopt, error}; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// With 2/chat,17["hi",1] the type is Event, the namespace /chat, the cursor lands on index 7 after
// the comma, the digits give ack id 17, and the rest is parsed as the array ["hi",1].
Decoded decode(std::string_view text)
{
    if (text.empty())
        return failure(DecodeError::Empty);
    const char typeDigit = text.front();
    if (typeDigit < '0' || typeDigit > '6')
        return failure(DecodeError::UnknownType);
    Packet packet;
    packet.type = static_cast<PacketType>(typeDigit);
    // Binary packets carry an attachment count and have their attachments sent as separate
    // messages. Packet has no place for either, so both types are refused before anything else is
    // read.
    if (packet.type == PacketType::BinaryEvent || packet.type == PacketType::BinaryAck)
        return failure(DecodeError::Binary);
    std::size_t at = 1;

    if (at < text.size() && text[at] == '/') {
        const auto comma = text.find(',', at);
        // A namespace runs to the comma, or to the end of a packet that carries nothing else.
        const auto end = comma == std::string_view::npos ? text.size() : comma;
        packet.nsp = std::string(text.substr(at, end - at));
        // Without a separating comma the search can stop at one inside the JSON: 2/chat["a",1]
        // would give the namespace /chat["a". A bracket, brace or quote gives that away.
        if (packet.nsp.find_first_of("[{\"") != std::string::npos)
            return failure(DecodeError::BadNamespace);
        at = comma == std::string_view::npos ? text.size() : comma + 1;
    }

    const auto digitsStart = at;
    while (at < text.size() && isDigit(text[at]))
        ++at;
    if (at > digitsStart) {
        // Counting digits first keeps the sum below well inside 64 bits. Leading zeros count too,
        // so a 13-digit run is refused whatever its value.
        if (at - digitsStart > 12)
            return failure(DecodeError::BadAckId);
        std::int64_t id = 0;
        for (auto i = digitsStart; i < at; ++i)
            id = id * 10 + (text[i] - '0');
        if (id > maxAckId)
            return failure(DecodeError::BadAckId);
        packet.ackId = id;
    }

    if (at < text.size()) {
        auto data = engineio::parseJson(text.substr(at));
        // A bare number or literal would read back as an ack id or be meaningless: packets carry arrays,
        // objects or (errors) text.
        if (!data || !(data->is_array() || data->is_object() || data->is_string()))
            return failure(DecodeError::BadData);
        packet.data = std::move(*data);
    }
    if ((packet.type == PacketType::Event || packet.type == PacketType::Ack)
        && (!packet.data || !packet.data->is_array()))
        return failure(DecodeError::BadData);
    // Safe to dereference only because the check above has already refused an event without an
    // array.
    if (packet.type == PacketType::Event && (packet.data->empty() || !packet.data->front().is_string()))
        return failure(DecodeError::BadData);
    return Decoded{std::move(packet), DecodeError::None};
}

nlohmann::ordered_json takeEventArguments(Packet& packet)
{
    auto items = nlohmann::ordered_json::array();
    if (packet.type != PacketType::Event || !packet.data || !packet.data->is_array() || packet.data->empty())
        return items;
    auto& array = packet.data->get_ref<nlohmann::ordered_json::array_t&>();
    items.get_ref<nlohmann::ordered_json::array_t&>().assign(std::make_move_iterator(array.begin() + 1),
                                                            std::make_move_iterator(array.end()));
    // Drops the moved-from items and keeps the name: ["msg",1,2] returns [1,2] and leaves ["msg"],
    // so a second call returns an empty array.
    array.resize(1);
    return items;
}

std::string encode(const Packet& packet)
{
    std::string text(1, static_cast<char>(packet.type));
    if (!packet.nsp.empty() && packet.nsp != defaultNamespace) {
        text += packet.nsp;
        // The comma is written only if something follows it: a bare connect is 0/chat, which
        // decode reads to the end of the text.
        if (packet.ackId || packet.data)
            text += ',';
    }
    if (packet.ackId)
        text += std::to_string(*packet.ackId);
    // With the replace handler, invalid UTF-8 in a string becomes U+FFFD; the default handler
    // would throw.
    if (packet.data)
        text += packet.data->dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    return text;
}

const char* describe(DecodeError error)
{
    switch (error) {
    case DecodeError::None: return "no error";
    case DecodeError::Empty: return "empty packet";
    case DecodeError::UnknownType: return "unknown packet type";
    case DecodeError::Binary: return "binary packet";
    case DecodeError::BadNamespace: return "malformed namespace";
    case DecodeError::BadAckId: return "malformed ack id";
    case DecodeError::BadData: return "malformed data";
    }
    return "unknown error";
}

}  // namespace velmora::socketio
