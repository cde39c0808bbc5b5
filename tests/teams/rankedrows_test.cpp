// How a ranked member and the top members strip read: texts of a row, the pending marker only on the
// user's own row, the strip's places and its "+ N".
#include "teams/memberthumbnails.h"
#include "teams/rankedmemberrow.h"
#include "teams/topmembers.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace velmora {
namespace {

// The signed-in user's id in these tests. rankedMemberRow compares it with the row's user id to
// find the user's own row.
const QString ada = QStringLiteral("u-ada");

// Parsing real JSON gives the values the types an answer would have, such as numbers, text,
// booleans or null. Text that is not valid JSON would give an empty map and so a row of empty
// fields, not an error.
QVariantMap member(const char* json) { return QJsonDocument::fromJson(json).toVariant().toMap(); }

TEST(RankedMemberRow, ShowsTheNumbersOfARankedPage)
{
    // Active time is in minutes: 125 is 2 * 60 + 5 and reads "2H 5m", while 120 leaves no minutes
    // and reads "2H " with its trailing blank. Productivity is cut, not rounded, so 87.6 becomes
    // "87%". Points must be whole: 12.5 shows the dash. Zero is a real figure and differs from a
    // missing one.
    const struct {
        const char* json;
        QString rank, points, activeTime, productivity;
    } cases[] = {
        {R"({"rank": 12, "weekPoints": 455, "weekActiveTime": 125, "weekProductivity": 87.6})", "12.", "455", "2H 5m", "87%"},
        {R"({"rank": 1, "weekPoints": 12.5, "weekActiveTime": 120, "weekProductivity": 0})", "1.", "—", "2H ", "0%"},
        {R"({"rank": 3, "weekPoints": 0, "weekActiveTime": 0, "weekProductivity": 100})", "3.", "0", "0m", "100%"},
        // Figures written as text read as their numbers, as the GraphQL members write them.
        {R"({"rank": "2", "weekPoints": "455", "weekActiveTime": "125", "weekProductivity": "87"})", "2.", "455",
         "2H 5m", "87%"},
        // A figure left out leaves its field empty; one that is no figure of its kind shows as unknown.
        {R"({"weekActiveTime": 1e300, "weekProductivity": null})", "", "", "—", ""},
        {R"({"rank": "NaN", "weekPoints": true, "weekActiveTime": {"m": 1}, "weekProductivity": "high"})", "—", "—",
         "—", "—"},
        // Out of what they can mean: unknown, never a long string.
        {R"({"rank": -3, "weekPoints": 1e308, "weekActiveTime": -1, "weekProductivity": 1e308})", "—", "—", "—", "—"},
    };
    for (const auto& c : cases) {
        // Names the JSON in a failure, as the expectations below are shared by all cases.
        SCOPED_TRACE(c.json);
        const RankedMemberRow row = rankedMemberRow(member(c.json), ada);
        EXPECT_EQ(row.rank, c.rank);
        EXPECT_EQ(row.points, c.points);
        EXPECT_EQ(row.activeTime, c.activeTime);
        EXPECT_EQ(row.productivity, c.productivity);
    }
}

TEST(RankedMemberRow, MarksAPendingOfferOnlyOnTheUsersOwnRow)
{
    using Offer = RankedMemberRow::Offer;
    // When both flags are set, admin wins over owner. A flag counts only as a JSON boolean, so the
    // text "true" marks nothing, and a row without a user cannot be the user's own.
    const struct {
        const char* json;
        Offer offer;
    } cases[] = {
        {R"({"user": {"id": "u-ada"}, "isOwnerPendingRequest": true})", Offer::owner},
        {R"({"user": {"id": "u-ada"}, "isAdminPendingRequest": true, "isOwnerPendingRequest": true})", Offer::admin},
        {R"({"user": {"id": "u-ben"}, "isAdminPendingRequest": true, "isOwnerPendingRequest": true})", Offer::none},
        {R"({"isAdminPendingRequest": true})", Offer::none},
        {R"({"user": {"id": "u-ada"}, "isAdminPendingRequest": "true"})", Offer::none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(rankedMemberRow(member(c.json), ada).offer, c.offer);
    }
}

TEST(RankedMemberRow, ReadsNameRoleAndPictureAsPlainValues)
{
    // Markup in a name comes through unchanged, neither stripped nor escaped, so whatever shows
    // the name has to treat it as plain text.
    const RankedMemberRow row = rankedMemberRow(
        member(R"({"type": "owner", "user": {"id": "u-ben", "fullname": "<b>Ben</b>",
                   "profileimage": {"url": "https://x.test/uploads/ben.png"}}})"),
        ada);
    EXPECT_EQ(row.name, "<b>Ben</b>");
    EXPECT_EQ(row.role, RankedMemberRow::Role::owner);
    EXPECT_EQ(row.pictureUrl, "https://x.test/uploads/ben.png");
    // Values of the wrong kind fall back instead of failing: a numeric type reads as an ordinary
    // member, and a null picture gives an empty address.
    const RankedMemberRow bare = rankedMemberRow(member(R"({"type": 3, "user": {"profileimage": null}})"), ada);
    EXPECT_EQ(bare.role, RankedMemberRow::Role::member);
    EXPECT_TRUE(bare.name.isEmpty());
    EXPECT_TRUE(bare.pictureUrl.isEmpty());
}

// What the second member of an answer is.
enum class Second { member, null, invited };

TeamMembersByIdQuery::Data answerWith(int members, Second second = Second::member)
{
    // The in_place tag makes a list that is present but empty, which the pushes below need; a
    // default one would be a null list.
    RecordList<TeamWithMembers::Member> list{std::in_place};
    for (int i = 0; i < members; ++i) {
        // The null takes the place of the second member instead of being added, so the list still
        // has `members` entries.
        if (second == Second::null && i == 1) {
            list->push_back(std::nullopt);
            continue;
        }
        const QString id = QStringLiteral("u-%1").arg(i);
        std::optional<SelectedUser::Profileimage> picture;
        // The third member has no picture, which lets the test below tell a shown member without a
        // picture from a hidden place.
        if (i != 2)
            picture = SelectedUploadFile(QStringLiteral("https://x.test/uploads/%1.png").arg(id));
        std::optional<ENUM_MEMBER_TYPE> type;
        // Other members keep an unset type, so the strip has to show those whose type is not
        // given.
        if (second == Second::invited && i == 1)
            type = ENUM_MEMBER_TYPE::invited;
        list->push_back(TeamWithMembers::Member(
            QStringLiteral("m-%1").arg(i), type, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
            std::nullopt, SelectedUser(id, QStringLiteral("Member %1").arg(i), picture)));
    }
    // The answer does not carry the team's total; the tests hand that to topMembersStrip
    // separately, and the two may disagree.
    return TeamMembersByIdQuery::Data(TeamWithMembers(QStringLiteral("alpha"), list));
}

TEST(TopMembersStrip, FillsUpToFivePlacesAndCountsTheOthers)
{
    // The "+ N" is the total less the five places, not less the pictures shown: 12 gives "+ 7",
    // and 60 gives "+ 55" even though the null member leaves only 4 visible. Nothing is added when
    // the total is at most five, is missing or is no number.
    const struct {
        const char* name;
        int members;
        Second second;
        std::optional<QString> noOfMembers;
        int shown;
        std::optional<QString> more;
    } cases[] = {
        {"twelve members, five answered", 5, Second::member, QStringLiteral("12"), 5, QStringLiteral("+ 7")},
        {"exactly five", 5, Second::member, QStringLiteral("5"), 5, std::nullopt},
        {"three members", 3, Second::member, QStringLiteral("3"), 3, std::nullopt},
        {"a null member keeps its place hidden", 5, Second::null, QStringLiteral("60"), 4, QStringLiteral("+ 55")},
        {"someone invited, not joined, is no member to show", 2, Second::invited, QStringLiteral("2"), 1, std::nullopt},
        {"a count that is no number", 5, Second::member, QStringLiteral("many"), 5, std::nullopt},
        {"no count", 5, Second::member, std::nullopt, 5, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemberThumbnails thumbnails;
        const TopMembersStrip strip = topMembersStrip(answerWith(c.members, c.second), c.noOfMembers, thumbnails);
        int shown = 0;
        // A place without a value is hidden. A member without a picture still counts here, because
        // its place holds an empty string.
        for (const auto& picture : strip.pictures)
            shown += picture ? 1 : 0;
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(strip.moreMembers, c.more);
    }
    MemberThumbnails thumbnails;
    const TopMembersStrip strip = topMembersStrip(answerWith(5), QStringLiteral("5"), thumbnails);
    // The thumbnail's address is the picture's with "thumbnail_" put before the file name:
    // uploads/u-0.png becomes uploads/thumbnail_u-0.png.
    EXPECT_EQ(strip.pictures[0], QStringLiteral("https://x.test/uploads/thumbnail_u-0.png"));
    // An empty optional would not equal QString(), so this also proves that the place is shown.
    EXPECT_EQ(strip.pictures[2], QString()) << "no picture: the placeholder";
}

TEST(TopMembersStrip, AsksForFiveMembersOrderedByAWeekValue)
{
    // The order is random, so the set gathers what 200 draws give. If the three are equally
    // likely, the chance that one never comes up is about 3 * (2/3)^200, far too small to make the
    // test flaky. An unexpected fourth name would fail the comparison as well.
    QSet<QString> orders;
    for (int i = 0; i < 200; ++i)
        orders.insert(randomTopMembersOrder());
    EXPECT_EQ(orders, (QSet<QString>{"weekActiveTime", "weekPoints", "weekProductivity"}));
    const auto query = topMembersQuery(QStringLiteral("alpha"), QStringLiteral("weekPoints"));
    // The limit equals the strip's five places; the total for the "+ N" is not taken from the
    // length of this list.
    EXPECT_EQ(query.limit, 5);
    EXPECT_FALSE(query.start);
    EXPECT_EQ(query.orderByFieldName, QStringLiteral("weekPoints"));
}

}  // namespace
}  // namespace velmora
