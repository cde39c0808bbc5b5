/*
 * Turns a received value into a figure that is known, unknown or not sent. The JSON and QVariant
 * readers sort the value by its type, text is parsed as JSON, and numbers from either route meet
 * the same range and wholeness test, so 60 and "60" give equal figures. The text functions show an
 * empty optional as a dash, which makes an unknown figure and one not sent look alike there.
 */
#include "server/serverfigures.h"

#include "foundation/velmorautils.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace velmora::figures {

namespace {

using Json = nlohmann::ordered_json;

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
    // Reached only by a value outside the enum; checked() then lets nothing but zero through.
    return 0;
}

bool isWhole(Kind kind) { return kind == Kind::count || kind == Kind::points; }

Figure fromNumber(Kind kind, double number)
{
    const auto figure = checked(kind, number);
    // Wholeness is judged by value, not by JSON type: 3.0 is a known count and 3.5 an unknown one,
    // while 3.5 minutes is known.
    if (!figure || (isWhole(kind) && std::trunc(*figure) != *figure))
        return Figure::unknown();
    return Figure::known(*figure);
}

// Text holding exactly one JSON number ("60", " 1200 ", "-3", "1e308"); anything else is no number.
Figure fromText(Kind kind, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    // With exceptions off, malformed text gives a discarded value, which is no number, so "" and
    // "12 teams" end as unknown.
    const Json parsed = Json::parse(bytes.cbegin(), bytes.cend(), nullptr, /*allow_exceptions=*/false);
    return parsed.is_number() ? fromNumber(kind, parsed.get<double>()) : Figure::unknown();
}

}  // namespace

Figure Figure::unknown()
{
    Figure figure;
    figure.m_state = State::unknown;
    return figure;
}

Figure Figure::known(double value)
{
    Figure figure;
    figure.m_state = State::known;
    figure.m_value = value;
    return figure;
}

std::optional<double> Figure::value() const
{
    return m_state == State::known ? std::optional<double>(m_value) : std::nullopt;
}

std::optional<qint64> Figure::whole() const
{
    // A figure that passed fromNumber() is at most 1e12, so the cast cannot overflow; 90.7 minutes
    // gives 90.
    return m_state == State::known ? std::optional<qint64>(qint64(std::trunc(m_value))) : std::nullopt;
}

Figure read(Kind kind, const Json& value)
{
    if (value.is_null() || value.is_discarded())
        return Figure();
    if (value.is_number())
        return fromNumber(kind, value.get<double>());
    if (value.is_string())
        return fromText(kind, QString::fromStdString(value.get_ref<const std::string&>()));
    return Figure::unknown();
}

Figure read(Kind kind, const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        return Figure();
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return fromNumber(kind, value.toDouble());
    case QMetaType::QString:
        return fromText(kind, value.toString());
    default:
        return Figure::unknown();
    }
}

Figure readText(Kind kind, const std::optional<QString>& text) { return text ? fromText(kind, *text) : Figure(); }

QString unknownText() { return QStringLiteral("—"); }

std::optional<double> checked(Kind kind, double value)
{
    // NaN fails both comparisons.
    if (!(value >= 0 && value <= largest(kind)))
        return std::nullopt;
    return value;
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
