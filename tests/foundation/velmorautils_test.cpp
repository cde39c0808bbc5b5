/*
 * Compares the results of the VelmoraUtils functions with fixed values: minute and goal
 * arithmetic, flag emoji, week titles, date texts, JSON parsing, email matching and the data
 * folder. Where a test walks a table, it streams the row's input into the check, so a failure
 * names its row. Two tests replace the process-wide default QLocale and put it back by hand. The
 * last one changes XDG_DATA_HOME and leaves it changed, so code run after it in the same process
 * sees that value.
 */
#include "foundation/velmorautils.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::VelmoraUtils;

namespace {
// Local time at noon, far enough from midnight that a shift of an hour cannot move the date.
QDateTime localNoon(int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(12, 0)); }
}  // namespace

TEST(VelmoraUtils, formatMinutesKeepsTheTrailingSpaceAndOneSign)
{
    // Whole hours keep the space after H: 120 is 2 hours and 0 minutes, so "2H ". The smallest
    // long long has no positive counterpart, so negating it would overflow; its
    // 9223372036854775808 minutes are 153722867280912930 hours and 8 minutes.
    const std::pair<long long, const char*> cases[] = {
        {90, "1H 30m"}, {45, "45m"}, {120, "2H "}, {60, "1H "}, {59, "59m"}, {0, "0m"}, {1, "1m"},
        {-90, "-1H 30m"}, {-60, "-1H "}, {-45, "-45m"}, {1501, "25H 1m"},
        {std::numeric_limits<long long>::min(), "-153722867280912930H 8m"},
    };
    for (const auto& [minutes, text] : cases)
        EXPECT_EQ(formatMinutes(minutes), QString::fromLatin1(text)) << minutes;
}

TEST(VelmoraUtils, nextGoalWalksTheStepsAndThousandsBeyond)
{
    struct Case { long long goal; bool up; long long next; };
    // A goal that is not one of the steps moves by 1000 either way: 50 up is 1050, 1234 down is
    // 234, and 150 down is -850, with no lower bound. From 100 or less, down gives 100.
    const Case cases[] = {
        {500, true, 750}, {3000, true, 4000}, {4000, true, 5000}, {50, true, 1050}, {100, true, 200},
        {750, false, 500}, {100, false, 100}, {50, false, 100}, {4000, false, 3000}, {1234, false, 234},
        {150, false, -850}, {200, false, 100},
    };
    for (const auto& c : cases)
        EXPECT_EQ(getNextGoalValue(c.goal, c.up), c.next) << c.goal << (c.up ? " up" : " down");
}

TEST(VelmoraUtils, flagEmojiShiftsEachUnitWithoutUpperCasing)
{
    // Each letter is shifted by 127397: D is 68, which gives 127465 or U+1F1E9. A small d is 100
    // and lands on another character, so the case of the input matters.
    EXPECT_EQ(getFlagEmoji("DE"), QString::fromUtf8("\U0001F1E9\U0001F1EA"));
    EXPECT_EQ(getFlagEmoji("de"), QString::fromUcs4(std::array<char32_t, 2>{U'd' + 127397, U'e' + 127397}.data(), 2));
    EXPECT_NE(getFlagEmoji("de"), getFlagEmoji("DE"));
    EXPECT_EQ(getFlagEmoji(""), "");
}

TEST(VelmoraUtils, weekdayNumberRunsFromMondayToSunday)
{
    EXPECT_EQ(getWeekdayNumber(localNoon(2026, 12, 14)), 1);  // a Monday
    EXPECT_EQ(getWeekdayNumber(localNoon(2026, 12, 13)), 7);  // a Sunday
    EXPECT_EQ(getWeekdayNumber(localNoon(2026, 12, 17)), 4);
    // No date gives 0, which lies outside the range 1 to 7.
    EXPECT_EQ(getWeekdayNumber(std::nullopt), 0);
}

TEST(VelmoraUtils, weekTitleNamesThisAndLastWeekOnlyWithinTheSameWeekYear)
{
    // The expected titles hold English month names, so the default locale is fixed for this test.
    // The checks are EXPECT because a failing ASSERT would return before the locale is restored.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QDateTime now = localNoon(2026, 3, 12);  // Thursday of week 11 of 2026
    EXPECT_EQ(getWeekTitle(localNoon(2026, 3, 9), 11, now), "This week");
    EXPECT_EQ(getWeekTitle(localNoon(2026, 3, 2), 10, now), "Last week");
    // Six days after 23 February is 1 March; the end shows only its day, in two digits, without
    // the new month.
    EXPECT_EQ(getWeekTitle(localNoon(2026, 2, 23), 9, now), "Feb 23-01");
    // From the first week of 2027, the last week of 2026 is shown as its dates.
    EXPECT_EQ(getWeekTitle(localNoon(2026, 12, 21), 52, localNoon(2027, 1, 1)), "Dec 21-27");
    QLocale::setDefault(saved);
}

TEST(VelmoraUtils, dateTextsUseTheCachedFormatterAndAsciiDigits)
{
    EXPECT_EQ(dateToString(QDateTime(QDate(2026, 3, 9), QTime(7, 5)), "yyyy-MM-dd"), "2026-03-09");
    EXPECT_EQ(dateToString(std::nullopt, "yyyy-MM-dd"), std::nullopt);
}

TEST(VelmoraUtils, serverDatesAreReadAsInstantsAndReformatted)
{
    const QDateTime instant = QDateTime(QDate(2021, 3, 4), QTime(10, 20, 30, 123), QTimeZone::utc());
    // Formatting the expected text through dateToString keeps the test independent of the time
    // zone of the machine.
    const QString expected = dateToString(instant, "yyyy-MM-dd HH:mm:ss").value();
    EXPECT_EQ(convertServerDate("2021-03-04T10:20:30.123Z", "yyyy-MM-dd HH:mm:ss"), expected);
    // 11:20:30.123 at +0100 is the same instant as 10:20:30.123Z. Below, a text without
    // milliseconds or with anything after the zone gives an empty string.
    EXPECT_EQ(convertServerDate("2021-03-04T11:20:30.123+0100", "yyyy-MM-dd HH:mm:ss"), expected);
    for (const char* bad : {"", "garbage", "2021-03-04T10:20:30Z", "2021-03-04T10:20:30.123Z trailing"})
        EXPECT_EQ(convertServerDate(bad, "yyyy-MM-dd"), "") << bad;
}

TEST(VelmoraUtils, serverDatesIgnoreTheLocalesOwnCalendar)
{
    const QLocale saved;
    // The year 2021 is 2564 in the Buddhist calendar, so a result that followed this locale would
    // differ visibly.
    QLocale::setDefault(QLocale(QLocale::Thai, QLocale::Thailand));  // Buddhist calendar by default
    const QString text = convertServerDate("2021-03-04T10:20:30.123Z", "yyyy");
    QLocale::setDefault(saved);
    EXPECT_EQ(text, "2021");
}

TEST(VelmoraUtils, dataToDictionaryAcceptsOnlyJsonObjects)
{
    const auto object = dataToDictionary(R"({"country_code":"DE","timezone":{"name":"Europe/Berlin"},"n":3,"ok":true,"list":[1,"a"],"none":null})");
    ASSERT_TRUE(object.has_value());
    EXPECT_EQ(object->value("country_code").toString(), "DE");
    EXPECT_EQ(object->value("timezone").toMap().value("name").toString(), "Europe/Berlin");
    EXPECT_EQ(object->value("n").toLongLong(), 3);
    EXPECT_TRUE(object->value("ok").toBool());
    EXPECT_EQ(object->value("list").toList().size(), 2);
    // A null member keeps its key, so contains() is true for it.
    EXPECT_TRUE(object->contains("none"));

    EXPECT_EQ(dataToDictionary("{}"), QVariantMap());
    for (const char* notAnObject : {"[1,2]", "42", "\"text\"", "null", "{bad", "", "{\"a\":1} trailing"})
        EXPECT_EQ(dataToDictionary(notAnObject), std::nullopt) << notAnObject;
}

TEST(VelmoraUtils, emailRuleSearchesTheWholeText)
{
    const std::pair<const char*, bool> cases[] = {
        {"jane.doe+work@example.co.uk", true}, {"JANE@EXAMPLE.COM", true}, {"a@b.cd", true},
        {"see jane@example.com now", true},  // not anchored
        {"jane@example", false}, {"jane.example.com", false}, {"@example.com", false}, {"jane@.c", false},
        {"", false}, {"jane@example.c", false},
    };
    for (const auto& [text, valid] : cases)
        EXPECT_EQ(isValidEmail(text), valid) << text;
}

TEST(VelmoraUtils, appDataDirIsTheProductFolderWorkedOutOnce)
{
    const QString dir = getAppDataDir();
    EXPECT_TRUE(dir.endsWith("/Velmora"));
    EXPECT_TRUE(QFileInfo(dir).isDir());
    // The first call has to come before this line: only then does an unchanged result show that
    // the folder is not worked out again.
    qputenv("XDG_DATA_HOME", QDir::tempPath().toUtf8() + "/elsewhere");
    EXPECT_EQ(getAppDataDir(), dir);
}
