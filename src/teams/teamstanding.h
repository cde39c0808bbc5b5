#pragma once
// A private team's week goal and a public team's rank, position and stars.
#include "teams/teamstatsreading.h"

#include <QString>

#include <optional>

namespace velmora {

struct WeekGoal {
    qint64 percent = 0;       // truncated: 1234 of 5000 -> 24; 0 for unknown points
    double fillFraction = 0;  // of the goal icon, at most 1
    QString title;            // "Alliance week goal at 24%", "Alliance week goal at —" for unknown points
    QString points;           // "1234 of 5000 points", "— of 5000 points"
};

// Nothing when the target is not a positive whole number of points (the caller logs which goal was missing).
std::optional<WeekGoal> weekGoal(const std::optional<qint64>& points, const QString& target);

// Top 1 % -> 7 stars ... top 41-50 % -> 1; anything else 0.
int starsForTopPercent(qint64 topPercent);

struct RankTexts {
    QString rank;                     // "Top 5%" or "Not Ranked"
    std::optional<QString> position;  // "Number 3 of 12", "Not Ranked"; absent: keep what is shown
};

RankTexts rankTexts(const TeamStanding& standing);

}  // namespace velmora
