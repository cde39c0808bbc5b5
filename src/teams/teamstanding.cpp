/*
 * Turns a team's figures into the week goal, star count and rank texts on show. Absent figures are
 * allowed throughout: they become the unknown text, or no stars.
 */
#include "teams/teamstanding.h"

#include "foundation/countednoun.h"
#include "server/serverfigures.h"
#include "teams/teamformrules.h"

#include <algorithm>

namespace velmora {

WeekGoal weekGoal(const std::optional<qint64>& points, const QString& target)
{
    // The division below counts on weekGoalFromTarget never yielding 0.
    const auto goal = weekGoalFromTarget(target);
    WeekGoal result;
    result.title = QStringLiteral("Alliance week goal at ") + figures::unknownText();
    if (points && goal) {
        // Multiplying first keeps the whole-number division useful: 333 of 1000 gives 33, where
        // dividing first would give 0. 1500 of 1000 reads 150% in the title, while the fill stops
        // at 1.0.
        result.percent = *points * 100 / *goal;
        result.fillFraction = std::clamp(double(result.percent) / 100.0, 0.0, 1.0);
        result.title = QStringLiteral("Alliance week goal at ") + QString::number(result.percent) + QStringLiteral("%");
    }
    // Each figure stands alone here, so a known one still shows when the other is unknown and the
    // title has no percentage.
    result.points = figures::wholeText(points) + QStringLiteral(" of ") + figures::wholeText(goal) + QLatin1Char(' ') +
                    nounFor(goal, QStringLiteral("point"), QStringLiteral("points"));
    return result;
}

int starsForTopPercent(const std::optional<qint64>& top)
{
    // Unknown becomes 0, which lies in no band and so gives no stars, like values above 50.
    const qint64 topPercent = top.value_or(0);
    if (topPercent == 1)
        return 7;
    if (topPercent >= 2 && topPercent <= 5)
        return 6;
    if (topPercent >= 6 && topPercent <= 10)
        return 5;
    if (topPercent >= 11 && topPercent <= 20)
        return 4;
    if (topPercent >= 21 && topPercent <= 30)
        return 3;
    if (topPercent >= 31 && topPercent <= 40)
        return 2;
    if (topPercent >= 41 && topPercent <= 50)
        return 1;
    return 0;
}

RankTexts rankTexts(const TeamStanding& standing)
{
    if (!standing.topPercent)
        return {figures::unknownText(), figures::unknownText()};
    // The same range of 1 to 50 earns stars in starsForTopPercent; change both together, or a
    // ranked team could show none.
    if (*standing.topPercent < 1 || *standing.topPercent > 50)
        return {QStringLiteral("Not Ranked"), QStringLiteral("Not Ranked")};
    RankTexts texts{QStringLiteral("Top ") + QString::number(*standing.topPercent) + QStringLiteral("%"), std::nullopt};
    // With 9 public teams the position is left out and only the percentage remains; with 10, or an
    // unknown total, it is given.
    if (!standing.totalPublicTeams || *standing.totalPublicTeams >= 10)
        texts.position = QStringLiteral("Number ") + figures::wholeText(standing.rank) + QStringLiteral(" of ") +
                         figures::wholeText(standing.totalPublicTeams);
    return texts;
}

}  // namespace velmora
