#include "foundation/datehelpers.h"

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <QLocale>
#include <QTimeZone>

#include <map>
#include <memory>

namespace velmora {

namespace {

UDate toUDate(const QDateTime& date) { return UDate(date.toMSecsSinceEpoch()); }

QString fromUnicode(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

icu::UnicodeString toUnicode(const QString& text)
{
    return icu::UnicodeString(reinterpret_cast<const char16_t*>(text.utf16()), int32_t(text.size()));
}

// The user's locale (LC_TIME through Qt), with the Gregorian calendar and Latin digits, so stored texts
// stay "2026-03-09" in a Thai (Buddhist years) or Arabic (Arabic-Indic digits) locale too.
icu::Locale userLocaleWithLatinDigits()
{
    const QByteArray name = QLocale().name().toLatin1() + "@calendar=gregorian;numbers=latn";
    return icu::Locale(name.constData());
}

struct CachedFormatter {
    std::unique_ptr<icu::SimpleDateFormat> formatter;
    std::string localeName;
    QByteArray timeZoneId;
};

// The system's zone as it is now. ICU settles its default zone once per process; Qt looks again on every
// call (TZ, /etc/localtime), so a zone the user changes while the program runs takes effect at once.
std::unique_ptr<icu::TimeZone> systemTimeZone(const QByteArray& id)
{
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(id.constData())));
    if (*zone == icu::TimeZone::getUnknown())
        zone.reset(icu::TimeZone::detectHostTimeZone());
    return zone;
}

// One formatter per thread and format: making one is costly, and formatters are not thread-safe.
CachedFormatter& cachedFormatter(const QString& format)
{
    thread_local std::map<QString, CachedFormatter> cache;
    CachedFormatter& entry = cache[format];
    const icu::Locale locale = userLocaleWithLatinDigits();
    const QByteArray zoneId = QTimeZone::systemTimeZoneId();
    if (!entry.formatter || entry.localeName != locale.getName()) {
        UErrorCode status = U_ZERO_ERROR;
        entry.formatter = std::make_unique<icu::SimpleDateFormat>(toUnicode(format), locale, status);
        if (U_FAILURE(status))
            entry.formatter = std::make_unique<icu::SimpleDateFormat>(toUnicode(format), icu::Locale("en_US"), status);
        entry.localeName = locale.getName();
        entry.timeZoneId.clear();
    }
    if (entry.timeZoneId != zoneId) {
        entry.formatter->adoptTimeZone(systemTimeZone(zoneId).release());
        entry.timeZoneId = zoneId;
    }
    return entry;
}

}  // namespace

WeekOfYear weekOfYear(const QDateTime& date, const char* localeName)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::GregorianCalendar calendar(systemTimeZone(QTimeZone::systemTimeZoneId()).release(), icu::Locale(localeName),
                                    status);
    if (U_FAILURE(status))
        return {};
    calendar.setFirstDayOfWeek(UCAL_MONDAY);
    calendar.setTime(toUDate(date), status);
    const int week = calendar.get(UCAL_WEEK_OF_YEAR, status);
    const int year = calendar.get(UCAL_YEAR_WOY, status);
    if (U_FAILURE(status))
        return {};
    return {week, year};
}

WeekOfYear weekOfYear(const QDateTime& date)
{
    const QByteArray name = QLocale().name().toLatin1();
    return weekOfYear(date, name.constData());
}

QString formatDate(const QDateTime& date, const QString& format)
{
    icu::UnicodeString out;
    cachedFormatter(format).formatter->format(toUDate(date), out);
    return fromUnicode(out);
}

QStringList datesOfWeek(const QDateTime& start)
{
    QStringList days;
    for (int offset = 0; offset < 7; ++offset)
        days << formatDate(start.addDays(offset), QStringLiteral("yyyy-MM-dd"));
    return days;
}

}  // namespace velmora
