#pragma once
// A client of the SES query API (version 2010-12-01) for one action, SendRawEmail: it builds the
// form-encoded request, signs it with Signature Version 4, sends it over its own connection and retries
// what may succeed later. One client serves one message; it keeps nothing between messages.
#include "mail/endpoint.h"
#include "mail/retrypolicy.h"
#include "mail/sesanswer.h"
#include "mail/sigv4signer.h"
#include "mail/transport.h"

#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace velmora::mail {

struct SesClientConfig {
    SigningCredentials credentials;
    std::string region;
    Endpoint endpoint;
    TransportOptions transport;
    RetryPolicy retry;
    std::function<std::time_t()> now;  // the signing time; the system's when empty
};

struct SendRawEmailRequest {
    std::string source;
    std::vector<std::string> destinations;
    std::string rawMessage;  // the MIME bytes; the request carries them base64-encoded
};

class SesClient {
public:
    explicit SesClient(SesClientConfig config);

    // Sends and waits for the outcome, retrying at most `retry.maxRetries` times. Blocks the calling thread.
    // `attempts`, when given, receives how many requests went out.
    SesAnswer sendRawEmail(const SendRawEmailRequest& request, int* attempts = nullptr) const;

    // The form-encoded body: Action, Version, Source, Destinations.member.N, RawMessage.Data.
    static std::string formBody(const SendRawEmailRequest& request);
    // The whole signed HTTP request for that body at that time.
    std::string httpRequest(const std::string& body, std::time_t when) const;

private:
    SesClientConfig m_config;
};

}  // namespace velmora::mail
