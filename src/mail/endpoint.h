#pragma once
// Where the mail service listens: https anywhere, plain http only on this computer's loopback addresses.
#include <QString>

#include <cstdint>
#include <optional>
#include <string>

namespace velmora::mail {

struct Endpoint {
    bool useTls = true;
    std::string host;  // a name or an address literal, without brackets
    std::uint16_t port = 443;

    // The Host header: the host, bracketed when it is an IPv6 literal, with the port when it is not the default.
    std::string hostHeader() const;

    // "https://host[:port]" or "http://127.0.0.1:port"; nothing (and `error` set) for anything else,
    // including a path, a query or credentials in the URL.
    static std::optional<Endpoint> fromUrl(const QString& url, QString& error);
};

}  // namespace velmora::mail
