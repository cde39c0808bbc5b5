#include "foundation/md5.h"

#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include <gtest/gtest.h>

using namespace velmora;

namespace {
QString referenceMd5(const QByteArray& bytes)
{
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.constData(), std::size_t(bytes.size()), out, &length, EVP_md5(), nullptr);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(out), int(length)).toHex());
}
}  // namespace

TEST(MD5, reproducesTheRfc1321TestSuite)
{
    const std::pair<const char*, const char*> suite[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [input, digest] : suite)
        EXPECT_EQ(md5(QByteArray(input)).text(), QString::fromLatin1(digest)) << input;
}

TEST(MD5, agreesWithOpenSslAroundEveryBlockBoundary)
{
    // Remainders of 55, 56, 63 and 64 bytes take different final-block paths.
    QByteArray input;
    for (int length = 0; length <= 200; ++length) {
        EXPECT_EQ(md5(input).text(), referenceMd5(input)) << length;
        input.append(char('a' + length % 26));
    }
}

TEST(MD5, digestsTextsByTheirUtf8Bytes)
{
    const QString text = QStringLiteral("jürgen@exämple.de€");
    EXPECT_EQ(md5(text.toUtf8()).text(), referenceMd5(text.toUtf8()));
}

TEST(MD5, textRoundTripsAndRejectsWhatIsNoDigest)
{
    const MD5Digest digest = md5(QByteArray("abc"));
    EXPECT_EQ(MD5Digest::fromText(digest.text()), digest);
    EXPECT_EQ(MD5Digest::fromText(digest.text().toUpper()), digest);
    EXPECT_EQ(digest.bytes()[0], 0x90);
    EXPECT_EQ(digest.bytes()[15], 0x72);

    const MD5Digest small(0, 0x0100000000000000ULL);  // leading zeros are kept
    EXPECT_EQ(small.text(), "00000000000000000000000000000001");
    for (const char* bad : {"900150983cd24fb0d6963f7d28e17f7", "900150983cd24fb0d6963f7d28e17f72a",
                            "900150983cd24fb0d6963f7d28e17f7g", "", "+00150983cd24fb0d6963f7d28e17f72"})
        EXPECT_EQ(MD5Digest::fromText(bad), std::nullopt) << bad;

    nlohmann::json json = digest;
    EXPECT_EQ(json, "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(json.get<MD5Digest>(), digest);
    EXPECT_THROW(nlohmann::json("xyz").get<MD5Digest>(), nlohmann::json::exception);
}
