// libFuzzer target: any bytes a peer may send, read as an SES answer. It must never crash, hang or leak.
#include "mail/sesanswer.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    velmora::mail::readSesAnswer(bytes);

    // The same bytes arriving in two pieces, as they do from a socket.
    velmora::mail::HttpResponseReader reader;
    const std::size_t half = size / 2;
    if (reader.feed(bytes.substr(0, half)) && reader.feed(bytes.substr(half)) && (reader.isComplete() || reader.finish()))
        velmora::mail::interpretSesAnswer(reader.response());
    return 0;
}
