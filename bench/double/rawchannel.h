#pragma once
// A bare WebSocket connection to the double's Socket.IO endpoint on 127.0.0.1: the upgrade request, then the
// server's text frames one by one. Enough to time a handshake without a client library in the way.
#include <chrono>
#include <optional>
#include <string>

namespace velmora::testsupport {

class RawChannel {
public:
    // `query`: the connect query without the leading "?". Throws when the upgrade is not answered with 101.
    RawChannel(int port, const std::string& query, std::chrono::milliseconds timeout);
    ~RawChannel();
    RawChannel(const RawChannel&) = delete;
    RawChannel& operator=(const RawChannel&) = delete;

    // The next text frame, or nothing when the connection closes or the wait runs out.
    std::optional<std::string> nextText();

private:
    bool fill(std::size_t bytes);

    int m_fd = -1;
    std::chrono::steady_clock::time_point m_deadline;
    std::string m_buffer;
};

}  // namespace velmora::testsupport
