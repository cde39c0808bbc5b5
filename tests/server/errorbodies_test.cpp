/*
 * Feeds JSON bodies to the server error decoders and checks what comes out, both for well-formed
 * errors and for near misses. Two lookups run over one table of bodies: one gives a single text to
 * show, the other a map from message id to text. The acknowledgement and the structured validation
 * error are then decoded directly. A refused body shows up as an empty string or an empty
 * optional, so the tests expect no exception from bad input.
 */
#include "server/errorbodies.h"

#include <gtest/gtest.h>

using namespace velmora::server;

namespace {
// The same group of messages stands under both message and data, as the validation form requires;
// the table below refuses that form when data is absent.
const QByteArray emailTaken =
    R"({"statusCode":400,"error":"Bad Request","message":[{"messages":[{"id":"Auth.form.error.email.taken","message":"Email is already taken."}]}],"data":[{"messages":[{"id":"Auth.form.error.email.taken","message":"Email is already taken."}]}]})";
}

TEST(ErrorBodies, serverErrorTextsAreFoundOnlyInWellFormedErrors)
{
    struct Case {
        const char* name;
        // An absent body and an empty one are separate rows, and both give no text and no map.
        std::optional<QByteArray> body;
        QString message;
        // Empty for a plain error even when message has text, since a plain error carries no ids
        // to key a map by.
        std::optional<QMap<QString, QString>> byId;
    };
    const QMap<QString, QString> taken{{"Auth.form.error.email.taken", "Email is already taken."}};
    // A status must be a whole number that fits: 401.0 passes, while 400.5, the text "401" and
    // 2^63, one above the largest signed 64-bit value, are refused. Status 200 is refused in both
    // forms. With a repeated id the two lookups differ: the single text is the first in the list,
    // "first", while the map keeps the last, "second".
    const Case cases[] = {
        {"absent", std::nullopt, "", std::nullopt},
        {"validation error", emailTaken, "Email is already taken.", taken},
        {"plain error", R"({"statusCode":401,"error":"Unauthorized","message":"Invalid token."})", "Invalid token.",
         std::nullopt},
        {"plain error saying 200", R"({"statusCode":200,"error":"OK","message":"fine"})", "", std::nullopt},
        {"validation error saying 200",
         R"({"statusCode":200,"error":"x","message":[{"messages":[{"id":"a","message":"b"}]}],"data":[]})", "",
         std::nullopt},
        {"list without data", R"({"statusCode":400,"error":"x","message":[{"messages":[{"id":"a","message":"b"}]}]})",
         "", std::nullopt},
        {"empty message list", R"({"statusCode":400,"error":"x","message":[],"data":[]})", "", std::nullopt},
        {"empty first group", R"({"statusCode":400,"error":"x","message":[{"messages":[]}],"data":[]})", "",
         std::nullopt},
        {"repeated id, later wins",
         R"({"statusCode":400,"error":"x","message":[{"messages":[{"id":"a","message":"first"},{"id":"a","message":"second"}]}],"data":[]})",
         "first", QMap<QString, QString>{{"a", "second"}}},
        {"status as text", R"({"statusCode":"401","error":"Unauthorized","message":"Invalid token."})", "",
         std::nullopt},
        {"missing error", R"({"statusCode":401,"message":"Invalid token."})", "", std::nullopt},
        {"fractional status", R"({"statusCode":400.5,"error":"Bad Request","message":"Invalid."})", "", std::nullopt},
        {"status of 2^63", R"({"statusCode":9223372036854775808,"error":"Bad Request","message":"Invalid."})", "",
         std::nullopt},
        {"status of 2^64 - 1", R"({"statusCode":18446744073709551615,"error":"Bad Request","message":"Invalid."})", "",
         std::nullopt},
        {"status of 2^63 in a validation error",
         R"({"statusCode":9223372036854775808,"error":"x","message":[{"messages":[{"id":"a","message":"b"}]}],"data":[]})",
         "", std::nullopt},
        {"whole status written with a point", R"({"statusCode":401.0,"error":"Unauthorized","message":"Invalid token."})",
         "Invalid token.", std::nullopt},
        {"not json", "<html>Bad gateway</html>", "", std::nullopt},
        {"json array", "[1,2]", "", std::nullopt},
        {"not utf-8", QByteArray("{\"statusCode\":401,\"error\":\"x\",\"message\":\"\xff\xfe\"}"), "", std::nullopt},
        {"empty", QByteArray(), "", std::nullopt},
    };
    // The name is streamed into both checks because the loop runs in one test and a failure would
    // otherwise not tell which body caused it.
    for (const Case& c : cases) {
        EXPECT_EQ(getErrorMessage(c.body), c.message) << c.name;
        EXPECT_EQ(getErrorMessagesByID(c.body), c.byId) << c.name;
    }
}

TEST(ErrorBodies, okAcknowledgementNeedsABoolean)
{
    EXPECT_EQ(OKJsonResponseObject::decode(R"({"ok":true})")->ok, true);
    EXPECT_EQ(OKJsonResponseObject::decode(R"({"ok":false,"extra":1})")->ok, false);
    // Neither the text "true" nor the number 1 is converted to a boolean, and a bare true is valid
    // JSON but not an object.
    for (const char* body : {"{}", R"({"ok":"true"})", R"({"ok":1})", "true", "", "{"})
        EXPECT_FALSE(OKJsonResponseObject::decode(body)) << body;
}

TEST(ErrorBodies, validationErrorKeepsEveryGroup)
{
    const auto decoded = ErrorWithData::decode(emailTaken);
    // Stops the test here on a refused body, because the lines below dereference the optional.
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->statusCode, 400);
    EXPECT_EQ(decoded->error, "Bad Request");
    // Has to be an ASSERT, since indexing data[0] on an empty list would be out of range.
    ASSERT_EQ(decoded->data.size(), 1);
    EXPECT_EQ(decoded->data[0].messages[0].id, "Auth.form.error.email.taken");
}
