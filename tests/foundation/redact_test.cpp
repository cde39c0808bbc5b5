#include "foundation/redact.h"

#include "foundation/knownsecrets.h"

#include <gtest/gtest.h>

using namespace velmora;

TEST(Redact, secretsShowOnlyThatTheyWereThere)
{
    EXPECT_EQ(redact::secret("eyJhbGciOiJIUzI1NiJ9"), "<redacted, 20 chars>");
    EXPECT_EQ(redact::secret(""), "<empty>");
    for (const char* key : {"RESPONSE_ID", "accesstoken", "access_token", "Password", "newPassword", "checksum",
                            "Authorization", "api_key", "client_secret", "Cookie", "X-Amz-Signature", "jwt", "code",
                            "couponCode", "IP", "publicIp", "mac", "macAddress", "Serial", "serialNumber"})
        EXPECT_TRUE(redact::isSecretKey(key)) << key;
    for (const char* key : {"email", "USER_ID", "deviceID", "country_code", "name", "statusCode", "description", "zip"})
        EXPECT_FALSE(redact::isSecretKey(key)) << key;
}

TEST(Redact, mapsKeepEverythingButTheSecrets)
{
    const QVariantMap body{{"email", "jane@example.com"},
                           {"password", "hunter22"},
                           {"device", QVariantMap{{"accesstoken", "abc123"}, {"id", 7}}},
                           {"tokens", QVariantList{"t1", "t22"}}};
    const QVariantMap safe = redact::redactedMap(body);
    EXPECT_EQ(safe.value("email"), "jane@example.com");
    EXPECT_EQ(safe.value("password"), "<redacted, 8 chars>");
    EXPECT_EQ(safe.value("device").toMap().value("accesstoken"), "<redacted, 6 chars>");
    EXPECT_EQ(safe.value("device").toMap().value("id"), 7);
    EXPECT_EQ(safe.value("tokens").toList(), (QVariantList{"<redacted, 2 chars>", "<redacted, 3 chars>"}));
}

TEST(Redact, textsLoseTheValuesOfSecretKeysAndBearerTokens)
{
    const std::pair<const char*, const char*> cases[] = {
        {R"({"email":"jane@example.com","password":"hunter22"})",
         R"({"email":"jane@example.com","password":"<redacted, 8 chars>"})"},
        {R"({"checksum" : "900150983cd24fb0d6963f7d28e17f72", "n": 1})",
         R"({"checksum" : "<redacted, 32 chars>", "n": 1})"},
        {R"({"token":"a\"b"})", R"({"token":"<redacted, 4 chars>"})"},
        {"https://geo.example/v1?api_key=0123abcd&lang=en", "https://geo.example/v1?api_key=<redacted, 8 chars>&lang=en"},
        {"Authorization: Bearer eyJ.abc.def\nContent-Type: Application/json",
         "Authorization: <redacted, 18 chars>\nContent-Type: Application/json"},
        {"sent with Bearer eyJ.abc.def today", "sent with Bearer <redacted, 11 chars> today"},
        {"nothing secret here: user=jane", "nothing secret here: user=jane"},
        {R"({"checksum":123456789,"n":12})", R"({"checksum":<redacted, 9 chars>,"n":12})"},
        {R"({"couponCode":"COFFEE-1234","pointsSpent":200})", R"({"couponCode":"<redacted, 11 chars>","pointsSpent":200})"},
        {"velmora://oauth-velmora-callback?code=li-code-0001&state=abc",
         "velmora://oauth-velmora-callback?code=<redacted, 12 chars>&state=abc"},
        {"proxy said Authorization: Basic dXNlcjpwYXNz, then", "proxy said Authorization: <redacted, 18 chars>, then"},
        {"via https://ada:s3cret@proxy.example/x and http://127.0.0.1:8080/y?to=a@b.test",
         "via https://<redacted, 10 chars>@proxy.example/x and http://127.0.0.1:8080/y?to=a@b.test"},
        {"MAC Address: a4:5e:60:c2:9f:1b, Serial: C02XK1ABJG5H, IP: 203.0.113.7",
         "MAC Address: <redacted, 17 chars>, Serial: <redacted, 12 chars>, IP: <redacted, 11 chars>"},
        {"Error: 12:30 at the desk", "Error: 12:30 at the desk"},
        // JSON written as a string value: its quotes escaped once, or twice one level further in.
        {R"({"event":"X","data":"{\"jwt\":\"eyJ.abc.def\",\"password\":\"hun\\\"ter\",\"n\":7}"})",
         R"({"event":"X","data":"{\"jwt\":\"<redacted, 11 chars>\",\"password\":\"<redacted, 10 chars>\",\"n\":7}"})"},
        {R"({"data":"{\"inner\":\"{\\\"token\\\":\\\"abc123\\\",\\\"checksum\\\":123456}\"}"})",
         R"({"data":"{\"inner\":\"{\\\"token\\\":\\\"<redacted, 6 chars>\\\",\\\"checksum\\\":<redacted, 6 chars>}\"}"})"},
        {R"(raw "{\"jwt\":\"eyJ.abc.def)", R"(raw "{\"jwt\":\"<redacted, 11 chars>)"},
        // Maps as Qt's debug output writes them.
        {R"(QMap(("email", QVariant(QString, "jane@example.com"))("jwt", QVariant(QString, "eyJ.abc.def"))("n", QVariant(int, 7))))",
         R"(QMap(("email", QVariant(QString, "jane@example.com"))("jwt", QVariant(QString, "<redacted, 11 chars>"))("n", QVariant(int, 7))))"},
        {R"(QMap(("checksum", QVariant(qlonglong, 123456789))("password", "hunter22")))",
         R"(QMap(("checksum", QVariant(qlonglong, <redacted, 9 chars>))("password", "<redacted, 8 chars>")))"},
        {R"(QMap(("user", QVariant(QVariantMap, QMap(("accesstoken", QVariant(QByteArray, "abc123"))))))",
         R"(QMap(("user", QVariant(QVariantMap, QMap(("accesstoken", QVariant(QByteArray, "<redacted, 6 chars>"))))))"},
        // A string cut before its closing quote ends at its line: the next line stays.
        {"{\"jwt\":\"jwt-ada-00…\nthe next line\n{\"view\":\"profile\"}",
         "{\"jwt\":\"<redacted, 11 chars>\nthe next line\n{\"view\":\"profile\"}"},
    };
    for (const auto& [text, safe] : cases)
        EXPECT_EQ(redact::redactedText(QString::fromUtf8(text)).toStdString(), std::string(safe)) << text;
}

TEST(Redact, anExcerptIsRedactedWholeBeforeItIsCut)
{
    const QString answer = QStringLiteral(R"({"user":{"id":"65f1"},"jwt":"jwt-ada-0001","next":1})");
    const QString excerpt = redact::redactedExcerpt(answer, 36);
    EXPECT_EQ(excerpt, QStringLiteral(R"({"user":{"id":"65f1"},"jwt":"<redact…)"));
    EXPECT_EQ(redact::redactedExcerpt(QStringLiteral("short"), 36), QStringLiteral("short"));
}

TEST(Redact, valuesTheProgramKnowsToBeSecretAreMaskedWhereverTheyStand)
{
    // Each case keeps its own values: what one keeps stays kept for the rest of the run.
    const struct {
        const char* name;
        std::vector<QString> kept;
        QString text;
        QString safe;
    } cases[] = {
        {"access token and typed password in prose",
         {"tok-7f3a9c1e55", "Pr0se!Pass"},
         "Rejected: token tok-7f3a9c1e55 of ada@example.com (Ada Lovelace), password Pr0se!Pass",
         "Rejected: token <redacted, 14 chars> of ada@example.com (Ada Lovelace), password <redacted, 10 chars>"},
        {"device token in a sentence", {"dev-token-0a1b2c3d"}, "device dev-token-0a1b2c3d is unknown",
         "device <redacted, 18 chars> is unknown"},
        {"as written inside JSON text", {R"(Qu"ote\Pass1)"}, R"({"message":"wrong: Qu\"ote\\Pass1"})",
         R"({"message":"wrong: <redacted, 12 chars>"})"},
        {"as written inside a URL", {"p@ss word&1"}, "GET /login?next=a&x=p%40ss%20word%261",
         "GET /login?next=a&x=<redacted, 11 chars>"},
        {"one inside a longer one", {"abcd-inner-secret", "xx-abcd-inner-secret-yy"},
         "xx-abcd-inner-secret-yy and abcd-inner-secret", "<redacted, 23 chars> and <redacted, 17 chars>"},
        {"too short to be kept", {"Zq9"}, "Zq9 stays", "Zq9 stays"},
        {"a token never kept, echoed in a header", {},
         "server said: Authorization: Bearer zz-unknown-777", "server said: Authorization: <redacted, 21 chars>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& value : c.kept)
            redact::rememberSecret(value);
        EXPECT_EQ(redact::redactedText(c.text).toStdString(), c.safe.toStdString());
        EXPECT_EQ(redact::withoutKnownSecrets(c.text.toStdString()),
                  redact::withoutKnownSecrets(c.text).toStdString());
    }
}
