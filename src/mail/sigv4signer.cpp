#include "mail/sigv4signer.h"

#include "mail/private/digest.h"

#include <algorithm>
#include <cctype>

namespace velmora::mail {

namespace {

std::string lowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// Trims the value and folds every run of blanks inside it to one blank.
std::string canonicalHeaderValue(const std::string& value)
{
    std::string folded;
    bool pendingBlank = false;
    for (char c : value) {
        if (c == ' ' || c == '\t') {
            pendingBlank = !folded.empty();
            continue;
        }
        if (pendingBlank)
            folded += ' ';
        pendingBlank = false;
        folded += c;
    }
    return folded;
}

// Lower-case names in order, with the values of repeated names joined by commas.
std::vector<std::pair<std::string, std::string>> canonicalHeaders(const SigningRequest& request)
{
    std::vector<std::pair<std::string, std::string>> headers;
    for (const auto& [name, value] : request.headers) {
        const std::string key = lowerCase(name);
        const std::string folded = canonicalHeaderValue(value);
        auto existing = std::find_if(headers.begin(), headers.end(), [&](const auto& h) { return h.first == key; });
        if (existing != headers.end())
            existing->second += "," + folded;
        else
            headers.emplace_back(key, folded);
    }
    std::sort(headers.begin(), headers.end());
    return headers;
}

std::string signedHeaderList(const std::vector<std::pair<std::string, std::string>>& headers)
{
    std::string list;
    for (const auto& header : headers) {
        if (!list.empty())
            list += ';';
        list += header.first;
    }
    return list;
}

}  // namespace

std::string uriEncode(std::string_view text)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            encoded += char(c);
        } else {
            encoded += '%';
            encoded += kDigits[c >> 4];
            encoded += kDigits[c & 0x0f];
        }
    }
    return encoded;
}

SigV4Signer::SigV4Signer(SigningCredentials credentials, std::string region, std::string service)
    : m_credentials(std::move(credentials)), m_region(std::move(region)), m_service(std::move(service))
{
}

std::string SigV4Signer::amzDate(std::time_t when)
{
    std::tm utc{};
    gmtime_r(&when, &utc);
    char text[17];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

std::string SigV4Signer::canonicalRequest(const SigningRequest& request) const
{
    std::vector<std::pair<std::string, std::string>> query;
    for (const auto& [name, value] : request.query)
        query.emplace_back(uriEncode(name), uriEncode(value));
    std::sort(query.begin(), query.end());
    std::string canonicalQuery;
    for (const auto& [name, value] : query) {
        if (!canonicalQuery.empty())
            canonicalQuery += '&';
        canonicalQuery += name + '=' + value;
    }

    const auto headers = canonicalHeaders(request);
    std::string headerBlock;
    for (const auto& [name, value] : headers)
        headerBlock += name + ':' + value + '\n';

    return request.method + '\n' + request.path + '\n' + canonicalQuery + '\n' + headerBlock + '\n' +
           signedHeaderList(headers) + '\n' + toHex(sha256(request.payload));
}

std::string SigV4Signer::scope(const std::string& amzDate) const
{
    return amzDate.substr(0, 8) + '/' + m_region + '/' + m_service + "/aws4_request";
}

std::string SigV4Signer::stringToSign(const SigningRequest& request, const std::string& amzDate) const
{
    return "AWS4-HMAC-SHA256\n" + amzDate + '\n' + scope(amzDate) + '\n' + toHex(sha256(canonicalRequest(request)));
}

std::string SigV4Signer::signingKey(const std::string& amzDate) const
{
    const std::string dateKey = hmacSha256("AWS4" + m_credentials.secretAccessKey, amzDate.substr(0, 8));
    const std::string regionKey = hmacSha256(dateKey, m_region);
    const std::string serviceKey = hmacSha256(regionKey, m_service);
    return hmacSha256(serviceKey, "aws4_request");
}

std::string SigV4Signer::signature(const SigningRequest& request, const std::string& amzDate) const
{
    return toHex(hmacSha256(signingKey(amzDate), stringToSign(request, amzDate)));
}

std::string SigV4Signer::authorization(const SigningRequest& request, const std::string& amzDate) const
{
    return "AWS4-HMAC-SHA256 Credential=" + m_credentials.accessKeyId + '/' + scope(amzDate) +
           ", SignedHeaders=" + signedHeaderList(canonicalHeaders(request)) +
           ", Signature=" + signature(request, amzDate);
}

}  // namespace velmora::mail
