/*
 * Checks the raw mail text that buildRawMessage produces and the line breaking of base64Lines.
 * Whole messages are compared byte for byte with files in the golden directory, which pins header
 * order, blank lines and boundaries at once. Two further tests look at parts: the header lines
 * chosen for each data type, and the lengths of the base64 lines of a longer attachment.
 */
#include "mail/rawmessage.h"

#include <QFile>

#include <gtest/gtest.h>

namespace velmora {
namespace {

QByteArray golden(const char* name)
{
    QFile file(qEnvironmentVariable("VELMORA_SOURCE_DIR") + QStringLiteral("/tests/mail/golden/") + QLatin1String(name));
    // EXPECT rather than ASSERT, since ASSERT needs a function returning void. If the file can't
    // be opened, the comparison in the caller fails as well, against an empty array.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

QByteArray bytesFrom(int first, int count)
{
    QByteArray bytes;
    // The values run upwards from first and may pass 127: bytesFrom(100, 48) gives 100 to 147, so
    // the PDF case also carries bytes outside ASCII.
    for (int i = 0; i < count; ++i)
        bytes.append(char(first + i));
    return bytes;
}

struct GoldenCase {
    const char* file;
    RawMessageContent content;
};

// GoogleTest finds this by argument type and prints the file name for a failing case instead of a
// dump of the struct's bytes.
void PrintTo(const GoldenCase& c, std::ostream* out) { *out << c.file; }

class RawMessageGolden : public testing::TestWithParam<GoldenCase> {};

TEST_P(RawMessageGolden, matchesTheGoldenMessageByteForByte)
{
    EXPECT_EQ(buildRawMessage(GetParam().content), golden(GetParam().file));
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, RawMessageGolden,
    testing::Values(
        // Two recipients: only the first is in "To:". Multi-line UTF-8 text, 49 bytes give 64 + 4 characters.
        GoldenCase{"feedback-text-49.eml",
                   {QStringLiteral("Velmora Dev Support <support@velmora.org>"),
                    {QStringLiteral("team@velmora.org"), QStringLiteral("second@velmora.org")},
                    QStringLiteral("Velmora - Feedback macOS"),
                    QStringLiteral("Hello,\n\n New feedback: größer\n two lines"),
                    bytesFrom(0, 49), EmailDataType::text, QStringLiteral("log")}},
        // An empty attachment leaves an empty base64 line.
        GoldenCase{"screenshot-png-empty.eml",
                   {QStringLiteral("b@example.org"), {QStringLiteral("a@example.org")}, QStringLiteral("Shot"),
                    QStringLiteral("x"), QByteArray(), EmailDataType::png, QStringLiteral("shot")}},
        // 48 bytes fill exactly one base64 line.
        GoldenCase{"report-pdf-48.eml",
                   {QStringLiteral("b@example.org"), {QStringLiteral("a@example.org")}, QStringLiteral("Report"),
                    QStringLiteral("body"), bytesFrom(100, 48), EmailDataType::pdf, QStringLiteral("report")}}));

TEST(RawMessage, writesEachDataTypesContentTypeAndExtension)
{
    const struct {
        EmailDataType type;
        const char* contentLine;
        const char* disposition;
    } cases[] = {
        {EmailDataType::png, "Content-Type: image/png;\n", "filename=\"a.png\"\n"},
        {EmailDataType::jpg, "Content-Type: image/jpg;\n", "filename=\"a.jpg\"\n"},
        {EmailDataType::pdf, "Content-Type: application/pdf;\n", "filename=\"a.pdf\"\n"},
        {EmailDataType::text, "Content-Type: html/text;\n", "filename=\"a.text\"\n"},
    };
    for (const auto& c : cases) {
        const QByteArray raw = buildRawMessage({QStringLiteral("s@x.org"), {QStringLiteral("r@x.org")},
                                                QStringLiteral("S"), QStringLiteral("m"), "data", c.type,
                                                QStringLiteral("a")});
        EXPECT_TRUE(raw.contains(c.contentLine)) << c.contentLine;
        EXPECT_TRUE(raw.contains(QByteArray("Content-Disposition: attachment; ") + c.disposition)) << c.disposition;
    }
}

TEST(RawMessage, breaksLongAttachmentsIntoCrLfSeparatedLinesOf64)
{
    // 200 bytes make 67 base64 groups, 268 characters: four full lines of 64 and a rest of 12.
    // Splitting at the line feed leaves the CR on the four full lines, hence 65 below. The last
    // line has no line end, so no sixth, empty part appears.
    const QByteArray lines = base64Lines(QByteArray(200, 'z'));
    const QList<QByteArray> parts = lines.split('\n');
    ASSERT_EQ(parts.size(), 5);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(parts[i].size(), 65) << "64 characters and the CR";
    EXPECT_EQ(parts[4], QByteArray(200, 'z').toBase64().right(12));
    EXPECT_FALSE(lines.endsWith('\n'));
}

}  // namespace
}  // namespace velmora
