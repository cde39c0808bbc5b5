#include "mail/sesclient.h"

#include <openssl/evp.h>

namespace velmora::mail {

namespace {

constexpr const char* kContentType = "application/x-www-form-urlencoded; charset=utf-8";

std::string base64(const std::string& bytes)
{
    std::string encoded(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()),
                                       reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()));
    encoded.resize(size_t(length));
    return encoded;
}

}  // namespace

SesClient::SesClient(SesClientConfig config) : m_config(std::move(config)) {}

std::string SesClient::formBody(const SendRawEmailRequest& request)
{
    std::string body = "Action=SendRawEmail&Version=2010-12-01&Source=" + uriEncode(request.source);
    for (size_t i = 0; i < request.destinations.size(); ++i)
        body += "&Destinations.member." + std::to_string(i + 1) + '=' + uriEncode(request.destinations[i]);
    body += "&RawMessage.Data=" + uriEncode(base64(request.rawMessage));
    return body;
}

std::string SesClient::httpRequest(const std::string& body, std::time_t when) const
{
    const std::string amzDate = SigV4Signer::amzDate(when);
    const std::string host = m_config.endpoint.hostHeader();
    SigningRequest signing;
    signing.method = "POST";
    signing.path = "/";
    signing.headers = {{"Content-Type", kContentType}, {"Host", host}, {"X-Amz-Date", amzDate}};
    signing.payload = body;
    const SigV4Signer signer(m_config.credentials, m_config.region, "ses");

    std::string http = "POST / HTTP/1.1\r\n";
    http += "Host: " + host + "\r\n";
    http += std::string("Content-Type: ") + kContentType + "\r\n";
    http += "X-Amz-Date: " + amzDate + "\r\n";
    http += "Authorization: " + signer.authorization(signing, amzDate) + "\r\n";
    http += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    http += "Accept-Encoding: gzip, deflate\r\n";
    http += "Connection: close\r\n\r\n";
    http += body;
    return http;
}

SesAnswer SesClient::sendRawEmail(const SendRawEmailRequest& request, int* attempts) const
{
    const std::string body = formBody(request);
    SesAnswer answer;
    for (int attempt = 0;; ++attempt) {
        if (attempts)
            *attempts = attempt + 1;
        // Signed again for every attempt: a signature is only accepted for a few minutes.
        const std::time_t now = m_config.now ? m_config.now() : std::time(nullptr);
        const TransportResult sent = exchange(m_config.endpoint, httpRequest(body, now), m_config.transport);
        answer = sent.response ? interpretSesAnswer(*sent.response) : notDelivered(sent.error, sent.retryable);
        if (answer.kind == SesAnswer::Kind::Sent || !answer.retryable || attempt >= m_config.retry.maxRetries)
            return answer;
        m_config.retry.pauseBefore(attempt);
    }
}

}  // namespace velmora::mail
