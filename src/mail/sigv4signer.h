#pragma once
// AWS Signature Version 4 for one HTTP request: canonical request, string to sign, signature and the
// Authorization header. Header names are compared without case; values are trimmed and their inner runs of
// blanks folded to one blank.
#include <ctime>
#include <string>
#include <utility>
#include <vector>

namespace velmora::mail {

struct SigningRequest {
    std::string method;  // "GET", "POST"
    std::string path = "/";  // already URI-encoded
    std::vector<std::pair<std::string, std::string>> query;  // decoded names and values
    std::vector<std::pair<std::string, std::string>> headers;  // every header to sign, Host included
    std::string payload;
};

struct SigningCredentials {
    std::string accessKeyId;
    std::string secretAccessKey;
};

class SigV4Signer {
public:
    SigV4Signer(SigningCredentials credentials, std::string region, std::string service);

    // "20150830T123600Z" for a moment given in seconds since 1970 (UTC).
    static std::string amzDate(std::time_t when);

    std::string canonicalRequest(const SigningRequest& request) const;
    std::string stringToSign(const SigningRequest& request, const std::string& amzDate) const;
    std::string signature(const SigningRequest& request, const std::string& amzDate) const;
    std::string authorization(const SigningRequest& request, const std::string& amzDate) const;

private:
    std::string scope(const std::string& amzDate) const;
    std::string signingKey(const std::string& amzDate) const;

    SigningCredentials m_credentials;
    std::string m_region;
    std::string m_service;
};

// RFC 3986 percent-encoding: everything but letters, digits and "-._~" becomes %XX (upper-case hex).
std::string uriEncode(std::string_view text);

}  // namespace velmora::mail
