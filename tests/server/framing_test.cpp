// What the framing puts on the wire, checked without a network: headers, multipart bytes, addresses,
// checksums and the time-zone header.
#include "foundation/userdefaults.h"
#include "server/requestchecksum.h"
#include "server/requestertimezone.h"
#include "server/restclient.h"
#include "server/serverutilities.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::server;

// The expected digests are literal 32-digit lower-case hex strings, so a change in the joining
// order, the text encoding or the letter case of the output shows up as a mismatch.
TEST(RequestChecksum, isTheLowerCaseDigestOfTheJoinedValues)
{
    const QString key = QStringLiteral("0123456789abcdefABCDEF0123456789");
    struct Case {
        QString first, second, ip, expected;
    };
    // The rows cover an empty second value, an empty first value together with an empty address,
    // and a first value with non-ASCII letters. The last one pins how text is turned into bytes
    // before hashing.
    const Case cases[] = {
        {"ada@example.test", "devtok-0001", "203.0.113.7", "8fdc09584bdc1e173b17cf41fe389109"},
        {"ada@example.test", "", "203.0.113.7", "a7c64f12c7bf15f69308dc3cbdee36bc"},
        {"3C:22:FB:0A:1B:2C", "Unknown", "203.0.113.7", "ff144e961c965ffc1cf0f8d2127dd798"},
        {"", "Unknown", "", "dc2b60d8a0ceebe70a9b15145332cbff"},
        {"user407@example.test", "", "203.0.113.7", "0011f2c719182dd17a88fe4cd7b7c90d"},
        {QStringLiteral("grüße@example.test"), "devtok-0001", "203.0.113.7", "90cf67aa478494fa22131f27e525c142"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(requestChecksum(c.first, c.second, c.ip, key), c.expected) << c.first.toStdString();
    // Swapping the first two values must change the digest, so the join has to keep their order.
    EXPECT_NE(requestChecksum("a", "b", "", key), requestChecksum("b", "a", "", key));
}

// The zone and the instant are both passed in, so the result depends neither on the machine's
// clock nor on its own zone.
TEST(RequesterTimeZone, isTheOffsetWithoutColonOrZForUtc)
{
    struct Case {
        const char* zone;
        const char* instant;
        const char* expected;
    };
    // Europe/London appears twice because the offset belongs to the instant, not the zone: January
    // gives Z and July gives +0100. St. John's checks a negative offset with minutes (-0330), and
    // Chatham one with 45 minutes (+1345).
    const Case cases[] = {
        {"UTC", "2024-01-15T12:00:00Z", "Z"},
        {"Europe/London", "2024-01-15T12:00:00Z", "Z"},
        {"Europe/London", "2024-07-15T12:00:00Z", "+0100"},
        {"Asia/Kolkata", "2024-01-15T12:00:00Z", "+0530"},
        {"America/St_Johns", "2024-01-15T12:00:00Z", "-0330"},
        {"Pacific/Chatham", "2024-01-15T12:00:00Z", "+1345"},
    };
    for (const Case& c : cases) {
        const QTimeZone zone(c.zone);
        // The zone names are looked up in the system's time-zone data. A missing one ends the test
        // here with its name instead of failing later as a puzzling offset.
        ASSERT_TRUE(zone.isValid()) << c.zone;
        EXPECT_EQ(requesterTimeZone(QDateTime::fromString(c.instant, Qt::ISODate), zone), c.expected) << c.zone;
    }
}

TEST(MultipartBody, isFramedByteForByte)
{
    // Without a file the body is one part and the closing delimiter, and no line break follows the
    // final two dashes.
    const QByteArray withoutFile = buildMultipartBody("Boundary-B", R"({"a":1})", std::nullopt);
    EXPECT_EQ(withoutFile, QByteArray("--Boundary-B\r\n"
                                      "Content-Disposition: form-data; name=\"data\"\r\n"
                                      "\r\n"
                                      "{\"a\":1}\r\n"
                                      "--Boundary-B--"));
    // The file name holds two quotes, a backslash and a line feed, which would break the quoted
    // header value. Each becomes an underscore, so the closing quote, the backslash and the line
    // feed turn into the three underscores of "my _pic___.png". The content length of 6 is given
    // explicitly: one high byte, PNG, CR and LF.
    const QByteArray withFile =
        buildMultipartBody("B", "{}", MultipartFile{QStringLiteral("my \"pic\"\\\n.png"), QByteArray("\x89PNG\r\n", 6)});
    // The file's own CR LF is followed by the one that belongs to the framing, so two line breaks
    // stand before the closing delimiter. Dropping either would alter the file or the frame. The
    // part is labelled image/jpg although the name ends in .png.
    EXPECT_EQ(withFile, QByteArray("--B\r\n"
                                   "Content-Disposition: form-data; name=\"data\"\r\n"
                                   "\r\n"
                                   "{}\r\n"
                                   "--B\r\n"
                                   "Content-Disposition: form-data; name=\"files.profileimage\"; filename=\"my _pic___.png\"\r\n"
                                   "Content-Type: image/jpg\r\n"
                                   "\r\n"
                                   "\x89PNG\r\n\r\n"
                                   "--B--"));
    // Just the shape of the boundary is checked here: groups of 8, 4, 4, 4 and 12 upper-case hex
    // digits after the prefix.
    const QByteArray boundary = newMultipartBoundary();
    EXPECT_TRUE(QRegularExpression("^Boundary-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$")
                    .match(QString::fromLatin1(boundary))
                    .hasMatch())
        << boundary.toStdString();
}

TEST(JsonRequestHeaders, followTheHelpersRules)
{
    // Headers named in neither present nor absent are not judged, so a row states just what it is
    // about.
    struct Case {
        const char* name;
        HeaderList caller;
        std::optional<QString> token;
        std::optional<QString> forwardedFor;
        bool timeZone;
        QList<QPair<QByteArray, QByteArray>> present;
        QList<QByteArray> absent;
    };
    // A token or address that is set but empty, QString(), must behave like one that is not set at
    // all: the header is left out. A caller's Content-Type is overwritten, while a caller's
    // Authorization survives when no token is stored, unless it is a bare "Bearer " with nothing
    // after it.
    const Case cases[] = {
        {"stored token", {}, QString("tok"), QString("203.0.113.7"), true,
         {{"Authorization", "Bearer tok"}, {"X-Forwarded-For", "203.0.113.7"}, {"RequesterTimeZone", "+0200"},
          {"Content-Type", "Application/json"}},
         {}},
        {"no token, no address", {}, std::nullopt, std::nullopt, true, {{"Content-Type", "Application/json"}},
         {"Authorization", "X-Forwarded-For"}},
        {"empty token and address", {}, QString(), QString(), true, {}, {"Authorization", "X-Forwarded-For"}},
        {"without time zone", {}, QString("tok"), std::nullopt, false, {{"Authorization", "Bearer tok"}},
         {"RequesterTimeZone"}},
        {"caller's content type replaced, authorization kept",
         {{"Content-Type", "text/plain"}, {"Authorization", "Bearer mine"}}, std::nullopt, std::nullopt, true,
         {{"Content-Type", "Application/json"}, {"Authorization", "Bearer mine"}}, {}},
        {"caller's empty bearer dropped", {{"Authorization", "Bearer "}}, std::nullopt, std::nullopt, true, {},
         {"Authorization"}},
    };
    for (const Case& c : cases) {
        JsonRequestPlan plan{QUrl("http://127.0.0.1:1/x"), "POST", QByteArray("{}"), c.caller, c.token, c.timeZone};
        // The address and the zone offset are handed in as values, so building the request needs
        // no look-up, and nothing is sent to the URL.
        const QNetworkRequest request = buildJsonRequest(plan, c.forwardedFor, "+0200", 1000);
        for (const auto& [name, value] : c.present)
            EXPECT_EQ(request.rawHeader(name), value) << c.name << " " << name.toStdString();
        // rawHeader gives an empty value both for a missing header and for an empty one, so
        // absence has to be asked with hasRawHeader.
        for (const QByteArray& name : c.absent)
            EXPECT_FALSE(request.hasRawHeader(name)) << c.name << " " << name.toStdString();
    }
}

TEST(ServerAddresses, joinWithOneSlashAndRefuseUnsafeIds)
{
    QTemporaryDir dir;
    UserDefaults defaults(dir.filePath("Velmora.conf"));
    // The settings object is made before the address is stored and is not remade afterwards, so
    // the checks below also show that it reads the value at the time of the call.
    const ServerSettings settings(defaults);
    EXPECT_EQ(serverUrl(settings, "users/me").error, "No product server is configured (SERVER_BASE_URL).");
    defaults.setValue("SERVER_BASE_URL", "https://api.example/");
    // The base ends in a slash and the path begins with one; the result must hold one between
    // them. The next check does the same for a path that ends in a slash before an id.
    EXPECT_EQ(serverUrl(settings, "/auth/local")->toString(), "https://api.example/auth/local");
    EXPECT_EQ(serverUrl(settings, "users/update-profile-image/", {"65f1a0000000000000000001"})->toString(),
              "https://api.example/users/update-profile-image/65f1a0000000000000000001");
    // These ids are refused, not escaped. Joined as they are, "../admin" and "x/y" would change
    // the path, "id?q=1" would start a query, and an empty id would address the whole collection.
    for (const char* id : {"", "../admin", "a b", "x/y", "é", "id?q=1"})
        EXPECT_FALSE(serverUrl(settings, "users", {QString::fromUtf8(id)})) << id;
}

TEST(PublicAddressAnswer, countsOnlyAnAddressWithLineBreaksStripped)
{
    const std::pair<QByteArray, std::optional<QString>> cases[] = {
        {"203.0.113.7\n", QString("203.0.113.7")},
        {"\r\n2001:db8::7\r\n", QString("2001:db8::7")},
        {" 203.0.113.7", std::nullopt},
        {"203.0.113", std::nullopt},
        {"", std::nullopt},
        {"<html>rate limited</html>", std::nullopt},
        {"999.1.1.1", std::nullopt},
        {QByteArray(2000, '1'), std::nullopt},
    };
    // The label is cut to 40 bytes so that the 2000-byte row does not flood the failure message.
    for (const auto& [answer, expected] : cases)
        EXPECT_EQ(ServerUtilities::publicAddressFromAnswer(answer), expected) << answer.left(40).toStdString();
}
