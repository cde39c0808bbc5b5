/*
 * Turns one team list answer into the cached membership map and into each team's week goal. A team
 * that membershipsOf skips is also missing from what rememberMemberships saves, so it gets no team
 * points either.
 */
#include "teams/teamlist.h"

#include "foundation/log.h"

namespace velmora {

TeamMemberships membershipsOf(const GetTeamsQuery::Data& answer)
{
    TeamMemberships memberships;
    for (const auto& team : answer.records().value_or(std::vector<std::optional<UserTeam>>{})) {
        if (!team)
            continue;
        const auto members = team->members();
        // Only the front entry counts: when it is null the team is skipped, even if later entries
        // hold a member.
        if (!members || members->empty() || !members->front())
            continue;
        memberships[team->id()] = members->front()->id();
    }
    return memberships;
}

void rememberMemberships(UserDefaults& defaults, const GetTeamsQuery::Data& answer)
{
    TeamInfo::save(defaults, membershipsOf(answer));
}

bool isPrivateTeam(const UserTeam& team)
{
    const auto privacy = team.privacy();
    return privacy && privacy->rawValue() == QLatin1String("private");
}

std::optional<WeekGoal> weekGoalOf(const UserTeam& team, const std::optional<qint64>& points)
{
    const auto goals = team.goals();
    if (!goals) {
        // The number in the text tells the cases apart: 1 no goals field, 2 an empty list, 3 a
        // null first goal or one without a target.
        LOG_ERROR("******** 1 No week goal found for the team ********");
        return std::nullopt;
    }
    if (goals->empty()) {
        LOG_ERROR("******** 2 No week goal found for the team ********");
        return std::nullopt;
    }
    const auto& first = goals->front();
    if (!first || !first->target()) {
        LOG_ERROR("******** 3 No week goal found for the team ********");
        return std::nullopt;
    }
    return weekGoal(points, *first->target());
}

}  // namespace velmora
