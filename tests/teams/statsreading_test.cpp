// How a statistics answer, a week goal, a standing and a picture address read on the teams screen.
#include "teams/memberthumbnails.h"
#include "teams/teamstanding.h"
#include "server/serverfigures.h"
#include "teams/teamstatsreading.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace velmora {
namespace {

// Turns JSON literals into the map that readTeamStats takes and compares the texts, numbers and
// gaps it returns with tables of expected values. The same table style covers weekGoal,
// starsForTopPercent with rankTexts, and MemberThumbnails. Figures that cannot be used come out as
// a dash or an empty optional. A literal that does not parse gives an empty map, which reads just
// like {}, so a typing slip in a case shows up as zeros and gaps, not as a parse error. Rows are
// independent except in the thumbnail table, where one object remembers across them.
QVariantMap answer(const char* json) { return QJsonDocument::fromJson(json).toVariant().toMap(); }

TEST(TeamStatsReading, PanelTexts)
{
    struct Case {
        const char* json;
        QString productivity, points, activeTime;
    };
    // Average productivity is rounded with halves going up: 45.5 gives 46%, 45.4 gives 45%, and
    // 44.5 gives 45% where rounding to even would give 44%. Active time counts minutes: 125 is 2 *
    // 60 + 5, so "2H 5m", while full hours drop the minutes but keep the space, as in "2H ". A
    // null counts as left out. The last two rows fix the limits: 100, 1000000000000 and 52596000
    // (876600 hours) still read, but 100.5, 1e13 and 6e7 do not.
    const Case cases[] = {
        {R"({"avgProductivity": 45.5, "totalPoints": 1234, "activeTime": 125})", "46%", "1234", "2H 5m"},
        // A figure left out reads as 0; one that is no figure of its kind (a fraction of points, a word, an
        // object, true) as unknown; one written as text as its number.
        {R"({"avgProductivity": 45.4, "totalPoints": 3.5, "activeTime": 120})", "45%", "—", "2H "},
        {R"({"avgProductivity": 44.5, "activeTime": 300})", "45%", "0", "5H "},
        {R"({"avgProductivity": 0.5, "totalPoints": "12"})", "1%", "12", "0m"},
        {R"({"avgProductivity": "45", "activeTime": "60"})", "45%", "0", "1H "},
        {R"({"avgProductivity": "NaN", "totalPoints": {"a": 1}, "activeTime": true})", "—", "—", "—"},
        {R"({"avgProductivity": null, "totalPoints": null})", "0%", "0", "0m"},
        // Figures out of what they can mean are unknown, never a long string or a wrapped-around time.
        {R"({"avgProductivity": 1e308, "totalPoints": 1e308, "activeTime": 1e308})", "—", "—", "—"},
        {R"({"avgProductivity": -3, "totalPoints": -3, "activeTime": -3})", "—", "—", "—"},
        {R"({"avgProductivity": 100.5, "totalPoints": 1e13, "activeTime": 6e7})", "—", "—", "—"},
        {R"({"avgProductivity": 100, "totalPoints": 1000000000000, "activeTime": 52596000})", "100%", "1000000000000",
         "876600H "},
    };
    for (const Case& c : cases) {
        const TeamStatsReading reading = readTeamStats(answer(c.json));
        EXPECT_EQ(reading.averageProductivity, c.productivity) << c.json;
        // totalPoints is an optional number, unlike the two finished texts beside it, so wholeText
        // must turn it into digits or the dash before it can be compared.
        EXPECT_EQ(figures::wholeText(reading.totalPoints), c.points) << c.json;
        EXPECT_EQ(reading.activeTime, c.activeTime) << c.json;
    }
}

TEST(TeamStatsReading, NeedleRequestsMembersAndTeam)
{
    struct Case {
        const char* json;
        // Empty means there is no usable live figure. That differs from -135, which is the needle
        // for a real 0.
        std::optional<double> needle;
        std::optional<QString> pending;
    };
    // The needle runs from -135 at 0 to 135 at 100, yet 50 gives 1, so an even spread between the
    // two ends, which would give 0, fails here. A live figure left out leaves no needle, while an
    // average left out reads as 0%. For requests, 0, a fraction and a word all give no text, and
    // only 1 takes the singular.
    const Case cases[] = {
        {R"({"liveMemberAvgProductivity": 0})", -135, std::nullopt},
        {R"({"liveMemberAvgProductivity": 50, "pendingRequests": 0})", 1, std::nullopt},
        {R"({"liveMemberAvgProductivity": 100, "pendingRequests": 1})", 135, "1 New request"},
        {R"({"liveMemberAvgProductivity": 130, "pendingRequests": 1.5})", std::nullopt, std::nullopt},
        {R"({"liveMemberAvgProductivity": -4})", std::nullopt, std::nullopt},
        {R"({"liveMemberAvgProductivity": "100", "pendingRequests": "2"})", 135, "2 New requests"},
        {R"({"liveMemberAvgProductivity": "high", "pendingRequests": "many"})", std::nullopt, std::nullopt},
        {R"({})", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const TeamStatsReading reading = readTeamStats(answer(c.json));
        // The optionals are compared exactly, without tolerance, so the needle must come out as
        // precisely -135, 1 or 135.
        EXPECT_EQ(reading.needle, c.needle) << c.json;
        EXPECT_EQ(reading.pendingRequests, c.pending) << c.json;
    }

    const TeamStatsReading full = readTeamStats(answer(R"({"teamID": "alpha", "activeMembers": 3,
        "totalMembers": 60, "members": [{"name": "x"}],
        "yesterdayTopPerformer": {"user": {"fullname": "Ben <b>Example</b>", "profileimage": null},
                                  "productivity": 87.6},
        "teamPerformance": {"teamPerformance": 5, "teamRank": 3, "totalPublicTeams": 12}})"));
    EXPECT_EQ(full.teamId, "alpha");
    EXPECT_EQ(full.activeMembers, "3 of 60 active now");
    ASSERT_TRUE(full.members);
    EXPECT_EQ(full.members->size(), 1);
    ASSERT_TRUE(full.topPerformer);
    // The performer's productivity is cut off, not rounded like the average: 87.6 gives 87%. The
    // name keeps its markup characters unchanged in this text.
    EXPECT_EQ(full.topPerformer->text(), "Ben <b>Example</b> with 87%");
    EXPECT_EQ(full.topPerformer->pictureUrl, std::nullopt);
    ASSERT_TRUE(full.standing);
    EXPECT_EQ(full.standing->rank, 3);

    // Each part here has the wrong shape: a number as the team's id, an object in place of the
    // member list, a bare text in place of the performer, and a standing without its rank and
    // total.
    const TeamStatsReading broken = readTeamStats(answer(R"({"teamID": 7, "members": {"a": 1},
        "yesterdayTopPerformer": "Ben", "teamPerformance": {"teamPerformance": 5}})"));
    const TeamStatsReading outOfRange = readTeamStats(answer(R"({"activeMembers": -3, "totalMembers": 1e308,
        "pendingRequests": 1e308, "yesterdayTopPerformer": {"user": {"fullname": "Ben"}, "productivity": 1e308},
        "teamPerformance": {"teamPerformance": 5, "teamRank": -1, "totalPublicTeams": 12}})"));
    // A negative count and one far too large both become a dash, each in its own place, so the
    // sentence around them survives.
    EXPECT_EQ(outOfRange.activeMembers, "— of — active now");
    EXPECT_EQ(outOfRange.pendingRequests, std::nullopt);
    ASSERT_TRUE(outOfRange.topPerformer);
    // The percent sign goes together with the number, so an unknown productivity leaves the dash
    // alone.
    EXPECT_EQ(outOfRange.topPerformer->text(), "Ben with —");
    // A standing figure that is no figure is unknown in its place; the others still show.
    ASSERT_TRUE(outOfRange.standing);
    EXPECT_EQ(outOfRange.standing->topPercent, 5);
    EXPECT_EQ(outOfRange.standing->rank, std::nullopt);
    EXPECT_EQ(outOfRange.standing->totalPublicTeams, 12);

    EXPECT_EQ(broken.teamId, std::nullopt);
    EXPECT_EQ(broken.members, std::nullopt);
    EXPECT_FALSE(broken.topPerformer);
    // A standing whose rank and total keys are absent is dropped whole. In outOfRange the keys are
    // there and only the rank is unusable, so that standing stays.
    EXPECT_FALSE(broken.standing);
}

TEST(WeekGoal, PercentTruncatedAndIconFilledAtMostFully)
{
    struct Case {
        std::optional<qint64> points;
        const char* target;
        qint64 percent;
        double fill;
        QString title, line;
    };
    // The percent is cut off: 1234 * 100 / 5000 is 24.68, so 24, and the fill is 0.24, not 0.2468.
    // Points past the goal raise the percent to 120, but the fill stops at 1.0. An unknown goal or
    // unknown points also give percent 0 and fill 0, so only the title's dash tells them from a
    // real 0%. The last two targets fit into 64 bits and are still refused for their size.
    const Case cases[] = {
        {1234, "5000", 24, 0.24, "Alliance week goal at 24%", "1234 of 5000 points"},
        {6000, "5000", 120, 1.0, "Alliance week goal at 120%", "6000 of 5000 points"},
        {0, "5000", 0, 0.0, "Alliance week goal at 0%", "0 of 5000 points"},
        {std::nullopt, "5000", 0, 0, "Alliance week goal at —", "— of 5000 points"},
        // A goal that is no positive whole number of points is unknown in its place.
        {1234, "0", 0, 0, "Alliance week goal at —", "1234 of — points"},
        {1234, "-5", 0, 0, "Alliance week goal at —", "1234 of — points"},
        {1234, "50.5", 0, 0, "Alliance week goal at —", "1234 of — points"},
        {1234, "", 0, 0, "Alliance week goal at —", "1234 of — points"},
        {1234, "9223372036854775807", 0, 0, "Alliance week goal at —", "1234 of — points"},
        {1234, "100000000000000000", 0, 0, "Alliance week goal at —", "1234 of — points"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const WeekGoal goal = weekGoal(c.points, c.target);
        EXPECT_EQ(goal.percent, c.percent);
        // The fill is a fraction such as 0.24 that binary cannot hold exactly, so the comparison
        // allows the last few bits to differ.
        EXPECT_DOUBLE_EQ(goal.fillFraction, c.fill);
        EXPECT_EQ(goal.title, c.title);
        EXPECT_EQ(goal.points, c.line);
    }
}

TEST(TeamStanding, StarsRankAndPosition)
{
    struct Case {
        std::optional<qint64> top;
        std::optional<qint64> place;
        std::optional<qint64> publicTeams;
        int stars;
        QString rank;
        // Empty means there is no position text at all, which differs from the dash of an unknown
        // figure.
        std::optional<QString> position;
    };
    // Stars fall as the percentage grows: 1 gives 7, 5 gives 6, 10 gives 5, 20 gives 4 and 50
    // gives 1. Both 0 and 51 lie outside the ranking, and then even a known place of 3 is not
    // shown. The position needs at least 10 public teams: with 9 there is none, with 10 it reads
    // "Number 3 of 10". An unknown percentage turns both texts into dashes.
    const Case cases[] = {
        {1, 3, 12, 7, "Top 1%", "Number 3 of 12"},  {5, 3, 12, 6, "Top 5%", "Number 3 of 12"},
        {10, 3, 12, 5, "Top 10%", "Number 3 of 12"}, {50, 3, 12, 1, "Top 50%", "Number 3 of 12"},
        {51, 3, 12, 0, "Not Ranked", "Not Ranked"}, {0, 3, 12, 0, "Not Ranked", "Not Ranked"},
        {5, 3, 9, 6, "Top 5%", std::nullopt},       {20, 3, 10, 4, "Top 20%", "Number 3 of 10"},
        // Unknown figures show as unknown in their places.
        {std::nullopt, 3, 12, 0, "—", "—"},         {5, std::nullopt, 12, 6, "Top 5%", "Number — of 12"},
        {5, 3, std::nullopt, 6, "Top 5%", "Number 3 of —"},
    };
    for (const Case& c : cases) {
        // An unknown percentage is printed as -1 in a failure message; no row uses -1 as a real
        // figure.
        EXPECT_EQ(starsForTopPercent(c.top), c.stars) << c.top.value_or(-1);
        const RankTexts texts = rankTexts({c.top, c.place, c.publicTeams});
        EXPECT_EQ(texts.rank, c.rank) << c.top.value_or(-1);
        EXPECT_EQ(texts.position, c.position) << c.top.value_or(-1) << " of " << c.publicTeams.value_or(-1);
    }
}

TEST(MemberThumbnails, ThumbnailNextToThePictureRememberedPerMember)
{
    struct Case {
        const char* member;
        const char* picture;
        const char* thumbnail;
    };
    // The prefix goes before the last path segment, and escapes such as %20 and a query such as
    // ?v=2 stay as they are. The second m1 row brings a new picture but still expects the first
    // thumbnail. An empty address gives an empty result that is not remembered, so m4 gets its
    // thumbnail once a picture arrives.
    const Case cases[] = {
        {"m1", "https://cdn.example/uploads/avatar_1.png", "https://cdn.example/uploads/thumbnail_avatar_1.png"},
        {"m2", "https://cdn.example/uploads/my%20face.png", "https://cdn.example/uploads/thumbnail_my%20face.png"},
        {"m3", "https://cdn.example/u/a.png?v=2", "https://cdn.example/u/thumbnail_a.png?v=2"},
        {"m4", "", ""},
        {"m1", "https://cdn.example/uploads/other.png", "https://cdn.example/uploads/thumbnail_avatar_1.png"},
        {"m4", "https://cdn.example/x/b.png", "https://cdn.example/x/thumbnail_b.png"},
    };
    // One object serves all rows, so their order matters: the repeated m1 and m4 rows depend on
    // what the earlier ones left behind.
    MemberThumbnails thumbnails;
    for (const Case& c : cases)
        EXPECT_EQ(thumbnails.thumbnailUrl(c.member, c.picture), c.thumbnail) << c.member << " " << c.picture;
}

}  // namespace
}  // namespace velmora
