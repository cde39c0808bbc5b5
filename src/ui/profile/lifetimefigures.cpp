#include "ui/profile/lifetimefigures.h"

#include "foundation/log.h"
#include "foundation/velmorautils.h"

#include <cmath>
#include <limits>

namespace velmora::profile {

namespace {

constexpr double kLargestWhole = 9.0e15;  // well inside the doubles that hold whole numbers exactly

bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: return true;
    default: return false;
    }
}

// A finite number within ±kLargestWhole; `whole` also asks for no fraction.
std::optional<double> numberAt(const QVariantMap& map, const QString& key, bool whole)
{
    const QVariant value = map.value(key);
    if (!isNumber(value))
        return std::nullopt;
    const double number = value.toDouble();
    if (!std::isfinite(number) || std::abs(number) > kLargestWhole || (whole && number != std::trunc(number)))
        return std::nullopt;
    return number;
}

LifetimeFigures figures(long long points, long long minutes, long long percent, int stars)
{
    return {QStringLiteral("Total Points: ") + QString::number(points),
            QStringLiteral("Total time active: ") + VelmoraUtils::formatMinutes(minutes),
            QStringLiteral("Average productivity: ") + QString::number(percent) + QStringLiteral("%"), stars};
}

}  // namespace

std::optional<LifetimeFigures> serverFigures(const QVariantMap& lifeTime)
{
    const auto points = numberAt(lifeTime, QStringLiteral("points"), true);
    const auto bonus = numberAt(lifeTime, QStringLiteral("bonusPoints"), true);
    const auto activeTime = numberAt(lifeTime, QStringLiteral("activeTime"), false);
    const auto productivity = numberAt(lifeTime, QStringLiteral("productivity"), false);
    if (!points || !bonus || !activeTime || !productivity || *activeTime < 0) {
        LOG_ERROR("ProfileScreen: the server's lifetime figures are incomplete or of the wrong shape, the local "
                  "figures are shown....");
        return std::nullopt;
    }
    const auto total = static_cast<long long>(*points + *bonus);
    const auto minutes = static_cast<long long>(std::trunc(*activeTime / 60.0));
    const double rounded = *productivity < 0 ? std::floor(*productivity) : std::ceil(*productivity);
    const long long stars = total / 200;
    return figures(total, minutes, static_cast<long long>(rounded),
                   int(std::clamp<long long>(stars, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
}

LifetimeFigures localFigures(const QVariantMap& local)
{
    LifetimeFigures shown = figures(local.value(QStringLiteral("lifeTimePoints")).toLongLong(),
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
