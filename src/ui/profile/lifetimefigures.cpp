/*
 * Turns lifetime figures into the lines and the star count the profile shows. Server and local
 * figures are first brought to whole points, minutes and percent, then pass through one formatter,
 * so both sources read alike and a figure without a value shows as unknown. The functions keep no
 * state.
 */
#include "ui/profile/lifetimefigures.h"

#include "foundation/log.h"
#include "foundation/velmorautils.h"
#include "server/serverfigures.h"

#include <cmath>

namespace velmora::profile {

namespace {

using figures::Kind;

// An unknown percent shows the unknown text alone, without a "%" behind it.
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
    const auto points = figures::read(Kind::points, lifeTime.value(QStringLiteral("points")));
    const auto bonus = figures::read(Kind::points, lifeTime.value(QStringLiteral("bonusPoints")));
    const auto seconds = figures::read(Kind::seconds, lifeTime.value(QStringLiteral("activeTime")));
    const auto percent = figures::read(Kind::percent, lifeTime.value(QStringLiteral("productivity")));
    if (!points.sent() || !bonus.sent() || !seconds.sent() || !percent.sent()) {
        LOG_ERROR("ProfileScreen: the server's lifetime figures are incomplete, the local figures are shown....");
        return std::nullopt;
    }
    // Each figure that is no figure of its kind shows as unknown on its own line.
    const auto total = points.value() && bonus.value() ? figures::checked(Kind::points, *points.value() + *bonus.value())
                                                       : std::nullopt;
    const auto totalWhole = total ? std::optional<qint64>(qint64(*total)) : std::nullopt;
    // 119 seconds give 1 minute, and a productivity of 63.4 gives 64.
    const auto minutes = seconds.value() ? std::optional<qint64>(qint64(std::trunc(*seconds.value() / 60.0))) : std::nullopt;
    const auto rounded = percent.value() ? std::optional<qint64>(qint64(std::ceil(*percent.value()))) : std::nullopt;
    // 4350 points give 21 stars, 199 give none; an unknown total counts as 0 here.
    return linesOf(totalWhole, minutes, rounded, int(totalWhole.value_or(0) / 200));
}

// A missing key reads as 0, not as unknown, so callers must tell a failed reading apart
// beforehand.
LifetimeFigures localFigures(const QVariantMap& local)
{
    LifetimeFigures shown = linesOf(local.value(QStringLiteral("lifeTimePoints")).toLongLong(),
                   local.value(QStringLiteral("lifeTimeActiveTime")).toLongLong() / 60,
                   local.value(QStringLiteral("lifeTimeAvgProductivity")).toLongLong(),
                   local.value(QStringLiteral("lifeTimeStars")).toInt());
    // Makes applyFigures choose the heading for this computer's figures.
    shown.thisComputer = true;
    return shown;
}

LifetimeFigures unknownFigures()
{
    return linesOf(std::nullopt, std::nullopt, std::nullopt, 0);
}

// Whole minutes: 1250 seconds count as 20, and the last 50 seconds are dropped.
QString activeTimeText(long long seconds) { return VelmoraUtils::formatMinutes(seconds / 60); }

// An exact match, capitals included; any other name comes back unchanged.
QString displayName(const QString& applicationName)
{
    return applicationName == QLatin1String("Google Chrome") ? QStringLiteral("Chrome") : applicationName;
}

}  // namespace velmora::profile
