#pragma once
// Helpers shared by records, statistics and screens.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace velmora::VelmoraUtils {

// The product folder ($XDG_DATA_HOME/Velmora), worked out and created (mode 0700) on the first call.
QString getAppDataDir();
// `date` with the cached formatter of `format`; nothing for no date.
std::optional<QString> dateToString(const std::optional<QDateTime>& date, const QString& format);
// "yyyy-MM-dd'T'HH:mm:ss.SSSZ" server timestamps re-formatted; empty when the text does not parse.
QString convertServerDate(const QString& serverDate, const QString& toFormat);
// 90 -> "1H 30m", 45 -> "45m", 120 -> "2H ", 0 -> "0m", -90 -> "-1H 30m".
QString formatMinutes(long long minutes);
// 1 (Monday) to 7 (Sunday); 0 for no date.
int getWeekdayNumber(const std::optional<QDateTime>& date);
// "This week", "Last week", or the range "Mar 02-08".
QString getWeekTitle(const QDateTime& weekStartDate, int weekNumber);
QString getWeekTitle(const QDateTime& weekStartDate, int weekNumber, const QDateTime& now);
long long getNextGoalValue(long long goal, bool increase);
// Two ASCII letters, the only form a country code takes.
bool isCountryCode(const QString& code);
QString getFlagEmoji(const QString& countryCode);

// JSON bytes to an object; nothing (and one error line) when they are no JSON object.
std::optional<QVariantMap> dataToDictionary(const QByteArray& json);
bool isValidEmail(const QString& email);

}  // namespace velmora::VelmoraUtils
