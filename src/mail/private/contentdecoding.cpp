/*
 * Picks a decoder by the normalized encoding name and inflates the body in blocks through zlib. A
 * body is returned only when its compressed stream reached its proper end within the limit;
 * otherwise the caller gets an error text.
 */
#include "mail/private/contentdecoding.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>

namespace velmora::mail {

namespace {

// windowBits: 15 + 32 detects a zlib or gzip header, -15 reads a raw deflate stream.
std::optional<std::string> inflateBody(std::string_view body, int windowBits, std::size_t limit, std::string& error)
{
    z_stream stream{};
    if (inflateInit2(&stream, windowBits) != Z_OK) {
        error = "The answer could not be decompressed.";
        return std::nullopt;
    }
    std::string out;
    char buffer[16384];
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data()));
    stream.avail_in = uInt(body.size());
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END)
            break;
        out.append(buffer, sizeof buffer - stream.avail_out);
        // Checked after each block, so the output passes the limit by at most 16384 bytes before
        // the work stops. zlib's state must be freed by hand on this early return.
        if (out.size() > limit) {
            inflateEnd(&stream);
            error = "The decompressed answer is larger than " + std::to_string(limit) + " bytes.";
            return std::nullopt;
        }
        // Room left in the buffer means that zlib has nothing more to hand out. With a full
        // buffer, output may still be pending even though the input is used up, so the loop goes
        // on.
        if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0)
            break;  // the input ended before the stream did
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END) {
        error = "The compressed answer is broken or incomplete.";
        return std::nullopt;
    }
    return out;
}

// Drops blanks anywhere in the text, not only at its ends: " GZip " becomes "gzip".
std::string trimmedLower(std::string_view text)
{
    std::string result;
    for (char c : text) {
        if (c != ' ' && c != '\t')
            result += char(std::tolower(static_cast<unsigned char>(c)));
    }
    return result;
}

}  // namespace

std::optional<std::string> decodeContent(std::string_view encoding, std::string_view body, std::size_t limit,
                                         std::string& error)
{
    const std::string name = trimmedLower(encoding);
    if (name.empty() || name == "identity")
        return std::string(body);
    if (name == "gzip" || name == "x-gzip")
        return inflateBody(body, 15 + 32, limit, error);
    if (name == "deflate") {
        // Peers send "deflate" both with and without the zlib wrapper. A failed first try only
        // leads to the raw one, so its error is dropped and the second one's is reported.
        std::string ignored;
        if (auto zlibWrapped = inflateBody(body, 15, limit, ignored))
            return zlibWrapped;
        return inflateBody(body, -15, limit, error);
    }
    error = "The answer uses an unknown content encoding: " + std::string(encoding);
    return std::nullopt;
}

}  // namespace velmora::mail
