#include "foundation/redact.h"

#include <gtest/gtest.h>

using namespace velmora;

TEST(Redact, secretsShowOnlyThatTheyWereThere)
{
    EXPECT_EQ(redact::secret("eyJhbGciOiJIUzI1NiJ9"), "<redacted, 20 chars>");
    EXPECT_EQ(redact::secret(""), "<empty>");
    for (const char* key : {"RESPONSE_ID", "accesstoken", "access_token", "Password", "newPassword", "checksum",
                            "Authorization", "api_key", "client_secret", "Cookie", "X-Amz-Signature", "jwt"})
        EXPECT_TRUE(redact::isSecretKey(key)) << key;
    for (const char* key : {"email", "USER_ID", "deviceID", "country_code", "name"})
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
    };
    for (const auto& [text, safe] : cases)
        EXPECT_EQ(redact::redactedText(text), QString::fromUtf8(safe)) << text;
}
