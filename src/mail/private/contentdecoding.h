#pragma once
// Undoes the Content-Encoding of an answer body (gzip or deflate through zlib), with a size limit so a
// small compressed body cannot blow up in memory.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::mail {

// The decoded body, or nothing with `error` set for an unknown encoding, broken data or a body over the limit.
std::optional<std::string> decodeContent(std::string_view encoding, std::string_view body, std::size_t limit,
                                         std::string& error);

}  // namespace velmora::mail
