#include "server/serverfigures.h"

#include "foundation/velmorautils.h"

#include <cmath>

namespace velmora::figures {

namespace {

constexpr double kMinutesInALifetime = 100 * 365.25 * 24 * 60;

double largest(Kind kind)
{
    switch (kind) {
    case Kind::percent: return 100;
    case Kind::count: return 1e9;
    case Kind::points: return 1e12;
    case Kind::minutes: return kMinutesInALifetime;
    case Kind::seconds: return kMinutesInALifetime * 60;
    }
    return 0;
}

}  // namespace

std::optional<double> jsonNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return value.toDouble();
    default:
        return std::nullopt;
    }
}

QString unknownText() { return QStringLiteral("—"); }

std::optional<double> checked(Kind kind, double value)
{
    // NaN fails both comparisons.
    if (!(value >= 0 && value <= largest(kind)))
        return std::nullopt;
    return value;
}

std::optional<double> checked(Kind kind, const QVariant& value)
{
    const auto number = jsonNumber(value);
    return number ? checked(kind, *number) : std::nullopt;
}

std::optional<qint64> checkedWhole(Kind kind, double value)
{
    const auto figure = checked(kind, value);
    return figure ? std::optional<qint64>(qint64(std::trunc(*figure))) : std::nullopt;
}

std::optional<qint64> checkedWhole(Kind kind, const QVariant& value)
{
    const auto number = jsonNumber(value);
    return number ? checkedWhole(kind, *number) : std::nullopt;
}

std::optional<qint64> checkedDecimal(Kind kind, const QString& text)
{
    bool ok = false;
    const qint64 whole = text.trimmed().toLongLong(&ok);
    return ok ? checkedWhole(kind, double(whole)) : std::nullopt;
}

QString wholeText(const std::optional<qint64>& figure)
{
    return figure ? QString::number(*figure) : unknownText();
}

QString minutesText(const std::optional<qint64>& minutes)
{
    return minutes ? VelmoraUtils::formatMinutes(*minutes) : unknownText();
}

}  // namespace velmora::figures
