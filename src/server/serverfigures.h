#pragma once
// The one reading of figures the server sends, made before any of them is shown. Each kind of figure has the
// range it can mean (a percentage 0-100; counts, points and times not negative, counts and points whole and
// within a sane bound, a time within a lifetime). A value sent for a figure is read here and nowhere else: a
// JSON number, or a number written as text (GraphQL sends its counts so), within its kind's range is known;
// anything else that was sent (a fraction where a whole number is meant, "NaN", "-3", 2^64, 1e308, true, an
// object) is unknown and shows as "—" in its own place, never as a long string of digits or a wrapped-around
// value, and never refuses the record around it. A missing key or null is a figure not sent.
#include <QString>
#include <QVariant>

#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace velmora::figures {

enum class Kind {
    percent,  // 0-100
    count,    // members, teams, ranks, stars, requests: whole, 0 to a billion
    points,   // whole, 0 to a million million
    minutes,  // 0 to 100 years of them
    seconds,  // 0 to 100 years of them
};

class Figure {
public:
    Figure() = default;  // not sent
    static Figure unknown();
    static Figure known(double value);

    // Whether the record held a value for it at all (a known or an unknown figure).
    bool sent() const { return m_state != State::notSent; }
    // The figure when known.
    std::optional<double> value() const;
    // The known figure truncated toward zero.
    std::optional<qint64> whole() const;

    bool operator==(const Figure&) const = default;

private:
    enum class State { notSent, unknown, known };
    State m_state = State::notSent;
    double m_value = 0;
};

// A JSON value of any type as a figure of its kind.
Figure read(Kind kind, const nlohmann::ordered_json& value);
// The same for a JSON value held in a QVariant (an invalid QVariant is a missing key).
Figure read(Kind kind, const QVariant& value);
// The same for a value the GraphQL records hand over as text.
Figure readText(Kind kind, const std::optional<QString>& text);

// The text shown for an unknown figure.
QString unknownText();

// A computed figure (a sum, a share) when it lies within its kind's range; nothing otherwise.
std::optional<double> checked(Kind kind, double value);

// The whole figure as decimal digits, or unknownText().
QString wholeText(const std::optional<qint64>& figure);
// Minutes as "2H 5m", or unknownText().
QString minutesText(const std::optional<qint64>& minutes);

}  // namespace velmora::figures
