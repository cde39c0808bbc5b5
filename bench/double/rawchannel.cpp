#include "rawchannel.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace velmora::testsupport {

RawChannel::RawChannel(int port, const std::string& query, std::chrono::milliseconds timeout)
    : m_fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
    , m_deadline(std::chrono::steady_clock::now() + timeout)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(std::uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (m_fd < 0 || ::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        const std::string why = std::strerror(errno);
        if (m_fd >= 0)
            ::close(m_fd);
        throw std::runtime_error("connect: " + why);
    }
    const std::string request = "GET /socket.io/?" + query + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port)
        + "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
          "Sec-WebSocket-Version: 13\r\n\r\n";
    if (::send(m_fd, request.data(), request.size(), MSG_NOSIGNAL) != ssize_t(request.size())) {
        ::close(m_fd);
        throw std::runtime_error("the upgrade request was not sent");
    }
    std::size_t end = std::string::npos;
    while ((end = m_buffer.find("\r\n\r\n")) == std::string::npos)
        if (!fill(m_buffer.size() + 1)) {
            ::close(m_fd);
            throw std::runtime_error("no answer to the upgrade request");
        }
    if (m_buffer.compare(0, 12, "HTTP/1.1 101") != 0) {
        ::close(m_fd);
        throw std::runtime_error("upgrade refused: " + m_buffer.substr(0, m_buffer.find("\r\n")));
    }
    m_buffer.erase(0, end + 4);
}

RawChannel::~RawChannel() { ::close(m_fd); }

bool RawChannel::fill(std::size_t bytes)
{
    while (m_buffer.size() < bytes) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_deadline - std::chrono::steady_clock::now());
        pollfd entry{m_fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&entry, 1, int(left.count())) <= 0)
            return false;
        char chunk[4096];
        const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
        if (n <= 0)
            return false;
        m_buffer.append(chunk, std::size_t(n));
    }
    return true;
}

std::optional<std::string> RawChannel::nextText()
{
    for (;;) {
        // Server frames are never masked: two bytes, then 0, 2 or 8 bytes of length.
        if (!fill(2))
            return std::nullopt;
        const auto byte = [this](std::size_t i) { return static_cast<unsigned char>(m_buffer[i]); };
        const int opcode = byte(0) & 0x0F;
        std::size_t header = 2;
        std::uint64_t length = byte(1) & 0x7F;
        if (length >= 126) {
            const std::size_t extra = length == 126 ? 2 : 8;
            if (!fill(2 + extra))
                return std::nullopt;
            length = 0;
            for (std::size_t i = 0; i < extra; ++i)
                length = (length << 8) | byte(2 + i);
            header += extra;
        }
        if (!fill(header + length))
            return std::nullopt;
        std::string payload = m_buffer.substr(header, length);
        m_buffer.erase(0, header + length);
        if (opcode == 0x8)
            return std::nullopt;
        if (opcode == 0x1)
            return payload;
    }
}

}  // namespace velmora::testsupport
