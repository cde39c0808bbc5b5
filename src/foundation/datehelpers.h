#pragma once
// Day, hour and week texts of records, uploads and graphs.
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace velmora {

// The calendar week of a date: Monday first, the locale's minimal days in the first week (ICU's Gregorian
// calendar), in the local time zone. Days at a year's turn carry the year of their week.
struct WeekOfYear {
    int weekNumber = 0;
    int year = 0;  // the year of the week, not always the calendar year
    friend bool operator==(const WeekOfYear&, const WeekOfYear&) = default;
};
WeekOfYear weekOfYear(const QDateTime& date);
// The same with an explicit ICU locale name ("en_US", "de_DE"), for tests and callers that need it.
WeekOfYear weekOfYear(const QDateTime& date, const char* localeName);

// `date` formatted with the calling thread's cached formatter for `format` (ICU pattern, e.g. "yyyy-MM-dd",
// "HH", "MMM dd"), in the local time zone and the user's locale. Digits are always ASCII, so texts stored in
// records compare and sort the same whatever the locale.
QString formatDate(const QDateTime& date, const QString& format);

// The seven day texts ("yyyy-MM-dd") of `start` and the six days after it.
QStringList datesOfWeek(const QDateTime& start);

}  // namespace velmora
