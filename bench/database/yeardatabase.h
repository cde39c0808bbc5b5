#pragma once
// The one-year database of the benchmarks, made once per program in a temporary folder, with the user of
// the year signed in. "Today" is the last generated day, a Friday, at 15:00.
#include "database/connection.h"
#include "database/databasequeue.h"
#include "database/dbmanager.h"
#include "foundation/manualclock.h"
#include "foundation/signedinstate.h"
#include "yearofuse.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace velmora::bench {

inline const QDate lastDay(2026, 11, 27);

struct YearDatabase {
    QTemporaryDir folder;
    ManualClock clock{double(QDateTime(lastDay, QTime(15, 0)).toSecsSinceEpoch())};
    std::shared_ptr<SettableSignedInState> signedIn = std::make_shared<SettableSignedInState>();
    std::unique_ptr<DBManager> db;
    YearOfUse year;

    YearDatabase()
    {
        db = std::make_unique<DBManager>(folder.path(), signedIn, clock);
        signedIn->set(UserState::Authorized, year.userId, year.enterpriseId);
        const long long rows = generateYearOfUse(*db, year, lastDay);
        db->sharedDatabaseQueue().inDatabase([](Connection& c) { c.execute("pragma wal_checkpoint(TRUNCATE)"); });
        std::fprintf(stderr, "year of use: %lld rows, %s is %.1f MB\n", rows, qPrintable(db->pathToDatabase()),
                     double(QFileInfo(db->pathToDatabase()).size()) / (1024.0 * 1024.0));
    }
};

inline YearDatabase& year()
{
    static YearDatabase database;
    return database;
}

}  // namespace velmora::bench
