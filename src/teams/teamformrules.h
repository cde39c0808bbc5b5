#pragma once
// The rules of the team forms, without widgets: the team name on saving, the week goal's steps and text,
// and the address an invitation goes to.
#include <QString>

#include <optional>

namespace velmora {

inline constexpr int kMaximumTeamNameLength = 40;  // UTF-16 code units
inline constexpr long long kDefaultWeekGoal = 1000;

// Why a team name cannot be saved, or nothing. The name is taken as typed: spaces only are a name.
std::optional<QString> teamNameProblem(const QString& name);

// The goal one step up or down (100 ... 3000, then by 1000).
long long steppedWeekGoal(long long goal, bool up);
// A team's goal as the server gives it (decimal text): a positive whole number of points, or unknown.
std::optional<long long> weekGoalFromTarget(const QString& target);
// "Team week goal: 0.75K"; "Team week goal: —" for an unknown goal.
QString weekGoalText(const std::optional<long long>& goal);

// The address to invite: the trimmed text when it is one whole e-mail address, else nothing.
std::optional<QString> invitationAddress(const QString& text);

}  // namespace velmora
