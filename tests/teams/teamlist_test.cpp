// A team list answer decides the cached memberships, the privacy the loads use and each team's week goal.
#include "foundation/userdefaults.h"
#include "teams/teamlist.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velmora {
namespace {

// Builds team list answers and single teams from JSON and checks what is derived from them.
// rememberMemberships writes to a settings file, which TeamInfo::load then reads back, while
// isPrivateTeam and weekGoalOf work on one team without any store. Incomplete entries, such as a
// null team or a missing member list, are part of the input on purpose.
GetTeamsQuery::Data answer(const char* teams)
{
    return GetTeamsQuery::Data(Json::parse(std::string(R"({"teams": )") + teams + "}"));
}

UserTeam team(const char* json) { return UserTeam(Json::parse(json)); }

TEST(TeamList, MembershipsFollowEveryAnswerAlsoAnEmptyOne)
{
    QTemporaryDir folder;
    UserDefaults defaults(folder.filePath("Velmora.conf"));
    // The first member of each team is taken as the viewer's own membership, so alpha yields
    // m-alpha and not m-other. The null team, gamma without a member list and delta with an empty
    // one yield no pair, and beta after them is still kept.
    rememberMemberships(defaults, answer(R"([
        {"id": "alpha", "name": "Alpha", "members": [{"id": "m-alpha"}, {"id": "m-other"}]},
        null,
        {"id": "gamma", "name": "Gamma"},
        {"id": "delta", "name": "Delta", "members": []},
        {"id": "beta", "name": "Beta", "members": [{"id": "m-beta"}]}])"));
    EXPECT_EQ(TeamInfo::load(defaults), (TeamMemberships{{"alpha", "m-alpha"}, {"beta", "m-beta"}}));
    // An empty answer must clear the pairs stored just before; keeping them would leave the viewer
    // in teams that are no longer listed.
    rememberMemberships(defaults, answer("[]"));
    EXPECT_EQ(TeamInfo::load(defaults), TeamMemberships{});
}

TEST(TeamList, OnlyPrivateIsPrivate)
{
    EXPECT_TRUE(isPrivateTeam(team(R"({"id": "b", "privacy": "private"})")));
    // A missing, null or unfamiliar privacy value counts as not private.
    for (const char* json : {R"({"id": "a", "privacy": "public"})", R"({"id": "a"})", R"({"id": "a", "privacy": "secret"})",
                             R"({"id": "a", "privacy": null})"})
        EXPECT_FALSE(isPrivateTeam(team(json))) << json;
}

TEST(TeamList, TheFirstGoalCountsAndAnUnusableOneIsUnknown)
{
    struct Case {
        const char* json;
        std::optional<QString> points;
    };
    // Only the first goal is looked at. If it is null there is no goal, even though a usable one
    // follows. A first goal with an unusable target still gives a goal, with a dash in place of
    // the number.
    const Case cases[] = {
        {R"({"id": "b", "goals": [{"target": "5000"}, {"target": "10"}]})", "1234 of 5000 points"},
        {R"({"id": "b"})", std::nullopt},
        {R"({"id": "b", "goals": []})", std::nullopt},
        {R"({"id": "b", "goals": [null, {"target": "10"}]})", std::nullopt},
        {R"({"id": "b", "goals": [{"target": "0"}]})", "1234 of — points"},
        {R"({"id": "b", "goals": [{"target": "lots"}]})", "1234 of — points"},
        {R"({"id": "b", "goals": [{"target": "-5000"}]})", "1234 of — points"},
    };
    for (const Case& c : cases) {
        const auto goal = weekGoalOf(team(c.json), 1234);
        EXPECT_EQ(goal ? std::optional<QString>(goal->points) : std::nullopt, c.points) << c.json;
    }
}

}  // namespace
}  // namespace velmora
