#pragma once
// What a team list answer means for the rest of the program: the user's memberships (team id -> the id of
// the first member entry, which the server fills with the user's own membership) and each team's week goal.
#include "server/teamoperations.h"
#include "teams/teaminfo.h"
#include "teams/teamstanding.h"

namespace velmora {

class UserDefaults;

// Null teams and teams without members give no pair.
TeamMemberships membershipsOf(const GetTeamsQuery::Data& answer);
// A successful answer replaces the cache, also when it holds no team (the user has left his last one).
void rememberMemberships(UserDefaults& defaults, const GetTeamsQuery::Data& answer);
// Only "private" is private; an absent or unknown privacy reads as public.
bool isPrivateTeam(const UserTeam& team);
// The first goal's target against the points; nothing (and an error line) without a goal; an unusable one is unknown.
std::optional<WeekGoal> weekGoalOf(const UserTeam& team, const std::optional<qint64>& points);

}  // namespace velmora
