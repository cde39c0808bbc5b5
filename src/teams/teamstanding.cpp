#include "teams/teamstanding.h"

#include "server/serverfigures.h"

#include <algorithm>

namespace velmora {

std::optional<WeekGoal> weekGoal(const std::optional<qint64>& points, const QString& target)
{
    bool ok = false;
    const qint64 goal = target.trimmed().toLongLong(&ok);
    if (!ok || goal <= 0 || !figures::checked(figures::Kind::points, double(goal)))
        return std::nullopt;
    WeekGoal result;
    result.title = QStringLiteral("Alliance week goal at ") + figures::unknownText();
    if (points) {
        result.percent = *points * 100 / goal;
        result.fillFraction = std::clamp(double(result.percent) / 100.0, 0.0, 1.0);
        result.title = QStringLiteral("Alliance week goal at ") + QString::number(result.percent) + QStringLiteral("%");
    }
    result.points = figures::wholeText(points) + QStringLiteral(" of ") + QString::number(goal) + QStringLiteral(" points");
    return result;
}

int starsForTopPercent(qint64 topPercent)
{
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
    if (standing.topPercent < 1 || standing.topPercent > 50)
        return {QStringLiteral("Not Ranked"), QStringLiteral("Not Ranked")};
    RankTexts texts{QStringLiteral("Top ") + QString::number(standing.topPercent) + QStringLiteral("%"), std::nullopt};
    if (standing.totalPublicTeams >= 10)
        texts.position = QStringLiteral("Number ") + QString::number(standing.rank) + QStringLiteral(" of ") +
                         QString::number(standing.totalPublicTeams);
    return texts;
}

}  // namespace velmora
