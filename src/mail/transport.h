#pragma once
// One HTTP/1.1 exchange over a new connection: TCP, then TLS (1.2 or later, the peer's certificate and host
// name always verified) unless the endpoint is plain http on a loopback address. The connection is closed
// after the answer. Run it on a thread that blocks SIGPIPE (the mail client's threads do).
#include "mail/endpoint.h"
#include "mail/httpresponsereader.h"

#include <chrono>
#include <optional>
#include <string>

namespace velmora::mail {

struct TransportOptions {
    std::chrono::milliseconds connectTimeout{10'000};
    std::chrono::milliseconds ioTimeout{30'000};  // the longest pause while sending or waiting for bytes
    std::string extraCaFile;  // PEM file trusted besides the system's certificate store (tests)
};

struct TransportResult {
    std::optional<HttpResponse> response;  // set when a complete answer arrived
    std::string error;
    bool retryable = false;  // a broken connection or a time-out; a refused certificate is not
};

TransportResult exchange(const Endpoint& endpoint, const std::string& request, const TransportOptions& options);

}  // namespace velmora::mail
