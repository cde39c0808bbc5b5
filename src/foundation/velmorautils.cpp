/*
 * Turns dates, minutes, goals, country codes and JSON bytes into display text or Qt values,
 * through free functions that share no changing state. dateToString(), convertServerDate() and
 * getWeekTitle() all end in formatDate(), so their text follows one formatter. A missing date, a
 * timestamp that does not parse or bytes that are no JSON object come back as an empty result or
 * 0, not as an exception.
 */
#include "foundation/velmorautils.h"

#include "foundation/datehelpers.h"
#include "foundation/log.h"
#include "foundation/paths.h"

#include <nlohmann/json.hpp>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>

#include <QRegularExpression>
#include <QVariantList>

#include <algorithm>
#include <array>

namespace velmora::VelmoraUtils {

namespace {

// Calls itself for each member and item, so its depth follows the nesting of the JSON.
QVariant toVariant(const nlohmann::json& value)
{
    switch (value.type()) {
    case nlohmann::json::value_t::object: {
        QVariantMap map;
        for (auto it = value.begin(); it != value.end(); ++it)
            map.insert(QString::fromStdString(it.key()), toVariant(it.value()));
        return map;
    }
    case nlohmann::json::value_t::array: {
        QVariantList list;
        list.reserve(qsizetype(value.size()));
        for (const auto& item : value)
            list.append(toVariant(item));
        return list;
    }
    case nlohmann::json::value_t::string:
        return QString::fromStdString(value.get_ref<const std::string&>());
    case nlohmann::json::value_t::boolean:
        return value.get<bool>();
    case nlohmann::json::value_t::number_integer:
        return qlonglong(value.get<std::int64_t>());
    // The parser gives non-negative integers this type and negative ones the signed type, so 5
    // becomes a qulonglong and -5 a qlonglong. Keeping them apart preserves values above the
    // signed 64-bit range.
    case nlohmann::json::value_t::number_unsigned:
        return qulonglong(value.get<std::uint64_t>());
    case nlohmann::json::value_t::number_float:
        return value.get<double>();
    case nlohmann::json::value_t::null:
        // A valid QVariant holding nullptr, so a key present with null still differs from an
        // absent key, which reads as an invalid QVariant.
        return QVariant::fromValue(nullptr);
    case nlohmann::json::value_t::binary:
    case nlohmann::json::value_t::discarded:
        break;
    }
    return {};
}

// Must stay in ascending order with 100 first: getNextGoalValue() takes the neighbours of an entry
// as the next and previous goal.
const std::array<long long, 11> goalSteps{100, 200, 300, 400, 500, 750, 1000, 1500, 2000, 2500, 3000};

}  // namespace

QString getAppDataDir()
{
    // Worked out once per process; a folder that could not be created is logged there and still returned.
    static const QString dir = paths::productDir();
    return dir;
}

std::optional<QString> dateToString(const std::optional<QDateTime>& date, const QString& format)
{
    if (!date || !date->isValid())
        return std::nullopt;
    return formatDate(*date, format);
}

QString convertServerDate(const QString& serverDate, const QString& toFormat)
{
    // The server's timestamps are fixed-format: read them with the POSIX locale and the Gregorian calendar,
    // so a user whose locale has another calendar (Buddhist, Japanese...) still gets the right instant.
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale posix("en_US_POSIX");
    icu::SimpleDateFormat parser(icu::UnicodeString(u"yyyy-MM-dd'T'HH:mm:ss.SSSZ"), posix, status);
    if (U_FAILURE(status))
        return {};
    parser.adoptCalendar(new icu::GregorianCalendar(posix, status));
    // Out-of-range fields fail instead of rolling over: month 13 is refused, not read as January
    // of the next year.
    parser.setLenient(false);
    const icu::UnicodeString text(reinterpret_cast<const char16_t*>(serverDate.utf16()), int32_t(serverDate.size()));
    icu::ParsePosition position(0);
    const UDate instant = parser.parse(text, position);
    // The parser stops quietly where the pattern ends, so text left over after a good timestamp
    // shows only as an index short of the length.
    if (U_FAILURE(status) || position.getErrorIndex() >= 0 || position.getIndex() != text.length())
        return {};
    return formatDate(QDateTime::fromMSecsSinceEpoch(qint64(instant)), toFormat);
}

QString formatMinutes(long long minutes)
{
    // Magnitude as unsigned, so the most negative value has one too; a negative duration gets one sign.
    const unsigned long long magnitude =
        minutes < 0 ? 0ULL - static_cast<unsigned long long>(minutes) : static_cast<unsigned long long>(minutes);
    QString text;
    // For -90 the magnitude is 90: 90 / 60 gives "1H ", 90 % 60 gives "30m", and the sign goes in
    // front at the end. For 45 the hour part is skipped.
    if (magnitude >= 60)
        text = QString::number(magnitude / 60) + QStringLiteral("H ");
    if (magnitude % 60 != 0)
        text += QString::number(magnitude % 60) + QLatin1Char('m');
    // Only a magnitude of 0 leaves both parts out.
    if (text.isEmpty())
        return QStringLiteral("0m");
    return minutes < 0 ? QLatin1Char('-') + text : text;
}

int getWeekdayNumber(const std::optional<QDateTime>& date)
{
    if (!date || !date->isValid())
        return 0;
    return date->toLocalTime().date().dayOfWeek();  // Qt counts Monday 1 to Sunday 7
}

QString getWeekTitle(const QDateTime& weekStartDate, int weekNumber)
{
    return getWeekTitle(weekStartDate, weekNumber, QDateTime::currentDateTime());
}

QString getWeekTitle(const QDateTime& weekStartDate, int weekNumber, const QDateTime& now)
{
    const WeekOfYear current = weekOfYear(now);
    const int startYear = weekOfYear(weekStartDate).year;
    // Week numbers start again each year, so they are compared only within the same week year; a
    // start in another year gets the date range.
    if (startYear == current.year) {
        if (weekNumber == current.weekNumber)
            return QStringLiteral("This week");
        if (current.weekNumber - weekNumber == 1)
            return QStringLiteral("Last week");
    }
    // The month is written for the first day alone: a week starting on March 30 reads "Mar 30-05".
    return formatDate(weekStartDate, QStringLiteral("MMM dd")) + QLatin1Char('-') +
           formatDate(weekStartDate.addDays(6), QStringLiteral("dd"));
}

long long getNextGoalValue(long long goal, bool increase)
{
    const auto step = std::find(goalSteps.begin(), goalSteps.end(), goal);
    if (increase) {
        // Off the list or at its last entry there is no next step, so 3000 becomes 4000 and 350
        // becomes 1350, while 500 moves to 750.
        if (step == goalSteps.end() || step + 1 == goalSteps.end())
            return goal + 1000;
        return *(step + 1);
    }
    // Also keeps the last line in range: 100 is the first entry, so a step found after this check
    // has one before it.
    if (goal <= 100)
        return 100;
    if (step == goalSteps.end())
        return goal - 1000;
    return *(step - 1);
}

bool isCountryCode(const QString& code)
{
    const auto isLetter = [](QChar c) {
        return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
    };
    // The size is tested first, so both indexes exist. The plain ASCII ranges turn down letters
    // such as "é", which QChar::isLetter() would take.
    return code.size() == 2 && isLetter(code[0]) && isLetter(code[1]);
}

QString getFlagEmoji(const QString& countryCode)
{
    // Each code unit moved into the regional indicator symbols: "DE" -> U+1F1E9 U+1F1EA, the German flag.
    QString flag;
    for (const QChar unit : countryCode) {
        // The offset is U+1F1E6 less 'A', 127462 - 65, so 'D' (68) gives 127465, which is U+1F1E9.
        // Only capital A to Z land among the indicator symbols.
        const char32_t scalar = char32_t(unit.unicode()) + 127397;
        flag += QString::fromUcs4(&scalar, 1);
    }
    return flag;
}

std::optional<QVariantMap> dataToDictionary(const QByteArray& json)
{
    nlohmann::json parsed;
    try {
        parsed = nlohmann::json::parse(json.begin(), json.end());
    } catch (const nlohmann::json::exception& error) {
        LOG_ERROR(QStringLiteral("Unable to convert JSON data to dictionary: ") + QString::fromUtf8(error.what()));
        return std::nullopt;
    }
    // An array or a bare number parses without error but has no keys; past this check toVariant()
    // gives a map, so toMap() loses nothing.
    if (!parsed.is_object())
        return std::nullopt;
    return toVariant(parsed).toMap();
}

bool isValidEmail(const QString& email)
{
    // Searched, not anchored: text around an address does not make the rule fail.
    static const QRegularExpression rule(QStringLiteral("[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,20}"),
                                         QRegularExpression::CaseInsensitiveOption);
    return rule.match(email).hasMatch();
}

}  // namespace velmora::VelmoraUtils
