#pragma once
// A private team's week goal and a public team's rank, position and stars.
#include "teams/teamstatsreading.h"

#include <QString>

#include <optional>

namespace velmora {

struct WeekGoal {
    qint64 percent = 0;       // truncated: 1234 of 5000 -> 24; 0 when either figure is unknown
    double fillFraction = 0;  // of the goal icon, at most 1
    QString title;            // "Alliance week goal at 24%", "Alliance week goal at —" when either is unknown
    QString points;           // "1234 of 5000 points", "— of 5000 points", "1234 of — points"
};

// The target is the team's goal as text; one that is not a positive whole number of points is unknown.
WeekGoal weekGoal(const std::optional<qint64>& points, const QString& target);

// Top 1 % -> 7 stars ... top 41-50 % -> 1; anything else, unknown included, 0.
int starsForTopPercent(const std::optional<qint64>& topPercent);

struct RankTexts {
    QString rank;                     // "Top 5%", "Not Ranked", "—" for an unknown top percent
    std::optional<QString> position;  // "Number 3 of 12", "Number — of 12", "Not Ranked"; absent: keep what is shown
};

RankTexts rankTexts(const TeamStanding& standing);

}  // namespace velmora
