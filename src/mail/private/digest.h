#pragma once
// SHA-256 and HMAC-SHA-256 of OpenSSL, on byte strings.
#include <string>
#include <string_view>

namespace velmora::mail {

std::string sha256(std::string_view data);
std::string hmacSha256(std::string_view key, std::string_view data);
std::string toHex(std::string_view bytes);

}  // namespace velmora::mail
