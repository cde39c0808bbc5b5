#include "foundation/datehelpers.h"

#include <QLocale>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace velmora;

namespace {
QDateTime localNoon(int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(12, 0)); }
}

TEST(WeekRule, mondayFirstWithTheLocalesMinimalDays)
{
    // en_US counts the week holding 1 January as week 1; de_DE needs four days (ISO-like).
    EXPECT_EQ(weekOfYear(localNoon(2027, 1, 1), "en_US"), (WeekOfYear{1, 2027}));
    EXPECT_EQ(weekOfYear(localNoon(2027, 1, 1), "de_DE"), (WeekOfYear{53, 2026}));
    EXPECT_EQ(weekOfYear(localNoon(2024, 12, 30), "en_US"), (WeekOfYear{1, 2025}));
    EXPECT_EQ(weekOfYear(localNoon(2025, 1, 5), "en_US"), (WeekOfYear{1, 2025}));
    // Sunday 29 December 2024 belongs to the week that began on Monday 23 December.
    EXPECT_EQ(weekOfYear(localNoon(2024, 12, 29), "en_US"), weekOfYear(localNoon(2024, 12, 23), "en_US"));
}

TEST(DateHelpers, datesOfWeekCrossTheYear)
{
    const QStringList days = datesOfWeek(localNoon(2024, 12, 30));
    EXPECT_EQ(days, (QStringList{"2024-12-30", "2024-12-31", "2025-01-01", "2025-01-02", "2025-01-03",
                                 "2025-01-04", "2025-01-05"}));
}

TEST(DateHelpers, storedTextsUseAsciiDigitsAndGregorianYearsInEveryLocale)
{
    const QLocale saved;
    // Arabic-Indic digits by default; Buddhist years by default.
    for (const QLocale& locale : {QLocale(QLocale::Arabic, QLocale::Egypt), QLocale(QLocale::Thai, QLocale::Thailand)}) {
        QLocale::setDefault(locale);
        EXPECT_EQ(formatDate(QDateTime(QDate(2026, 3, 9), QTime(7, 5)), "yyyy-MM-dd"), "2026-03-09") << locale.name().toStdString();
        EXPECT_EQ(formatDate(QDateTime(QDate(2026, 3, 9), QTime(7, 5)), "HH"), "07");
    }
    QLocale::setDefault(saved);
}

TEST(DateHelpers, aChangedSystemTimeZoneTakesEffectAtTheNextText)
{
    const QByteArray saved = qgetenv("TZ");
    const QDateTime instant = QDateTime::fromSecsSinceEpoch(1'800'000'000, QTimeZone::utc());  // 2027-01-15 08:00
    qputenv("TZ", "Asia/Kolkata");
    EXPECT_EQ(formatDate(instant, "HH:mm"), "13:30");
    qputenv("TZ", "America/New_York");
    EXPECT_EQ(formatDate(instant, "HH:mm"), "03:00");
    // The week follows the zone too: Sunday 23:30 in New York is already Monday in Kolkata.
    const QDateTime sundayNight = QDateTime::fromSecsSinceEpoch(1800246600, QTimeZone::utc());  // 2027-01-18 04:30
    const WeekOfYear inNewYork = weekOfYear(sundayNight, "en_US");
    qputenv("TZ", "Asia/Kolkata");
    EXPECT_EQ(weekOfYear(sundayNight, "en_US").weekNumber, inNewYork.weekNumber + 1);
    if (saved.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", saved);
}
