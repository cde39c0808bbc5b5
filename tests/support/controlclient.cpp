/*
 * Sends one HTTP request to a port on the loopback address and reads the answer until the peer
 * closes the connection. httpRequest builds the request text, passes it to sendAll, gathers the
 * reply under one deadline, then splits head from body and undoes chunked encoding. A failure on
 * the way returns early with a text in error and status still 0, so callers test the status first.
 */
#include "controlclient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace velmora::testsupport {
namespace {

class Socket {
public:
    Socket() : m_fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {}
    ~Socket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

// Repeats because send may take only part of the data; MSG_NOSIGNAL turns a closed connection into
// an error return where SIGPIPE would otherwise end the test program.
bool sendAll(int fd, const std::string& data)
{
    size_t sent = 0;
    while (sent < data.size()) {
        const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += size_t(n);
    }
    return true;
}

std::string lowerCase(std::string text)
{
    // The cast keeps bytes above 127 from reaching tolower as negative values, for which it is
    // undefined.
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Each chunk is a hexadecimal size line, the data and a line end. For "4\r\nabcd\r\n0\r\n\r\n" the
// line ends at 1, the data starts at 3 and the next size is read at 1 + 2 + 4 + 2 = 9, where 0
// stops the loop.
std::string decodeChunked(const std::string& body)
{
    std::string decoded;
    size_t pos = 0;
    while (pos < body.size()) {
        const size_t lineEnd = body.find("\r\n", pos);
        if (lineEnd == std::string::npos)
            break;
        const size_t size = std::strtoul(body.substr(pos, lineEnd - pos).c_str(), nullptr, 16);
        if (size == 0)
            break;
        decoded += body.substr(lineEnd + 2, size);
        pos = lineEnd + 2 + size + 2;
    }
    return decoded;
}

}  // namespace

int portOf(const std::string& url)
{
    const size_t colon = url.rfind(':');
    return colon == std::string::npos ? 0 : std::atoi(url.c_str() + colon + 1);
}

HttpAnswer httpRequest(int port, const std::string& method, const std::string& target, const std::string& body,
                       std::chrono::milliseconds timeout, const HeaderList& headers)
{
    HttpAnswer answer;
    Socket socket;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(socket.fd(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        answer.error = std::string("connect: ") + std::strerror(errno);
        return answer;
    }
    std::string request = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                          "\r\nConnection: close\r\n";
    for (const auto& [name, value] : headers)
        request += name + ": " + value + "\r\n";
    if (!body.empty())
        request += "Content-Type: application/json\r\n";
    request += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    if (!sendAll(socket.fd(), request)) {
        answer.error = "send failed";
        return answer;
    }
    // One deadline covers the whole answer, so a peer that sends slowly can't extend it with each
    // piece; connecting and sending come before it starts.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::string received;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd entry{socket.fd(), POLLIN, 0};
        if (left.count() <= 0 || ::poll(&entry, 1, int(left.count())) <= 0) {
            answer.error = "timed out";
            return answer;
        }
        char chunk[16384];
        const ssize_t n = ::recv(socket.fd(), chunk, sizeof chunk, 0);
        if (n < 0) {
            answer.error = std::string("recv: ") + std::strerror(errno);
            return answer;
        }
        // The request asked for "Connection: close", so end of file marks the end of the answer
        // and no length header is consulted.
        if (n == 0)
            break;
        received.append(chunk, size_t(n));
    }
    const size_t headEnd = received.find("\r\n\r\n");
    if (received.compare(0, 9, "HTTP/1.1 ") != 0 || headEnd == std::string::npos) {
        answer.error = "not an HTTP answer";
        return answer;
    }
    // The status follows the nine characters of "HTTP/1.1 " checked above; atoi stops at the blank
    // after it.
    answer.status = std::atoi(received.c_str() + 9);
    answer.body = received.substr(headEnd + 4);
    // Header names may come in any case, so a lowered copy of the head is searched; the body is
    // left out of the search.
    if (lowerCase(received.substr(0, headEnd)).find("transfer-encoding: chunked") != std::string::npos)
        answer.body = decodeChunked(answer.body);
    return answer;
}

}  // namespace velmora::testsupport
