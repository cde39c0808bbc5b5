#pragma once
// A real database file in a temporary folder, with a manual clock and a settable signed-in state.
#include "database/dbmanager.h"
#include "foundation/manualclock.h"
#include "foundation/signedinstate.h"

#include <QDateTime>
#include <QTemporaryDir>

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
