#include "foundation/redact.h"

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
        // A string cut before its closing quote ends at its line: the next line stays.
        {"{\"jwt\":\"jwt-ada-00…\nthe next line\n{\"view\":\"profile\"}",
         "{\"jwt\":\"<redacted, 11 chars>\nthe next line\n{\"view\":\"profile\"}"},
    };
    for (const auto& [text, safe] : cases)
        EXPECT_EQ(redact::redactedText(text), QString::fromUtf8(safe)) << text;
}

TEST(Redact, anExcerptIsRedactedWholeBeforeItIsCut)
{
    const QString answer = QStringLiteral(R"({"user":{"id":"65f1"},"jwt":"jwt-ada-0001","next":1})");
    const QString excerpt = redact::redactedExcerpt(answer, 36);
    EXPECT_EQ(excerpt, QStringLiteral(R"({"user":{"id":"65f1"},"jwt":"<redact…)"));
    EXPECT_EQ(redact::redactedExcerpt(QStringLiteral("short"), 36), QStringLiteral("short"));
}
