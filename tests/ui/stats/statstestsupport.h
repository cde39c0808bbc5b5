#pragma once
// A real database file in a temporary folder with hand-made points and workflow-execution rows, a manual
// clock, a settable signed-in state, and British weeks (Monday first, ISO numbering).
#include "database/connection.h"
#include "database/databasequeue.h"
#include "database/dbmanager.h"
#include "foundation/manualclock.h"
#include "foundation/signedinstate.h"

#include <QDateTime>
#include <QLocale>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <stdexcept>

namespace velmora::testing {

inline double at(int y, int m, int d, int hour = 12)
{
    return double(QDateTime(QDate(y, m, d), QTime(hour, 0)).toSecsSinceEpoch());
}

struct StatsDatabase {
    QTemporaryDir folder;
    ManualClock clock{at(2026, 3, 18)};
    std::shared_ptr<SettableSignedInState> signedIn = std::make_shared<SettableSignedInState>();
    std::unique_ptr<DBManager> db;

    StatsDatabase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        db = std::make_unique<DBManager>(folder.path(), signedIn, clock);
    }
    void signIn(const QString& user) { signedIn->set(UserState::Authorized, user); }
    void signOut() { signedIn->set(UserState::NoProfile); }

    void run(const QString& sql, const QVariantList& values)
    {
        bool ok = false;
        db->sharedDatabaseQueue().inDatabase([&](Connection& c) { ok = c.execute(sql, values); });
        if (!ok)
            throw std::runtime_error(sql.toStdString());
    }
    // A day's points row; `productivity` is the day's accumulated productivity (per-minute scores summed).
    void points(const QString& date, int week, int year, int numPoints, int bonus, double productivity,
                std::optional<QString> user = std::nullopt)
    {
        run(QStringLiteral("insert into points_info (date, numPoints, bonusPoints, productivity, weekNumber, year, "
                           "userID) values (?, ?, ?, ?, ?, ?, ?)"),
            {date, numPoints, bonus, productivity, week, year, user ? QVariant(*user) : QVariant()});
    }
    void execution(const QString& date, int week, int year, double timeSpent, double inactive,
                   std::optional<QString> user = std::nullopt, double endTime = 1.0)
    {
        run(QStringLiteral("insert into wf_execution_info (workflowName, date, weekNumber, year, timeSpent, "
                           "inactiveTime, startTime, endTime, done, userID) values ('Editor', ?, ?, ?, ?, ?, 0, ?, 1, ?)"),
            {date, week, year, timeSpent, inactive, endTime, user ? QVariant(*user) : QVariant()});
    }

    // The hand-worked fixture (ISO weeks of 2025/2026):
    // week 52/2025 (Dec 22-28): Fri 26th 60 points, 2000 productivity, 2000 active s (33 min).
    // week 1/2026 (Dec 29 - Jan 4): Wed 31st 100 points, 6000 productivity, 100 min;
    //                               Sun 4th 40 points, 800 productivity, 20 min.
    // week 9/2026 (Feb 23 - Mar 1): Mon 23rd 20 points, 1500 productivity, 25 min (1800 s, 300 idle);
    //                               Sun 1st 10 points, 1000 productivity, 20 min.
    // week 10/2026 (Mar 2-8): Tue 3rd 30+10 points, 3000 productivity, 50 + 20 min;
    //                         Thu 5th 50 points, 2400 productivity, 40 min;
    //                         a stray row dated Mar 9 numbered week 10 (ignored);
    //                         user u1: Wed 4th 70 points, 1200 productivity, 40 min.
    // week 12/2026 (Mar 16-22): Mon 16th 5 points, no execution.
    void fillFixture()
    {
        points("2025-12-26", 52, 2025, 60, 0, 2000);
        execution("2025-12-26", 52, 2025, 2400, 400);
        points("2025-12-31", 1, 2026, 100, 0, 6000);
        execution("2025-12-31", 1, 2026, 6000, 0);
        points("2026-01-04", 1, 2026, 40, 0, 800);
        execution("2026-01-04", 1, 2026, 1200, 0);
        points("2026-02-23", 9, 2026, 20, 0, 1500);
        execution("2026-02-23", 9, 2026, 1800, 300);
        points("2026-03-01", 9, 2026, 10, 0, 1000);
        execution("2026-03-01", 9, 2026, 1200, 0);
        points("2026-03-03", 10, 2026, 30, 10, 3000);
        execution("2026-03-03", 10, 2026, 3600, 600);
        execution("2026-03-03", 10, 2026, 1200, 0);
        points("2026-03-05", 10, 2026, 50, 0, 2400);
        execution("2026-03-05", 10, 2026, 2400, 0);
        points("2026-03-09", 10, 2026, 999, 0, 9999);
        points("2026-03-04", 10, 2026, 70, 0, 1200, QStringLiteral("u1"));
        execution("2026-03-04", 10, 2026, 2400, 0, QStringLiteral("u1"));
        points("2026-03-16", 12, 2026, 5, 0, 0);
    }
};

}  // namespace velmora::testing
