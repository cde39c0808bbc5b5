#include "ui/stats/weekdetails.h"

#include "foundation/datehelpers.h"

#include <QLocale>
#include <QTimeZone>

#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <memory>

namespace velmora {

WeekDetails WeekDetails::of(const QDateTime& date)
{
    const WeekOfYear week = weekOfYear(date);
    return {week.weekNumber, week.year};
}

std::optional<QDateTime> WeekDetails::weekStartDate() const
{
    if (weekNumber < 1 || weekNumber > 53 || year < 1)
        return std::nullopt;
    // The same calendar as the week rule of the records (the user's locale, Monday first), so the Monday
    // found lies in the week that weekOfYear() names.
    UErrorCode status = U_ZERO_ERROR;
    const QByteArray locale = QLocale().name().toLatin1();
    icu::GregorianCalendar calendar(icu::Locale(locale.constData()), status);
    if (U_FAILURE(status))
        return std::nullopt;
    calendar.setFirstDayOfWeek(UCAL_MONDAY);
    calendar.setLenient(false);
    calendar.clear();
    calendar.set(UCAL_YEAR_WOY, year);
    calendar.set(UCAL_WEEK_OF_YEAR, weekNumber);
    calendar.set(UCAL_DAY_OF_WEEK, UCAL_MONDAY);
    const int y = calendar.get(UCAL_YEAR, status);
    const int m = calendar.get(UCAL_MONTH, status);
    const int d = calendar.get(UCAL_DATE, status);
    if (U_FAILURE(status))
        return std::nullopt;
    const QDateTime monday(QDate(y, m + 1, d), QTime(0, 0));
    // A week 53 that the year does not have rolls over into the next year's week 1.
    if (WeekDetails::of(monday) != *this)
        return std::nullopt;
    return monday;
}

std::optional<WeekDetails> WeekDetails::previous() const
{
    const auto start = weekStartDate();
    if (!start)
        return std::nullopt;
    return of(start->addDays(-6));
}

std::optional<WeekDetails> WeekDetails::next() const
{
    const auto start = weekStartDate();
    if (!start)
        return std::nullopt;
    return of(start->addDays(8));
}

}  // namespace velmora
