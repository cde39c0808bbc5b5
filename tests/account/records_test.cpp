// Strict reading and writing of the user record and of the sign-in and error answers.
#include "account/errorjson.h"
#include "account/userjsonresponse.h"
#include "account/velmorauser.h"
#include "accounttestsupport.h"

#include <gtest/gtest.h>

#include <bitset>
#include <vector>

namespace velmora {
namespace {

using testing::accountFixture;
using testing::Json;

// One row of the reading test: a small change to a stored record and what reading it must give.
// Patching keeps each row down to the single point it tests.
struct UserCase {
    const char* name;
    const char* fixture;
    const char* patch;        // a JSON Patch applied to the fixture
    const char* failureText;  // nullptr: reads; otherwise the start of the failure
};

// GoogleTest finds this overload by argument type and prints the case's name; without it a failure
// would show the raw bytes of the struct.
void PrintTo(const UserCase& c, std::ostream* out) { *out << c.name; }

class UserRecordReading : public ::testing::TestWithParam<UserCase> {};

TEST_P(UserRecordReading, readsOrFailsAsAWhole)
{
    const UserCase& c = GetParam();
    // The fixture is loaded anew for each case and patch() returns a changed copy, so no case sees
    // another's changes.
    const Json value = accountFixture(QString::fromLatin1(c.fixture)).patch(Json::parse(c.patch));
    const auto read = VelmoraUser::fromJson(value);
    if (!c.failureText) {
        ASSERT_TRUE(read) << read.error.toStdString();
        // What was read survives a write and a second read unchanged.
        const auto written = read.record->toJson();
        ASSERT_TRUE(written);
        const auto again = VelmoraUser::fromJson(*written);
        ASSERT_TRUE(again) << again.error.toStdString();
        // Comparing records rather than JSON allows the writer to drop nulls and unknown keys
        // while still proving that no field of the record is lost.
        EXPECT_EQ(*again.record, *read.record);
    } else {
        // A failed read must not hand out a half-filled record. The error is compared by its
        // start, so its wording may go on after the path and the reason.
        EXPECT_FALSE(read.record.has_value());
        EXPECT_TRUE(read.error.startsWith(QString::fromLatin1(c.failureText))) << read.error.toStdString();
    }
}

// An optional key may be null, as sendoffers, but a required one such as role may not. Whole
// numbers are judged by value: 2.0 is a width and 1.5 is not. For __v, 9223372036854775807 is the
// largest signed 64-bit number and reads, while one more is refused.
const UserCase userCases[] = {
    {"full", "user_full.json", "[]", nullptr},
    {"minimal", "user_minimal.json", "[]", nullptr},
    {"notAnObject", "user_minimal.json", R"([{"op":"replace","path":"","value":[1]}])", "record: not an object"},
    {"noRole", "user_full.json", R"([{"op":"remove","path":"/role"}])", "role: missing"},
    {"nullRole", "user_full.json", R"([{"op":"replace","path":"/role","value":null}])", "role: null"},
    {"roleWithoutDescription", "user_full.json", R"([{"op":"remove","path":"/role/description"}])",
     "role.description: missing"},
    {"withoutSecondId", "user_full.json", R"([{"op":"remove","path":"/id"}])", "id: missing"},
    {"withoutFirstId", "user_full.json", R"([{"op":"remove","path":"/_id"}])", "_id: missing"},
    {"nullPicture", "user_full.json", R"([{"op":"replace","path":"/profileimage","value":null}])", nullptr},
    {"emptyEnterprise", "user_full.json", R"([{"op":"replace","path":"/enterprise","value":{}}])", nullptr},
    {"enterpriseAsText", "user_full.json",
     R"([{"op":"replace","path":"/enterprise","value":"65f19000000000000000e001"}])", "enterprise: not an object"},
    {"emptyFormats", "user_full.json", R"([{"op":"replace","path":"/profileimage/formats","value":{}}])", nullptr},
    {"wholeSize", "user_full.json", R"([{"op":"replace","path":"/profileimage/size","value":120}])", nullptr},
    {"fractionalWidth", "user_full.json", R"([{"op":"replace","path":"/profileimage/width","value":1.5}])",
     "profileimage.width: not a whole"},
    {"widthWrittenWithPoint", "user_full.json", R"([{"op":"replace","path":"/profileimage/width","value":2.0}])",
     nullptr},
    {"versionBeyond64Bits", "user_full.json", R"([{"op":"replace","path":"/__v","value":9223372036854775808}])",
     "__v: not a whole"},
    {"largestVersion", "user_full.json", R"([{"op":"replace","path":"/__v","value":9223372036854775807}])", nullptr},
    {"offersAsText", "user_full.json", R"([{"op":"replace","path":"/sendoffers","value":"true"}])",
     "sendoffers: not a boolean"},
    {"nullOffers", "user_full.json", R"([{"op":"replace","path":"/sendoffers","value":null}])", nullptr},
    {"confirmedAsText", "user_full.json", R"([{"op":"replace","path":"/confirmed","value":"true"}])",
     "confirmed: not a boolean"},
    {"enterpriseVersionAsText", "user_full.json", R"([{"op":"replace","path":"/enterprise/__v","value":"0"}])",
     "enterprise.__v: not a whole"},
    {"relatedHoldsNumber", "user_full.json", R"([{"op":"replace","path":"/profileimage/related","value":[1]}])",
     "profileimage.related: holds"},
    {"thumbnailWithoutUrl", "user_full.json", R"([{"op":"remove","path":"/profileimage/formats/thumbnail/url"}])",
     "profileimage.formats.thumbnail.url: missing"},
    {"logoWithoutId", "user_full.json", R"([{"op":"remove","path":"/enterprise/companyLogo/_id"}])",
     "enterprise.companyLogo._id: missing"},
    // The user's team count is a figure: one that is no count is unknown and refuses nothing.
    {"teamsAsFraction", "user_full.json", R"([{"op":"replace","path":"/partsOfTeam","value":2.5}])", nullptr},
    {"teamsPast64Bits", "user_full.json", R"([{"op":"replace","path":"/partsOfTeam","value":1e308}])", nullptr},
    // The first failure in the server's key order is reported: "blocked" comes before "_id".
    {"firstFailureInKeyOrder", "user_full.json",
     R"([{"op":"remove","path":"/_id"},{"op":"replace","path":"/blocked","value":0}])", "blocked: not a boolean"},
};

// The case name becomes part of the test name, as in
// Cases/UserRecordReading.readsOrFailsAsAWhole/noRole, so names have to be unique and made of
// letters and digits, without spaces.
INSTANTIATE_TEST_SUITE_P(Cases, UserRecordReading, ::testing::ValuesIn(userCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UserRecordWriting, leavesOutAbsentOptionalsAndUnknownKeys)
{
    Json value = accountFixture(QStringLiteral("user_full.json"));
    // Null and absent are the same to the record: both keys set to null here read as having no
    // value and are not written back.
    value["profileimage"] = nullptr;
    value["sendoffers"] = nullptr;
    value["enterprise"] = Json::object();
    const auto read = VelmoraUser::fromJson(value);
    ASSERT_TRUE(read) << read.error.toStdString();
    const Json written = *read.record->toJson();
    EXPECT_FALSE(written.contains("profileimage"));
    EXPECT_FALSE(written.contains("sendoffers"));
    EXPECT_FALSE(written.contains("lastSeenBy"));
    // An empty enterprise is not an absent one. It reads as an Enterprise with nothing set and is
    // written back as an empty object rather than dropped.
    EXPECT_EQ(written["enterprise"], Json::object());
    EXPECT_EQ(read.record->enterprise, Enterprise{});
}

// The team count is read by the one figure reading; an unknown count is stored as none, a form the record has
// always had.
TEST(UserRecordReading, aTeamCountThatIsNoCountIsUnknownAndStoredAsNone)
{
    // A whole number counts both as a number and as text, so 3 and "3" both give 3. Fractions,
    // negatives, numbers beyond 64 bits, other text, objects and null give no count.
    const std::pair<Json, std::optional<qint64>> cases[] = {
        {Json(3), 3}, {Json("3"), 3}, {Json(2.5), std::nullopt}, {Json(1e308), std::nullopt},
        {Json(-3), std::nullopt}, {Json("NaN"), std::nullopt}, {Json::object(), std::nullopt},
        {Json(nullptr), std::nullopt}};
    for (const auto& [value, count] : cases) {
        SCOPED_TRACE(value.dump());
        Json user = accountFixture(QStringLiteral("user_full.json"));
        user["partsOfTeam"] = value;
        const auto read = VelmoraUser::fromJson(user);
        ASSERT_TRUE(read) << read.error.toStdString();
        EXPECT_EQ(read.record->partsOfTeam, count);
        // The odd count must not cost the user the rest of the record, for which the email stands
        // here.
        EXPECT_EQ(read.record->email, QString::fromStdString(user["email"].get<std::string>()));
        const Json written = *read.record->toJson();
        // An unknown count leaves the key out; it is written neither as null nor as 0.
        EXPECT_EQ(written.contains("partsOfTeam"), count.has_value());
        if (count)
            EXPECT_EQ(written["partsOfTeam"], *count);
    }
}

TEST(UserRecordWriting, keepsOnlyTheThumbnailOfThePictureSizes)
{
    const auto read = VelmoraUser::fromJson(accountFixture(QStringLiteral("user_full.json")));
    ASSERT_TRUE(read);
    const Json written = *read.record->toJson();
    // The formats object written back has one entry, the thumbnail; other sizes in the server's
    // answer are not kept.
    EXPECT_EQ(written["profileimage"]["formats"].size(), 1u);
    // The chained access has no checks of its own and relies on the full fixture having a picture
    // with formats and a thumbnail.
    EXPECT_EQ(read.record->profileimage->formats->thumbnail->width, 156);
    EXPECT_FALSE(read.record->profileimage->formats->thumbnail->path.has_value());
    EXPECT_EQ(read.record->enterprise->id, QStringLiteral("65f19000000000000000e001"));
}

TEST(UserRecordWriting, refusesAPictureSizeThatIsNotFinite)
{
    auto user = *VelmoraUser::fromJson(accountFixture(QStringLiteral("user_full.json"))).record;
    // JSON has no way to write infinity, and the JSON library would put null in its place. Writing
    // has to fail instead, or the size would be lost without notice.
    user.profileimage->size = std::numeric_limits<double>::infinity();
    QString error;
    EXPECT_FALSE(user.toJsonData(&error).has_value());
    // The error has to name the field, so that a failed write can be traced to its cause.
    EXPECT_TRUE(error.contains(QStringLiteral("size")));
}

TEST(UserRecordReading, refusesBytesThatAreNotJson)
{
    // The first three are empty, cut off and not valid UTF-8. The last two are valid JSON but no
    // object, and are refused as well.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("{\"confirmed\":"), QByteArray("\xff\xfe{}"),
                                    QByteArray("null"), QByteArray("\"user\"")})
        EXPECT_FALSE(VelmoraUser::fromJsonData(bytes)) << bytes.toStdString();
}

// Every combination of the user's optional keys, each with a different set of the nested records' optional
// keys removed: read, write and read again give the same record.
TEST(UserRecordRoundTrip, everyCombinationOfOptionalFieldsSurvives)
{
    // The position in this list is the bit in the mask: fullname is bit 0 and newemailforchange
    // bit 9. A key added here doubles the number of rounds.
    const char* const userOptionals[] = {"fullname",     "velmoraauthtype",    "password",
                                         "sendoffers",   "partsOfTeam",        "subscriptionActive",
                                         "subscription", "profileimage",       "enterprise",
                                         "newemailforchange"};
    // JSON pointers into the picture and the enterprise, one list for each round. The first list
    // is empty, so that some rounds leave the nested records whole.
    const std::vector<std::vector<const char*>> nestedOptionals = {
        {},
        {"/profileimage/alternativeText", "/profileimage/caption"},
        {"/profileimage/formats"},
        {"/profileimage/formats/thumbnail"},
        {"/profileimage/formats/thumbnail/path"},
        {"/enterprise/companyLogo"},
        {"/enterprise/type", "/enterprise/_id", "/enterprise/companyName", "/enterprise/ownerName"},
        {"/enterprise/companyAddress", "/enterprise/zipcode", "/enterprise/city", "/enterprise/country"},
        {"/enterprise/createdAt", "/enterprise/updatedAt", "/enterprise/__v", "/enterprise/owner", "/enterprise/id"},
        {"/enterprise/companyLogo/formats/thumbnail", "/enterprise/companyLogo/caption"},
    };
    const Json full = accountFixture(QStringLiteral("user_full.json"));
    constexpr int userCount = int(std::size(userOptionals));
    // Ten keys give 1024 masks, and the remainder by ten picks the nested list. Mask 13, binary
    // 1101, removes fullname, password and sendoffers, and its remainder 3 removes the thumbnail.
    for (unsigned mask = 0; mask < (1u << userCount); ++mask) {
        Json value = full;
        for (const auto& pointer : nestedOptionals[mask % nestedOptionals.size()]) {
            const Json::json_pointer at(pointer);
            // A pointer may name something the fixture does not have. Without this check the
            // lookup of a missing parent would create it as null, and erasing a key from null
            // throws.
            if (value.contains(at))
                value[at.parent_pointer()].erase(at.back());
        }
        for (int bit = 0; bit < userCount; ++bit) {
            if (mask & (1u << bit))
                value.erase(userOptionals[bit]);
        }
        const auto first = VelmoraUser::fromJson(value);
        ASSERT_TRUE(first) << mask << ": " << first.error.toStdString();
        // This goes through bytes, not just the JSON value, so that writing and parsing the text
        // are covered too.
        const auto bytes = first.record->toJsonData();
        ASSERT_TRUE(bytes);
        const auto second = VelmoraUser::fromJsonData(*bytes);
        ASSERT_TRUE(second) << mask << ": " << second.error.toStdString();
        // The width of 10 matches the number of user keys; with a longer key list the printed mask
        // would lose its upper bits.
        ASSERT_EQ(*second.record, *first.record) << "mask " << std::bitset<10>(mask);
    }
}

// One sign-in answer. hasToken has a meaning only where reads is true, because the test stops
// early for a refused answer.
struct ReplyCase {
    const char* name;
    const char* body;  // "$USER" stands for the full user fixture
    bool reads;
    bool hasToken;
};

void PrintTo(const ReplyCase& c, std::ostream* out) { *out << c.name; }

class SignInAnswerReading : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(SignInAnswerReading, readsTheTokenOnlyWhenItIsText)
{
    const ReplyCase& c = GetParam();
    std::string body = c.body;
    // The placeholder keeps the rows short. Its first occurrence, five characters long, is
    // replaced by the fixture's JSON; a body without it is used as it stands.
    const auto at = body.find("$USER");
    if (at != std::string::npos)
        body.replace(at, 5, accountFixture(QStringLiteral("user_full.json")).dump());
    const auto read = UserJsonResponseObject::fromJsonData(QByteArray::fromStdString(body));
    ASSERT_EQ(bool(read), c.reads) << read.error.toStdString();
    // A refused answer was the expected result here, and it has no record for the checks below to
    // look at.
    if (!read)
        return;
    EXPECT_EQ(read.record->jwt.has_value(), c.hasToken);
    // A missing token is left out when writing, so a null in the answer does not come back as a
    // null.
    EXPECT_EQ(read.record->toJson()->contains("jwt"), c.hasToken);
}

// The token may be absent or null, but one of the wrong type refuses the whole answer. The user is
// required and read as strictly as on its own, so a good token does not save an answer whose user
// is incomplete.
const ReplyCase replyCases[] = {
    {"tokenAndUser", R"({"jwt":"jwt-ada-0001","user":$USER})", true, true},
    {"userAlone", R"({"user":$USER})", true, false},
    {"nullToken", R"({"jwt":null,"user":$USER})", true, false},
    {"tokenAsNumber", R"({"jwt":5,"user":$USER})", false, false},
    {"noUser", R"({"jwt":"jwt-ada-0001"})", false, false},
    {"userWithoutRole", R"({"jwt":"t","user":{"confirmed":true}})", false, false},
    {"errorBody", R"({"statusCode":400,"error":"Bad Request","message":"Invalid."})", false, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, SignInAnswerReading, ::testing::ValuesIn(replyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// One error body and whether it reads. The values are checked in a separate test below, so a row
// needs no expected record.
struct ErrorCase {
    const char* name;
    const char* body;
    bool reads;
};

void PrintTo(const ErrorCase& c, std::ostream* out) { *out << c.name; }

class ErrorAnswerReading : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ErrorAnswerReading, needsAllThreeKeysInTheirOneForm)
{
    const ErrorCase& c = GetParam();
    // The test compares the outcome alone; the error text is printed to explain a mismatch and is
    // not itself checked.
    const auto read = ErrorJSON::fromJsonData(QByteArray(c.body));
    EXPECT_EQ(bool(read), c.reads) << read.error.toStdString();
}

// The status has to be a number with a whole value: 401.0 passes, while 400.5 and the text "400"
// do not. The message has to be plain text, so a body with a list of messages is refused, even
// though its other keys are in order.
const ErrorCase errorCases[] = {
    {"textMessage", R"({"statusCode":401,"error":"Unauthorized","message":"Invalid token."})", true},
    {"statusWithPoint", R"({"statusCode":401.0,"error":"Unauthorized","message":"Invalid token."})", true},
    {"statusAsText", R"({"statusCode":"400","error":"Bad Request","message":"x"})", false},
    {"fractionalStatus", R"({"statusCode":400.5,"error":"Bad Request","message":"x"})", false},
    {"messageList",
     R"({"statusCode":400,"error":"Bad Request","message":[{"messages":[{"id":"a","message":"b"}]}],"data":[]})",
     false},
    {"noError", R"({"statusCode":401,"message":"Invalid token."})", false},
    {"list", R"([{"statusCode":401,"error":"Unauthorized","message":"x"}])", false},
};

INSTANTIATE_TEST_SUITE_P(Cases, ErrorAnswerReading, ::testing::ValuesIn(errorCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ErrorAnswerReading, keepsTheValuesOfTheBody)
{
    // The extra key "x" must not get in the way: keys the record does not know are ignored here,
    // unlike missing ones.
    const auto read =
        ErrorJSON::fromJsonData(R"({"statusCode":401,"error":"Unauthorized","message":"User Not Found","x":1})");
    ASSERT_TRUE(read);
    // The fields are initialised in the order status, message, error, which differs from the body,
    // so swapping the two texts would fail here. The outer parentheses keep the macro from
    // splitting its argument at the commas inside the braces.
    EXPECT_EQ(*read.record, (ErrorJSON{401, QStringLiteral("User Not Found"), QStringLiteral("Unauthorized")}));
}

}  // namespace
}  // namespace velmora
