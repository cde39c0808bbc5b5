// How a statistics answer, a week goal, a standing and a picture address read on the teams screen.
#include "teams/memberthumbnails.h"
#include "teams/teamstanding.h"
#include "server/serverfigures.h"
#include "teams/teamstatsreading.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace velmora {
namespace {

QVariantMap answer(const char* json) { return QJsonDocument::fromJson(json).toVariant().toMap(); }

TEST(TeamStatsReading, PanelTexts)
{
    struct Case {
        const char* json;
        QString productivity, points, activeTime;
    };
    const Case cases[] = {
        {R"({"avgProductivity": 45.5, "totalPoints": 1234, "activeTime": 125})", "46%", "1234", "2H 5m"},
        {R"({"avgProductivity": 45.4, "totalPoints": 3.5, "activeTime": 120})", "45%", "0", "2H "},
        {R"({"avgProductivity": 44.5, "activeTime": 300})", "45%", "0", "5H "},
        {R"({"avgProductivity": 0.5, "totalPoints": "12"})", "1%", "0", "0m"},
        {R"({"avgProductivity": "45", "activeTime": "60"})", "0%", "0", "0m"},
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
        EXPECT_EQ(figures::wholeText(reading.totalPoints), c.points) << c.json;
        EXPECT_EQ(reading.activeTime, c.activeTime) << c.json;
    }
}

TEST(TeamStatsReading, NeedleRequestsMembersAndTeam)
{
    struct Case {
        const char* json;
        std::optional<double> needle;
        std::optional<QString> pending;
    };
    const Case cases[] = {
        {R"({"liveMemberAvgProductivity": 0})", -135, std::nullopt},
        {R"({"liveMemberAvgProductivity": 50, "pendingRequests": 0})", 1, std::nullopt},
        {R"({"liveMemberAvgProductivity": 100, "pendingRequests": 1})", 135, "1 New requests"},
        {R"({"liveMemberAvgProductivity": 130, "pendingRequests": 1.5})", 135, std::nullopt},
        {R"({"liveMemberAvgProductivity": -4})", -135, std::nullopt},
        {R"({"liveMemberAvgProductivity": "80", "pendingRequests": 2})", std::nullopt, "2 New requests"},
        {R"({})", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const TeamStatsReading reading = readTeamStats(answer(c.json));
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
    EXPECT_EQ(full.topPerformer->text, "Ben <b>Example</b> with 87%");
    EXPECT_EQ(full.topPerformer->pictureUrl, std::nullopt);
    ASSERT_TRUE(full.standing);
    EXPECT_EQ(full.standing->rank, 3);

    const TeamStatsReading broken = readTeamStats(answer(R"({"teamID": 7, "members": {"a": 1},
        "yesterdayTopPerformer": "Ben", "teamPerformance": {"teamPerformance": 5}})"));
    const TeamStatsReading outOfRange = readTeamStats(answer(R"({"activeMembers": -3, "totalMembers": 1e308,
        "pendingRequests": 1e308, "yesterdayTopPerformer": {"user": {"fullname": "Ben"}, "productivity": 1e308},
        "teamPerformance": {"teamPerformance": 5, "teamRank": -1, "totalPublicTeams": 12}})"));
    EXPECT_EQ(outOfRange.activeMembers, "— of — active now");
    EXPECT_EQ(outOfRange.pendingRequests, std::nullopt);
    ASSERT_TRUE(outOfRange.topPerformer);
    EXPECT_EQ(outOfRange.topPerformer->text, "Ben with —");
    EXPECT_FALSE(outOfRange.standing);

    EXPECT_EQ(broken.teamId, std::nullopt);
    EXPECT_EQ(broken.members, std::nullopt);
    EXPECT_FALSE(broken.topPerformer);
    EXPECT_FALSE(broken.standing);
}

TEST(WeekGoal, PercentTruncatedAndIconFilledAtMostFully)
{
    struct Case {
        qint64 points;
        const char* target;
        std::optional<qint64> percent;
        double fill;
    };
    const Case cases[] = {
        {1234, "5000", 24, 0.24}, {6000, "5000", 120, 1.0}, {0, "5000", 0, 0.0},
        {1234, "0", std::nullopt, 0}, {1234, "-5", std::nullopt, 0}, {1234, "50.5", std::nullopt, 0},
        {1234, "", std::nullopt, 0},
    };
    for (const Case& c : cases) {
        const auto goal = weekGoal(c.points, c.target);
        ASSERT_EQ(goal.has_value(), c.percent.has_value()) << c.target;
        if (!goal)
            continue;
        EXPECT_EQ(goal->percent, *c.percent);
        EXPECT_DOUBLE_EQ(goal->fillFraction, c.fill);
    }
    EXPECT_EQ(weekGoal(1234, "5000")->title, "Alliance week goal at 24%");
    EXPECT_EQ(weekGoal(1234, "5000")->points, "1234 of 5000 points");
    EXPECT_EQ(weekGoal(std::nullopt, "5000")->title, "Alliance week goal at —");
    EXPECT_EQ(weekGoal(std::nullopt, "5000")->points, "— of 5000 points");
    EXPECT_EQ(weekGoal(std::nullopt, "5000")->fillFraction, 0);
    EXPECT_FALSE(weekGoal(1234, "100000000000000000"));
}

TEST(TeamStanding, StarsRankAndPosition)
{
    struct Case {
        qint64 top;
        qint64 publicTeams;
        int stars;
        QString rank;
        std::optional<QString> position;
    };
    const Case cases[] = {
        {1, 12, 7, "Top 1%", "Number 3 of 12"},  {5, 12, 6, "Top 5%", "Number 3 of 12"},
        {10, 12, 5, "Top 10%", "Number 3 of 12"}, {50, 12, 1, "Top 50%", "Number 3 of 12"},
        {51, 12, 0, "Not Ranked", "Not Ranked"}, {0, 12, 0, "Not Ranked", "Not Ranked"},
        {5, 9, 6, "Top 5%", std::nullopt},       {20, 10, 4, "Top 20%", "Number 3 of 10"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(starsForTopPercent(c.top), c.stars) << c.top;
        const RankTexts texts = rankTexts({c.top, 3, c.publicTeams});
        EXPECT_EQ(texts.rank, c.rank) << c.top;
        EXPECT_EQ(texts.position, c.position) << c.top << " of " << c.publicTeams;
    }
}

TEST(MemberThumbnails, ThumbnailNextToThePictureRememberedPerMember)
{
    struct Case {
        const char* member;
        const char* picture;
        const char* thumbnail;
    };
    const Case cases[] = {
        {"m1", "https://cdn.example/uploads/avatar_1.png", "https://cdn.example/uploads/thumbnail_avatar_1.png"},
        {"m2", "https://cdn.example/uploads/my%20face.png", "https://cdn.example/uploads/thumbnail_my%20face.png"},
        {"m3", "https://cdn.example/u/a.png?v=2", "https://cdn.example/u/thumbnail_a.png?v=2"},
        {"m4", "", ""},
        {"m1", "https://cdn.example/uploads/other.png", "https://cdn.example/uploads/thumbnail_avatar_1.png"},
        {"m4", "https://cdn.example/x/b.png", "https://cdn.example/x/thumbnail_b.png"},
    };
    MemberThumbnails thumbnails;
    for (const Case& c : cases)
        EXPECT_EQ(thumbnails.thumbnailUrl(c.member, c.picture), c.thumbnail) << c.member << " " << c.picture;
}

}  // namespace
}  // namespace velmora
