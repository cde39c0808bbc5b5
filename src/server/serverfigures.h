#pragma once
// The one check for figures the server sends, made before any of them is shown: each kind of figure has the
// range it can mean (a percentage 0-100; counts, points and times not negative, counts and points within a
// sane bound, a time within a lifetime). A figure outside it, or one that is not a finite number, is unknown:
// it reads as nothing here and shows as "—", never as a long string of digits or a wrapped-around value.
#include <QString>
#include <QVariant>

#include <optional>

namespace velmora::figures {

enum class Kind {
    percent,  // 0-100
    count,    // members, teams, ranks, stars, requests: 0 to a billion
    points,   // 0 to a million million
    minutes,  // 0 to 100 years of them
    seconds,  // 0 to 100 years of them
};

// A JSON number held in a QVariant; text, booleans and null are none.
std::optional<double> jsonNumber(const QVariant& value);

// The text shown for an unknown figure.
QString unknownText();

// The figure when it lies within its kind's range; nothing otherwise (NaN, infinity, 1e308, -3).
std::optional<double> checked(Kind kind, double value);
// The same for a JSON number held in a QVariant: text and booleans are no figures.
std::optional<double> checked(Kind kind, const QVariant& value);
// The same, truncated toward zero.
std::optional<qint64> checkedWhole(Kind kind, double value);
std::optional<qint64> checkedWhole(Kind kind, const QVariant& value);
// A whole figure the server sends as decimal text ("60"); other text is no figure.
std::optional<qint64> checkedDecimal(Kind kind, const QString& text);

// The whole figure as decimal digits, or unknownText().
QString wholeText(const std::optional<qint64>& figure);
// Minutes as "2H 5m", or unknownText().
QString minutesText(const std::optional<qint64>& minutes);

}  // namespace velmora::figures
