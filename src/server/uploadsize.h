#pragma once
// The size of an upload on the wire, so that no upload exceeds what the server accepts in one message.
#include "server/channelmessage.h"

#include <cstddef>
#include <string_view>

namespace velmora {

// socket.io 2's default limit for one message (maxHttpBufferSize), which the server keeps.
inline constexpr std::size_t maxUploadMessageBytes = 1'000'000;

// Bytes of the frame that carries `payload` under `event` with an ack id, when `payload` holds an empty
// array under `listKey`: what the list's items add to it comes on top (each item's text and a comma).
std::size_t uploadFrameOverhead(std::string_view event, std::string_view listKey);
std::size_t jsonSize(const Json& value);

}  // namespace velmora
