/*
 * Serves scripted replies from a background thread, one connection at a time: accept, read the
 * request, record it, send the reply, close. The request list is shared with the test thread under
 * a mutex, while the counter and the stop flag are atomic.
 */
#include "scriptedpeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace velmora::mailtest {

ScriptedPeer::ScriptedPeer(std::vector<std::string> replies) : m_replies(std::move(replies))
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is still zero, so the system picks a free one; getsockname writes it back into the
    // address for m_port.
    socklen_t length = sizeof address;
    if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(m_listener, 8) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("the scripted peer cannot listen");
    m_port = ntohs(address.sin_port);
    // Started last, because the thread uses the listening socket at once.
    m_thread = std::thread([this] { serve(); });
}

ScriptedPeer::~ScriptedPeer()
{
    m_stopping = true;
    // The idle loop sees the flag within its 50 ms poll. Joining before the close keeps the thread
    // from polling a closed descriptor.
    m_thread.join();
    ::close(m_listener);
}

std::vector<std::string> ScriptedPeer::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_received;
}

std::string ScriptedPeer::readRequest(int fd)
{
    std::string request;
    char buffer[65536];
    // This value means that the end of the headers hasn't been seen yet, so the loop keeps
    // reading.
    size_t expected = std::string::npos;
    while (request.size() < expected) {
        pollfd entry{fd, POLLIN, 0};
        if (::poll(&entry, 1, 5000) <= 0)
            break;
        const long n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        request.append(buffer, size_t(n));
        const size_t headerEnd = request.find("\r\n\r\n");
        if (expected == std::string::npos && headerEnd != std::string::npos) {
            size_t bodyLength = 0;
            const size_t at = request.find("Content-Length: ");
            if (at != std::string::npos && at < headerEnd)
                bodyLength = std::strtoul(request.c_str() + at + 16, nullptr, 10);
            // With the blank line found at offset 100 and a Content-Length of 20, reading stops at
            // 124 bytes.
            expected = headerEnd + 4 + bodyLength;
        }
    }
    return request;
}

void ScriptedPeer::serve()
{
    while (!m_stopping) {
        pollfd entry{m_listener, POLLIN, 0};
        if (::poll(&entry, 1, 50) <= 0)
            continue;
        const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        const std::string request = readRequest(fd);
        const int index = m_requests.fetch_add(1);
        {
            std::lock_guard lock(m_mutex);
            m_received.push_back(request);
        }
        // With two replies, connections 0, 1, 2 and 3 get replies 0, 1, 1 and 1. The script needs
        // at least one reply.
        const std::string& reply = m_replies[std::min<size_t>(size_t(index), m_replies.size() - 1)];
        ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
    }
}

std::string httpReply(int status, const std::string& body, const std::string& extraHeaders)
{
    // The blank line follows extraHeaders directly, so each extra header has to bring its own
    // "\r\n".
    return "HTTP/1.1 " + std::to_string(status) + " Status\r\nContent-Type: text/xml\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n" + extraHeaders + "\r\n" + body;
}

}  // namespace velmora::mailtest
