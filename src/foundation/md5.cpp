/*
 * Computes MD5 over a buffer in memory and converts the digest between its two words, its 16
 * bytes, hexadecimal text and JSON. md5() feeds 64-byte blocks to transform(), which updates one
 * State, then pads the remainder into one or two last blocks. The digest words hold the output
 * bytes little-endian while the text shows them in output order, so text() and fromText() both go
 * through byteSwap().
 */
#include "foundation/md5.h"

#include <QHashFunctions>

#include <nlohmann/json.hpp>

#include <cstring>

namespace velmora {

namespace {

struct State {
    std::uint32_t a = 0x67452301, b = 0xefcdab89, c = 0x98badcfe, d = 0x10325476;
};

constexpr std::uint32_t K[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};
// Left rotation for each step. The amounts lie between 4 and 23, so the shift by 32 - n in
// rotateLeft() stays below 32, where it would become undefined.
constexpr int S[64] = {
    7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
    5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
    4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
    6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21,
};

std::uint32_t rotateLeft(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

std::uint32_t readLittleEndian32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

void transform(State& state, const std::uint8_t* block)
{
    std::uint32_t x[16];
    for (int i = 0; i < 16; ++i)
        x[i] = readLittleEndian32(block + 4 * i);
    std::uint32_t a = state.a, b = state.b, c = state.c, d = state.d;
    // Each group of 16 steps mixes b, c and d differently and reads the block's words in its own
    // order: step 17 takes word (5 * 17 + 1) % 16 = 6.
    for (int i = 0; i < 64; ++i) {
        std::uint32_t f;
        int g;
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (d & b) | (~d & c);
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        // The algorithm adds modulo 2^32, so these words must stay unsigned.
        const std::uint32_t next = b + rotateLeft(a + f + K[i] + x[g], S[i]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    state.a += a;
    state.b += b;
    state.c += c;
    state.d += d;
}

std::uint64_t byteSwap(std::uint64_t word) { return __builtin_bswap64(word); }

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// Sixteen hexadecimal digits as the big-endian number they spell.
std::optional<std::uint64_t> readHexWord(QStringView digits)
{
    std::uint64_t word = 0;
    for (const QChar c : digits) {
        const int value = hexValue(c);
        if (value < 0)
            return std::nullopt;
        // Callers pass exactly 16 digits, which fill the 64 bits; more would push the first ones
        // out.
        word = word << 4 | std::uint64_t(value);
    }
    return word;
}

}  // namespace

MD5Digest md5(const void* data, std::size_t length)
{
    const auto* input = static_cast<const std::uint8_t*>(data);
    State state;
    const std::size_t whole = length / 64 * 64;
    for (std::size_t offset = 0; offset < whole; offset += 64)
        transform(state, input + offset);

    std::uint8_t block[64] = {};
    const std::size_t rest = length - whole;
    // Skips the copy for empty input, where the pointer may be null.
    if (rest > 0)
        std::memcpy(block, input + whole, rest);
    block[rest] = 0x80;
    // The 0x80 byte and the 8 length bytes must fit behind the data: 55 bytes left over make 55 +
    // 1 + 8 = 64, while 56 need another block that holds only zeros and the length.
    if (rest > 55) {
        transform(state, block);
        std::memset(block, 0, sizeof block);
    }
    const std::uint64_t bits = std::uint64_t(length) * 8;
    for (int i = 0; i < 8; ++i)
        block[56 + i] = std::uint8_t(bits >> (8 * i));
    transform(state, block);

    return MD5Digest(std::uint64_t(state.a) | std::uint64_t(state.b) << 32,
                     std::uint64_t(state.c) | std::uint64_t(state.d) << 32);
}

std::optional<MD5Digest> MD5Digest::fromText(const QString& text)
{
    if (text.size() != 32)
        return std::nullopt;
    const auto high = readHexWord(QStringView(text).left(16));
    const auto low = readHexWord(QStringView(text).mid(16));
    if (!high || !low)
        return std::nullopt;
    return MD5Digest(byteSwap(*high), byteSwap(*low));
}

QString MD5Digest::text() const
{
    // Output bytes 01 02 03 04 05 06 07 08 are held as 0x0807060504030201; the swap makes them
    // print in order. Padding to 16 digits keeps leading zeros, without which fromText() would
    // reject the result.
    return QStringLiteral("%1%2")
        .arg(byteSwap(_digest_0), 16, 16, QLatin1Char('0'))
        .arg(byteSwap(_digest_1), 16, 16, QLatin1Char('0'));
}

std::array<std::uint8_t, 16> MD5Digest::bytes() const
{
    std::array<std::uint8_t, 16> out{};
    for (int i = 0; i < 8; ++i) {
        out[std::size_t(i)] = std::uint8_t(_digest_0 >> (8 * i));
        out[std::size_t(8 + i)] = std::uint8_t(_digest_1 >> (8 * i));
    }
    return out;
}

size_t qHash(const MD5Digest& digest, size_t seed) noexcept
{
    return qHashMulti(seed, digest.digest0(), digest.digest1());
}

void to_json(nlohmann::json& json, const MD5Digest& digest) { json = digest.text().toStdString(); }

void from_json(const nlohmann::json& json, MD5Digest& digest)
{
    const auto parsed = MD5Digest::fromText(QString::fromStdString(json.get<std::string>()));
    // The target is assigned only after a good parse, so it keeps its old value when this throws.
    if (!parsed)
        throw nlohmann::json::other_error::create(501, "not an MD5 digest text", &json);
    digest = *parsed;
}

}  // namespace velmora
