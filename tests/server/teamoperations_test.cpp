// The team queries' documents, variables and result records, and how an answer is read.
#include "server/graphqlclient.h"
#include "server/int64scalar.h"
#include "server/teamoperations.h"

#include <gtest/gtest.h>
#include <openssl/sha.h>

#include <QByteArray>
#include <QString>

using namespace velmora;

namespace {

// Gives 64 lowercase hex digits, so the expected hashes must be written in lowercase too.
std::string sha256Hex(std::string_view text)
{
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    // The length is passed explicitly because a digest may contain zero bytes, which would end a C
    // string early.
    return QByteArray(reinterpret_cast<const char*>(digest), SHA256_DIGEST_LENGTH).toHex().toStdString();
}

// The views point into the query types' own text, so nothing is copied and the hash covers the
// very characters that are sent.
struct DocumentCase {
    std::string_view operationName;
    std::string_view document;
    std::size_t length;
    std::string sha256;
};

// Any edit to a query's text fails here, even one of white space alone. The length is compared as
// well because it shows how far a text is off, which a hash cannot.
TEST(TeamDocuments, AreTheServersDocumentsByteForByte)
{
    const DocumentCase cases[] = {
        {GetTeamsQuery::operationName, GetTeamsQuery::operationDefinition, 312,
         "e226d139ca2a9293f121934b841e0aa89ec1aff13b0e2919922d4ca5d1eb2d29"},
        {TeamMembersByIdQuery::operationName, TeamMembersByIdQuery::operationDefinition, 505,
         "b3438e51eb90cf387fc537fa819b5a937c95bba3ea9dadb1faba22fde8971373"},
        {GetAllOtherTeamsToJoinQuery::operationName, GetAllOtherTeamsToJoinQuery::operationDefinition, 197,
         "858a9f66419caa2ba4a2efaf50787d4a18cc1f8a6320671e9c3b7fb917f62322"},
        {GetPendingRequestToQuery::operationName, GetPendingRequestToQuery::operationDefinition, 341,
         "fb93ea8cf641c74bafbf97f374323e512ab563e007cc53b0329f84361e91d31c"},
        {GetAlreadyRequestedTeamsQuery::operationName, GetAlreadyRequestedTeamsQuery::operationDefinition, 163,
         "ff1c415264148c11547cf2b6b9b78cc5f197ad43a66395eddc3af6096486cbd3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.operationName));
        EXPECT_EQ(c.document.size(), c.length);
        EXPECT_EQ(sha256Hex(c.document), c.sha256);
        // 6 is the length of "query " with its space. For GetTeams the first 6 + 8 = 14 characters
        // must read "query GetTeams", which ties the operation name to the document it is sent
        // with.
        EXPECT_EQ(c.document.substr(0, 6 + c.operationName.size()), "query " + std::string(c.operationName));
    }
}

// Comparing the dumped text makes the order of the variables count, which comparing parsed objects
// might not. Arguments left out appear as null and keep their place.
TEST(TeamOperations, SendEveryVariableInTheDocumentsOrderWithAbsentOnesAsNull)
{
    EXPECT_EQ(TeamMembersByIdQuery(QStringLiteral("t1")).variables().dump(),
              R"({"teamID":"t1","limit":null,"start":null,"orderByFieldName":null})");
    EXPECT_EQ(TeamMembersByIdQuery(QStringLiteral("t1"), 5, 10, QStringLiteral("weekPoints")).variables().dump(),
              R"({"teamID":"t1","limit":5,"start":10,"orderByFieldName":"weekPoints"})");
    EXPECT_EQ(GetPendingRequestToQuery(QStringLiteral("u"), QStringLiteral("t"), QStringLiteral("admin")).variables().dump(),
              R"({"userID":"u","teamID":"t","type":"admin"})");
    const GraphQLRequest request = GraphQLClient::requestFor(GetTeamsQuery(QStringLiteral("u1")));
    const QByteArray body = graphQLBody(request);
    // In a raw string the \n is a backslash and an n, the way JSON escapes the line break inside
    // the query text.
    EXPECT_TRUE(body.startsWith(R"({"query":"query GetTeams($userID: ID!) {\n  teams)"));
    EXPECT_TRUE(body.endsWith(R"(}","operationName":"GetTeams","variables":{"userID":"u1"}})"));
}

// ---- reading answers ----

std::optional<GetTeamsQuery::Data> readTeams(const char* answer, QString* error = nullptr)
{
    // An empty result means the whole answer was refused, and the reason is in `error`. Otherwise
    // the record is built from the map that the selection let through, not from the raw answer.
    auto data = readGraphQLAnswer(QByteArray(answer), GetTeamsQuery::Data::selection(), error);
    return data ? std::optional<GetTeamsQuery::Data>(GetTeamsQuery::Data(*data)) : std::nullopt;
}

// The counterpart of readTeams for the query that returns a single team. There a record without
// its id has no list to be left out of, so the outcome differs.
std::optional<TeamMembersByIdQuery::Data> readMembers(const char* answer, QString* error = nullptr)
{
    auto data = readGraphQLAnswer(QByteArray(answer), TeamMembersByIdQuery::Data::selection(), error);
    return data ? std::optional<TeamMembersByIdQuery::Data>(TeamMembersByIdQuery::Data(*data)) : std::nullopt;
}

// `reads` says whether the fetch succeeds at all, not whether each field has a value.
struct AnswerCase {
    const char* name;
    const char* answer;
    bool reads;
    QString error;  // checked when not empty
};

// Reported errors win over data: an answer with both is refused with the first message. A missing
// list or one of the wrong kind still counts as an answer, and the field is merely absent.
TEST(TeamAnswers, FailTheWholeFetchOnlyForAnErrorOrAnAnswerThatIsNoAnswer)
{
    const AnswerCase cases[] = {
        {"integer for text", R"({"data":{"teams":[{"__typename":"Team","id":7,"name":"A","noOfMembers":7}]}})", true, {}},
        {"teams not a list", R"({"data":{"teams":{"id":"1"}}})", true, {}},
        {"no teams", R"({"data":{}})", true, {}},
        {"errors without data", R"({"errors":[{"message":"Forbidden"}]})", false, QStringLiteral("Forbidden")},
        {"errors with data", R"({"errors":[{"message":"Partly"}],"data":{"teams":[]}})", false, QStringLiteral("Partly")},
        {"not JSON", "<html>Bad gateway</html>", false, QStringLiteral("The server's answer is not a GraphQL answer.")},
        {"data not an object", R"({"data":[1]})", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        const auto data = readTeams(c.answer, &error);
        EXPECT_EQ(data.has_value(), c.reads) << error.toStdString();
        // Every refusal must bring some text, including the row that does not pin the wording.
        if (!c.reads) {
            EXPECT_FALSE(error.isEmpty());
        }
        if (!c.error.isEmpty()) {
            EXPECT_EQ(error, c.error);
        }
    }
}

// A list leaves out only the records it cannot identify; the rest of the list, and every field of the kept
// records that is not of the wrong kind, still shows.
TEST(TeamAnswers, AListLeavesOutOnlyTheRecordsWithoutAUsableIdAndBlanksWrongFieldsInPlace)
{
    const char* good1 = R"({"__typename":"Team","id":"1","name":"A","bio":"first"})";
    const char* good2 = R"({"__typename":"Team","id":"2","name":"B","bio":"second"})";
    // Joins the records with commas into a full answer. They are inserted as they stand, so a row
    // can also pass an element such as 5 that is not an object.
    const auto teams = [](std::initializer_list<std::string> records) {
        std::string list;
        for (const auto& record : records)
            list += (list.empty() ? "" : ",") + record;
        return R"({"data":{"teams":[)" + list + "]}}";
    };
    // `ids` and `bios` run in parallel and list the kept records in the order of the answer. An
    // empty bio marks a field that was blanked while its record stayed.
    const struct {
        const char* name;
        std::string answer;
        std::vector<QString> ids;
        std::vector<std::optional<QString>> bios;
    } cases[] = {
        {"all good", teams({good1, good2}), {"1", "2"}, {"first", "second"}},
        {"one without id among good ones", teams({good1, R"({"__typename":"Team","name":"X"})", good2}), {"1", "2"},
         {"first", "second"}},
        {"one with a null id", teams({R"({"__typename":"Team","id":null,"name":"X"})", good2}), {"2"}, {"second"}},
        {"one with a fraction for its id", teams({good1, R"({"__typename":"Team","id":7.5,"name":"X"})"}), {"1"},
         {"first"}},
        {"one without its required name", teams({R"({"__typename":"Team","id":"3"})", good1}), {"1"}, {"first"}},
        {"an element that is no record", teams({"5", good1, R"("team")"}), {"1"}, {"first"}},
        {"wrong kinds in optional fields",
         teams({good1, R"({"__typename":"Team","id":"2","name":"B","bio":true,"noOfMembers":2.5,)"
                       R"("usersCanInvite":"yes","goals":5,"privacy":3})"}),
         {"1", "2"}, {"first", std::nullopt}},
        {"a member without id in a kept team",
         teams({R"({"__typename":"Team","id":"1","name":"A","bio":"first","members":[{"__typename":"Member"},)"
                R"({"__typename":"Member","id":"m2","type":"owner"}]})"}),
         {"1"}, {"first"}},
        {"all bad", teams({R"({"__typename":"Team"})", R"({"id":"1","name":"A"})", "[]"}), {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        const auto data = readTeams(c.answer.c_str(), &error);
        ASSERT_TRUE(data) << error.toStdString();
        // A list whose records were all dropped is present and empty, which is not the same as an
        // absent list.
        const auto records = data->records();
        ASSERT_TRUE(records);
        std::vector<QString> ids;
        std::vector<std::optional<QString>> bios;
        for (const auto& team : *records) {
            // An unusable record is removed from the list and leaves no gap. A null that the
            // server itself sent is treated differently and keeps its place.
            ASSERT_TRUE(team);
            ids.push_back(team->id());
            bios.push_back(team->bio());
            // Holds for every row: the text "yes" is not turned into a boolean but blanked, and
            // the other records do not carry the field.
            EXPECT_FALSE(team->usersCanInvite());
        }
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(bios, c.bios);
    }
    // Index 7 is the row with a member that has no id, so a row inserted before it shifts this
    // check onto another case. The same dropping applies one level down: of two members only m2
    // remains, and the team is kept.
    const auto withMembers = readTeams(cases[7].answer.c_str());
    const auto members = withMembers->records()->front()->members();
    ASSERT_TRUE(members && members->size() == 1u);
    EXPECT_EQ(members->front()->id(), QStringLiteral("m2"));
}

// The server may send an id or a count as a number where text is declared: 12 becomes "12". The
// null at index 0 stays, so the list has two entries and positions match the answer.
TEST(TeamAnswers, ReadIntegersAsTextAndKeepNullElementsInPlace)
{
    const auto data = readTeams(R"({"data":{"teams":[null,{"__typename":"Team","id":12,"name":"A","noOfMembers":7,
        "privacy":"Public","bio":"b","goals":[{"__typename":"ComponentStatsGoals","timeframe":"week","target":3000},
        {"__typename":"ComponentStatsGoals","timeframe":"Week","target":"5000"}],"extra":1}]}})");
    ASSERT_TRUE(data);
    const auto teams = data->records();
    ASSERT_TRUE(teams);
    ASSERT_EQ(teams->size(), 2u);
    EXPECT_FALSE((*teams)[0]);
    const auto& team = *(*teams)[1];
    EXPECT_EQ(team.id(), QStringLiteral("12"));
    EXPECT_EQ(team.noOfMembers(), QStringLiteral("7"));
    EXPECT_EQ(team.privacy(), ENUM_TEAM_PRIVACY::fromRawValue(QStringLiteral("Public")));
    // Enumeration texts match by exact case, so "Public" is carried as an unknown value instead of
    // being refused.
    EXPECT_TRUE(team.privacy()->isUnknown());
    // Fields outside the query's selection do not reach the record.
    EXPECT_FALSE(team.resultMap().contains("extra"));
    const auto goals = team.goals();
    ASSERT_TRUE(goals && goals->size() == 2);
    // "week" in lowercase is unknown while "Week" in the second goal is the known case. Both goals
    // are kept, and their targets read as text whether sent as a number or as a string.
    EXPECT_TRUE((*goals)[0]->timeframe()->isUnknown());
    EXPECT_EQ((*goals)[0]->timeframe()->rawValue(), QStringLiteral("week"));
    EXPECT_EQ((*goals)[0]->target(), QStringLiteral("3000"));
    EXPECT_EQ((*goals)[1]->timeframe(), ENUM_COMPONENTSTATSGOALS_TIMEFRAME(GoalTimeframeCases::week));
}

// A single record that lacks what it needs still refuses the fetch; inside a list's record, a nested record
// that lacks it is absent in its place.
TEST(TeamAnswers, ASingleRecordWithoutItsRequiredValueFailsTheFetch)
{
    // The effect of a missing required value depends on where it is. In the user or the upload
    // file it costs only that nested record, but in the team itself it fails the fetch. The first
    // three rows are read again below by index, so their order matters.
    const AnswerCase cases[] = {
        {"complete", R"({"data":{"team":{"__typename":"Team","id":"t","members":[{"__typename":"Member","id":"m",
          "weekProductivity":12,"user":{"__typename":"UsersPermissionsUser","id":"u","profileimage":
          {"__typename":"UploadFile","url":"http://x/a.png"}}}]}}})", true, {}},
        {"user without id", R"({"data":{"team":{"__typename":"Team","id":"t","members":[{"__typename":"Member",
          "id":"m","user":{"__typename":"UsersPermissionsUser","fullname":"Ada"}}]}}})", true, {}},
        {"upload file without url", R"({"data":{"team":{"__typename":"Team","id":"t","members":[{"__typename":
          "Member","id":"m","user":{"__typename":"UsersPermissionsUser","id":"u","profileimage":{"__typename":
          "UploadFile"}}}]}}})", true, {}},
        {"team without id", R"({"data":{"team":{"__typename":"Team","members":[]}}})", false,
         QStringLiteral("Missing value in the server's answer: Team.id.")},
        {"record without its type name", R"({"data":{"team":{"id":"t"}}})", false, {}},
        {"fraction for the team's id", R"({"data":{"team":{"__typename":"Team","id":1.5}}})", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_EQ(readMembers(c.answer, &error).has_value(), c.reads);
        if (!c.error.isEmpty()) {
            EXPECT_EQ(error, c.error);
        }
    }
    const auto data = readMembers(cases[0].answer);
    const auto member = *data->record()->members()->front();
    // The answer holds the whole number 12, which a field for fractional numbers has to accept.
    EXPECT_EQ(member.weekProductivity(), 12.0);
    EXPECT_EQ(member.user()->profileimage()->url(), QStringLiteral("http://x/a.png"));
    // The member keeps its own id and only its user is absent, so a caller must check for the user
    // before reading from it.
    const auto userWithoutId = readMembers(cases[1].answer);
    ASSERT_TRUE(userWithoutId);
    const auto withoutUserId = userWithoutId->record()->members()->front();
    EXPECT_EQ(withoutUserId->id(), QStringLiteral("m"));
    EXPECT_FALSE(withoutUserId->user());
    // One level deeper the same holds: the user stays and only the image is absent.
    const auto fileWithoutUrl = readMembers(cases[2].answer);
    ASSERT_TRUE(fileWithoutUrl);
    const auto withoutUrl = fileWithoutUrl->record()->members()->front()->user();
    ASSERT_TRUE(withoutUrl);
    EXPECT_EQ(withoutUrl->id(), QStringLiteral("u"));
    EXPECT_FALSE(withoutUrl->profileimage());
}

// Both answers must end in an ordinary refusal with a text. A reader that recursed through 100000
// levels could run out of stack and take the program down with it.
TEST(TeamAnswers, DeeplyNestedOrHugeAnswersFailWithAText)
{
    // The brackets are balanced, so the text is well-formed JSON and its fault is not a mere
    // syntax error.
    QByteArray deep = QByteArray(100000, '[') + QByteArray(100000, ']');
    QString error;
    EXPECT_FALSE(readGraphQLAnswer(deep, GetTeamsQuery::Data::selection(), &error));
    EXPECT_FALSE(error.isEmpty());
    // The padding sits in a field the query never asks for, so the limit applies to the size of
    // the whole answer and not to the fields that are read.
    QByteArray huge = R"({"data":{"teams":[],"pad":")" + QByteArray(9 * 1024 * 1024, 'x') + R"("}})";
    EXPECT_FALSE(readGraphQLAnswer(huge, GetTeamsQuery::Data::selection(), &error));
    // `error` still holds text from the first refusal, so a check for non-empty text would prove
    // nothing here. The exact wording does.
    EXPECT_EQ(error, QStringLiteral("The server's answer is too large."));
}

// ---- records ----

TEST(TeamRecords, MemberwiseTeamHoldsItsTypeNameAndReadsOtherFieldsAsAbsent)
{
    // The constructor takes only the two required fields. Each of the others has to read as absent
    // and must not fail for lack of a key.
    const UserTeam team(QStringLiteral("t1"), QStringLiteral("Alpha"));
    EXPECT_EQ(team.resultMap()["__typename"], "Team");
    EXPECT_EQ(team.id(), QStringLiteral("t1"));
    EXPECT_EQ(team.name(), QStringLiteral("Alpha"));
    EXPECT_FALSE(team.privacy());
    EXPECT_FALSE(team.bio());
    EXPECT_FALSE(team.noOfMembers());
    EXPECT_FALSE(team.usersCanInvite());
    EXPECT_FALSE(team.goals());
    EXPECT_FALSE(team.members());
    // A record built by hand must pass the same check as one from an answer, which is why the
    // constructor has to fill in the type name.
    EXPECT_TRUE(readSelection(team.resultMap(), UserTeam::selection(), nullptr));
    // The setters run on a copy, and what they store is read back through the ordinary getters.
    UserTeam changed = team;
    changed.setPrivacy(ENUM_TEAM_PRIVACY(TeamPrivacyCases::private_));
    changed.setBio(QStringLiteral("bio"));
    EXPECT_EQ(changed.privacy()->rawValue(), QStringLiteral("private"));
    EXPECT_EQ(changed.bio(), QStringLiteral("bio"));
    EXPECT_EQ(GetTeamsQuery::Data().resultMap()["__typename"], "Query");
}

// Unknown texts compare by their characters: "Owner" equals another "Owner" but neither "Admin"
// nor the known case owner, whose text is lowercase.
TEST(TeamEnumerations, MatchRawTextExactlyAndCarryUnknownText)
{
    using Type = ENUM_MEMBER_TYPE;
    EXPECT_EQ(Type::fromRawValue(QStringLiteral("owner")), Type(MemberTypeCases::owner));
    EXPECT_NE(Type::fromRawValue(QStringLiteral("Owner")), Type(MemberTypeCases::owner));
    EXPECT_EQ(Type::fromRawValue(QStringLiteral("Owner")), Type::fromRawValue(QStringLiteral("Owner")));
    EXPECT_NE(Type::fromRawValue(QStringLiteral("Owner")), Type::fromRawValue(QStringLiteral("Admin")));
    EXPECT_EQ(Type::fromRawValue(QStringLiteral("Owner")).rawValue(), QStringLiteral("Owner"));
    // The list has the known cases in a fixed order from Hour to Year, and callers may depend on
    // that order.
    const auto all = ENUM_COMPONENTSTATSGOALS_TIMEFRAME::allCases();
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all.front().rawValue(), QStringLiteral("Hour"));
    EXPECT_EQ(all.back().rawValue(), QStringLiteral("Year"));
    // The hash is that of the raw text. Equality also goes by the text, so equal values get equal
    // hashes, as a QHash key requires.
    EXPECT_EQ(qHash(Type(MemberTypeCases::admin)), qHash(QStringLiteral("admin")));
}

// Builds the record straight from a map without going through readGraphQLAnswer, so null elements
// and an absent type reach the code under test exactly as written.
UserTeam teamWithMembers(const char* membersJson)
{
    Json map{{"__typename", "Team"}, {"id", "t"}, {"name", "A"}};
    map["members"] = Json::parse(membersJson);
    return UserTeam(map);
}

// Only the first entry of the list counts. An owner who follows a null or a plain member gives
// false, as do an empty list, a null list, a missing type and the unknown text "Owner".
TEST(OwnerOrAdmin, IsTheUsersOwnMembershipTypeOwnerOrAdmin)
{
    const struct {
        const char* members;
        bool ownerOrAdmin;
    } cases[] = {
        {R"([{"__typename":"Member","id":"m","type":"owner"}])", true},
        {R"([{"__typename":"Member","id":"m","type":"admin"}])", true},
        {R"([{"__typename":"Member","id":"m","type":"member"}])", false},
        {R"([{"__typename":"Member","id":"m","type":"invited"}])", false},
        {R"([{"__typename":"Member","id":"m","type":"Owner"}])", false},
        {R"([{"__typename":"Member","id":"m"}])", false},
        {R"([])", false},
        {R"(null)", false},
        {R"([null,{"__typename":"Member","id":"m","type":"owner"}])", false},
        {R"([{"__typename":"Member","id":"m","type":"member"},{"__typename":"Member","id":"n","type":"owner"}])", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.members);
        EXPECT_EQ(VelmoraUtils::isUserOwnerOrAdmin(teamWithMembers(c.members)), c.ownerOrAdmin);
    }
}

// The number travels as text because JSON readers that hold numbers as doubles lose exactness
// above 2^53. A JSON number is therefore rejected as NotText even when its value would fit.
TEST(Int64Scalar, TravelsAsDecimalTextWithinTheSigned64BitRange)
{
    using R = Int64Scalar::Rejection;
    // The variant compares which alternative it holds as well as the value, so a rejection can
    // never pass for a number. The smallest value is written as -9223372036854775807 - 1 because
    // 9223372036854775808 alone does not fit a signed 64-bit literal.
    const struct {
        Json value;
        std::variant<qint64, R> expected;
    } cases[] = {
        {"9223372036854775807", qint64(9223372036854775807LL)},
        {"9223372036854775808", R::NotAnInt64},
        {"-9223372036854775808", qint64(-9223372036854775807LL - 1)},
        {"-42", qint64(-42)},
        {"+5", qint64(5)},
        {"42", qint64(42)},
        {"", R::NotAnInt64},
        {"1.5", R::NotAnInt64},
        {" 1", R::NotAnInt64},
        {"1 ", R::NotAnInt64},
        {"+-5", R::NotAnInt64},
        {"-", R::NotAnInt64},
        {"0x10", R::NotAnInt64},
        {42, R::NotText},
        {nullptr, R::NotText},
    };
    // Text must be a decimal integer from end to end: one leading sign is allowed, but surrounding
    // spaces, a second sign, a point or a hex prefix are not.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.dump());
        EXPECT_EQ(Int64Scalar::decode(c.value), c.expected);
    }
    // Encoding writes no plus sign, and the quotes in the dump show that the result is a JSON
    // string.
    EXPECT_EQ(Int64Scalar::encode(-42).dump(), R"("-42")");
    EXPECT_EQ(Int64Scalar::encode(42).dump(), R"("42")");
}

}  // namespace
