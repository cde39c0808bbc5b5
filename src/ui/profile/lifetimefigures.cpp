#include "ui/profile/lifetimefigures.h"

#include "foundation/log.h"
#include "foundation/velmorautils.h"
#include "server/serverfigures.h"

#include <cmath>

namespace velmora::profile {

namespace {

using figures::Kind;

// A number; `whole` also asks for no fraction. Nothing for another type.
std::optional<double> numberAt(const QVariantMap& map, const QString& key, bool whole)
{
    const auto number = figures::jsonNumber(map.value(key));
    if (!number || (whole && std::isfinite(*number) && *number != std::trunc(*number)))
        return std::nullopt;
    return number;
}

LifetimeFigures linesOf(const std::optional<qint64>& points, const std::optional<qint64>& minutes,
                        const std::optional<qint64>& percent, int stars)
{
    return {QStringLiteral("Total Points: ") + figures::wholeText(points),
            QStringLiteral("Total time active: ") + figures::minutesText(minutes),
            QStringLiteral("Average productivity: ") +
                (percent ? QString::number(*percent) + QStringLiteral("%") : figures::unknownText()),
            stars};
}

}  // namespace

std::optional<LifetimeFigures> serverFigures(const QVariantMap& lifeTime)
{
    const auto points = numberAt(lifeTime, QStringLiteral("points"), true);
    const auto bonus = numberAt(lifeTime, QStringLiteral("bonusPoints"), true);
    const auto activeTime = numberAt(lifeTime, QStringLiteral("activeTime"), false);
    const auto productivity = numberAt(lifeTime, QStringLiteral("productivity"), false);
    if (!points || !bonus || !activeTime || !productivity) {
        LOG_ERROR("ProfileScreen: the server's lifetime figures are incomplete or of the wrong shape, the local "
                  "figures are shown....");
        return std::nullopt;
    }
    // Each figure out of its range shows as unknown on its own line.
    const auto total = figures::checked(Kind::points, *points) && figures::checked(Kind::points, *bonus)
                           ? figures::checkedWhole(Kind::points, *points + *bonus)
                           : std::nullopt;
    const auto seconds = figures::checked(Kind::seconds, *activeTime);
    const auto minutes = seconds ? std::optional<qint64>(qint64(std::trunc(*seconds / 60.0))) : std::nullopt;
    const auto percent = figures::checked(Kind::percent, *productivity);
    const auto rounded = percent ? std::optional<qint64>(qint64(std::ceil(*percent))) : std::nullopt;
    const auto stars = total ? figures::checkedWhole(Kind::count, double(*total / 200)) : std::nullopt;
    return linesOf(total, minutes, rounded, int(stars.value_or(0)));
}

LifetimeFigures localFigures(const QVariantMap& local)
{
    LifetimeFigures shown = linesOf(local.value(QStringLiteral("lifeTimePoints")).toLongLong(),
                   local.value(QStringLiteral("lifeTimeActiveTime")).toLongLong() / 60,
                   local.value(QStringLiteral("lifeTimeAvgProductivity")).toLongLong(),
                   local.value(QStringLiteral("lifeTimeStars")).toInt());
    shown.thisComputer = true;
    return shown;
}

LifetimeFigures unknownFigures()
{
    return {QStringLiteral("Total Points: ?"), QStringLiteral("Total time active: ?"),
            QStringLiteral("Average productivity: ?"), 0};
}

QString activeTimeText(long long seconds) { return VelmoraUtils::formatMinutes(seconds / 60); }

QString displayName(const QString& applicationName)
{
    return applicationName == QLatin1String("Google Chrome") ? QStringLiteral("Chrome") : applicationName;
}

}  // namespace velmora::profile
