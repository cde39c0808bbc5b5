#pragma once
// A real database file in a temporary folder, with a manual clock and a settable signed-in state.
#include "database/dbmanager.h"
#include "foundation/manualclock.h"
#include "foundation/signedinstate.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace velmora::testing {

// 2026-03-04 (a Wednesday) 10:30 local time.
inline double wednesdayMorning()
{
    return double(QDateTime(QDate(2026, 3, 4), QTime(10, 30)).toSecsSinceEpoch());
}

struct DatabaseFixture {
    QTemporaryDir folder;
    ManualClock clock{wednesdayMorning()};
    std::shared_ptr<SettableSignedInState> signedIn = std::make_shared<SettableSignedInState>();
    std::unique_ptr<DBManager> db;

    DatabaseFixture() { open(); }
    void open() { db = std::make_unique<DBManager>(folder.path(), signedIn, clock); }
    void signIn(const QString& user, std::optional<QString> enterprise = std::nullopt)
    {
        signedIn->set(UserState::Authorized, user, std::move(enterprise));
    }
    void signOut() { signedIn->set(UserState::NoProfile); }
    QString path() const { return db->pathToDatabase(); }
};

}  // namespace velmora::testing

#include "database/connection.h"
#include "database/databasequeue.h"

namespace velmora::testing {

// Runs a statement on the queue's connection, for arranging rows and checking what was stored.
inline std::vector<Row> sql(DBManager& db, const QString& statement, const QVariantList& values = {})
{
    std::vector<Row> rows;
    db.sharedDatabaseQueue().inDatabase([&](Connection& c) {
        auto result = c.query(statement, values);
        if (!result)
            ADD_FAILURE() << statement.toStdString() << ": " << c.lastErrorMessage().toStdString();
        else
            rows = std::move(*result);
    });
    return rows;
}

}  // namespace velmora::testing
