#pragma once
// MD5 (RFC 1321) and the digest value the request checksums are made of.
#include <QByteArray>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <optional>

namespace velmora {

class MD5Digest {
public:
    MD5Digest() = default;
    // The 16 output bytes, bytes 0-7 and 8-15 each read as a little-endian word.
    MD5Digest(std::uint64_t digest0, std::uint64_t digest1) : _digest_0(digest0), _digest_1(digest1) {}

    // 32 hexadecimal digits of either case; anything else gives none.
    static std::optional<MD5Digest> fromText(const QString& text);

    // 32 lower-case hexadecimal digits, the bytes in output order.
    QString text() const;
    std::array<std::uint8_t, 16> bytes() const;

    std::uint64_t digest0() const { return _digest_0; }
    std::uint64_t digest1() const { return _digest_1; }

    friend bool operator==(const MD5Digest&, const MD5Digest&) = default;

private:
    std::uint64_t _digest_0 = 0;
    std::uint64_t _digest_1 = 0;
};

MD5Digest md5(const void* data, std::size_t length);
// Callers digest a text by its UTF-8 bytes.
inline MD5Digest md5(const QByteArray& bytes) { return md5(bytes.constData(), std::size_t(bytes.size())); }

size_t qHash(const MD5Digest& digest, size_t seed = 0) noexcept;

// Keyed JSON coding: the digest's text as a single string.
void to_json(nlohmann::json& json, const MD5Digest& digest);
void from_json(const nlohmann::json& json, MD5Digest& digest);

}  // namespace velmora

template <>
struct std::hash<velmora::MD5Digest> {
    std::size_t operator()(const velmora::MD5Digest& digest) const noexcept { return velmora::qHash(digest); }
};
