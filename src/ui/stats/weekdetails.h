#pragma once
// A calendar week as the records name it: Monday first, its week-of-year number and the year of the week.
#include <QDateTime>

#include <optional>

namespace velmora {

struct WeekDetails {
    int weekNumber = -1;
    int year = -1;

    // The week that holds `date`.
    static WeekDetails of(const QDateTime& date);
    // Midnight of the week's Monday in the local time zone; nothing for a week that does not exist.
    std::optional<QDateTime> weekStartDate() const;
    // The week before and the week after, across a year's turn.
    std::optional<WeekDetails> previous() const;
    std::optional<WeekDetails> next() const;

    friend bool operator==(const WeekDetails&, const WeekDetails&) = default;
};

}  // namespace velmora
