#include "mail/transport.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace velmora::mail {

namespace {

struct FdCloser {
    int fd = -1;
    ~FdCloser()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

using SslCtxPtr = std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)>;
using SslPtr = std::unique_ptr<SSL, decltype(&SSL_free)>;

std::string opensslErrors()
{
    std::string text;
    while (const unsigned long code = ERR_get_error()) {
        char buffer[256];
        ERR_error_string_n(code, buffer, sizeof buffer);
        if (!text.empty())
            text += "; ";
        text += buffer;
    }
    return text;
}

bool isLoopback(const sockaddr* address)
{
    if (address->sa_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
        return (ntohl(v4->sin_addr.s_addr) >> 24) == 127;
    }
    if (address->sa_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
        return IN6_IS_ADDR_LOOPBACK(&v6->sin6_addr);
    }
    return false;
}

bool isAddressLiteral(const std::string& host)
{
    unsigned char buffer[sizeof(in6_addr)];
    return inet_pton(AF_INET, host.c_str(), buffer) == 1 || inet_pton(AF_INET6, host.c_str(), buffer) == 1;
}

bool waitFor(int fd, short events, std::chrono::milliseconds timeout)
{
    pollfd entry{fd, events, 0};
    int ready;
    do {
        ready = ::poll(&entry, 1, int(timeout.count()));
    } while (ready < 0 && errno == EINTR);
    return ready > 0;
}

// A connected socket in blocking mode with send and receive time-outs, or -1 and `error`; `forbidden` tells
// that plain http was asked of an address outside this computer, which no retry can mend.
int connectSocket(const Endpoint& endpoint, const TransportOptions& options, std::string& error, bool& forbidden)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(endpoint.port);
    if (const int status = ::getaddrinfo(endpoint.host.c_str(), port.c_str(), &hints, &found); status != 0) {
        error = "Cannot resolve " + endpoint.host + ": " + gai_strerror(status);
        return -1;
    }
    std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> addresses(found, &freeaddrinfo);

    error = "No address of " + endpoint.host + " answered.";
    for (const addrinfo* a = found; a; a = a->ai_next) {
        if (!endpoint.useTls && !isLoopback(a->ai_addr)) {
            error = "Plain http is only allowed to this computer's loopback addresses; " + endpoint.host +
                    " needs https.";
            forbidden = true;
            continue;
        }
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
        if (fd < 0)
            continue;
        FdCloser guard{fd};
        if (::connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
            if (errno != EINPROGRESS) {
                error = "Cannot connect to " + endpoint.hostHeader() + ": " + std::strerror(errno);
                continue;
            }
            if (!waitFor(fd, POLLOUT, options.connectTimeout)) {
                error = "Connecting to " + endpoint.hostHeader() + " timed out.";
                continue;
            }
            int socketError = 0;
            socklen_t length = sizeof socketError;
            ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &socketError, &length);
            if (socketError != 0) {
                error = "Cannot connect to " + endpoint.hostHeader() + ": " + std::strerror(socketError);
                continue;
            }
        }
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        timeval timeout{};
        timeout.tv_sec = long(options.ioTimeout.count() / 1000);
        timeout.tv_usec = long(options.ioTimeout.count() % 1000 * 1000);
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
        guard.fd = -1;
        error.clear();
        forbidden = false;
        return fd;
    }
    return -1;
}

// Byte pipe over either a plain socket or a TLS session.
class Channel {
public:
    explicit Channel(int fd) : m_fd(fd) {}

    bool startTls(const Endpoint& endpoint, const TransportOptions& options, std::string& error)
    {
        m_context.reset(SSL_CTX_new(TLS_client_method()));
        if (!m_context) {
            error = "TLS is not available: " + opensslErrors();
            return false;
        }
        SSL_CTX* context = m_context.get();
        SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION);
        SSL_CTX_set_verify(context, SSL_VERIFY_PEER, nullptr);
        SSL_CTX_set_default_verify_paths(context);
        if (!options.extraCaFile.empty() &&
            SSL_CTX_load_verify_locations(context, options.extraCaFile.c_str(), nullptr) != 1) {
            error = "Cannot read the certificate file " + options.extraCaFile + ": " + opensslErrors();
            return false;
        }
        m_ssl.reset(SSL_new(context));
        if (!m_ssl || SSL_set_fd(m_ssl.get(), m_fd) != 1) {
            error = "Cannot start TLS: " + opensslErrors();
            return false;
        }
        SSL* ssl = m_ssl.get();
        if (isAddressLiteral(endpoint.host)) {
            X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), endpoint.host.c_str());
        } else {
            SSL_set_tlsext_host_name(ssl, endpoint.host.c_str());
            SSL_set_hostflags(ssl, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
            SSL_set1_host(ssl, endpoint.host.c_str());
        }
        ERR_clear_error();
        if (SSL_connect(ssl) != 1) {
            const long verdict = SSL_get_verify_result(ssl);
            if (verdict != X509_V_OK) {
                error = "The certificate of " + endpoint.host + " is not trusted: " +
                        X509_verify_cert_error_string(verdict);
                m_certificateRefused = true;
            } else {
                const std::string detail = opensslErrors();
                error = "The TLS handshake with " + endpoint.hostHeader() + " failed" +
                        (detail.empty() ? std::string(".") : ": " + detail);
            }
            return false;
        }
        return true;
    }

    bool certificateRefused() const { return m_certificateRefused; }

    bool writeAll(std::string_view bytes, std::string& error)
    {
        while (!bytes.empty()) {
            long written;
            if (m_ssl) {
                ERR_clear_error();
                const int n = SSL_write(m_ssl.get(), bytes.data(), int(std::min<size_t>(bytes.size(), 1 << 20)));
                written = n > 0 ? n : -1;
            } else {
                written = ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
                if (written < 0 && errno == EINTR)
                    continue;
            }
            if (written <= 0) {
                error = "Sending the request failed: " + std::string(errno ? std::strerror(errno) : "connection closed");
                return false;
            }
            bytes.remove_prefix(size_t(written));
        }
        return true;
    }

    // Bytes read (0 at the end of the connection), or -1 with `error`.
    long read(char* buffer, size_t size, std::string& error)
    {
        if (m_ssl) {
            ERR_clear_error();
            errno = 0;
            const int n = SSL_read(m_ssl.get(), buffer, int(size));
            if (n > 0)
                return n;
            const int reason = SSL_get_error(m_ssl.get(), n);
            if (reason == SSL_ERROR_ZERO_RETURN)
                return 0;
            if (reason == SSL_ERROR_SYSCALL && errno == 0)
                return 0;
            if (reason == SSL_ERROR_SSL && ERR_GET_REASON(ERR_peek_error()) == SSL_R_UNEXPECTED_EOF_WHILE_READING)
                return 0;  // a peer that closes without TLS close-notify: the answer framing decides
            error = (errno == EAGAIN || errno == EWOULDBLOCK) ? std::string("Waiting for the answer timed out.")
                                                               : "Reading the answer failed: " + opensslErrors();
            return -1;
        }
        long n;
        do {
            n = ::recv(m_fd, buffer, size, 0);
        } while (n < 0 && errno == EINTR);
        if (n < 0) {
            error = (errno == EAGAIN || errno == EWOULDBLOCK) ? std::string("Waiting for the answer timed out.")
                                                               : "Reading the answer failed: " + std::string(std::strerror(errno));
        }
        return n;
    }

    void close()
    {
        if (m_ssl)
            SSL_shutdown(m_ssl.get());
    }

private:
    int m_fd;
    SslCtxPtr m_context{nullptr, &SSL_CTX_free};
    SslPtr m_ssl{nullptr, &SSL_free};
    bool m_certificateRefused = false;
};

}  // namespace

TransportResult exchange(const Endpoint& endpoint, const std::string& request, const TransportOptions& options)
{
    TransportResult result;
    bool forbidden = false;
    FdCloser socket{connectSocket(endpoint, options, result.error, forbidden)};
    if (socket.fd < 0) {
        result.retryable = !forbidden;
        return result;
    }
    Channel channel(socket.fd);
    if (endpoint.useTls && !channel.startTls(endpoint, options, result.error)) {
        result.retryable = !channel.certificateRefused();
        return result;
    }
    if (!channel.writeAll(request, result.error)) {
        result.retryable = true;
        return result;
    }

    HttpResponseReader reader;
    char buffer[16384];
    while (!reader.isComplete()) {
        const long n = channel.read(buffer, sizeof buffer, result.error);
        if (n < 0) {
            result.retryable = true;
            return result;
        }
        if (n == 0) {
            if (!reader.finish()) {
                result.error = reader.error();
                result.retryable = true;
                return result;
            }
            break;
        }
        if (!reader.feed(std::string_view(buffer, size_t(n)))) {
            result.error = reader.error();
            return result;
        }
    }
    channel.close();
    result.error.clear();
    result.response = reader.response();
    return result;
}

}  // namespace velmora::mail
