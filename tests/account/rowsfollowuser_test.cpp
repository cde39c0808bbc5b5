// Rows follow the stored user in every user state: what a user saves, that user's filters find again, also
// while the account waits for its confirmation, is blocked, or the start-up load has not run yet.
#include "accountharness.h"
#include "database/dbmanager.h"
#include "database/pointsinfo.h"
#include "database/taskinfo.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using testing::AccountHarness;
using testing::fixtureUser;

enum class Stored { nobody, unconfirmed, blocked, confirmed };

struct RowsCase {
    const char* name;
    Stored stored;
    bool loadedBeforeFirstSave;  // false: the first minute falls before the start-up load
    UserState state;
};

void PrintTo(const RowsCase& c, std::ostream* out) { *out << c.name; }

class RowsFollowTheStoredUser : public ::testing::TestWithParam<RowsCase> {};

void saveAMinute(DBManager& db, ManualClock& clock)
{
    PointsInfo points(db);
    points.loadTodaysRecord();
    points.numPoints += 1;
    points.productivity_mins += 1;
    points.insert();
    TaskInfo task(db);
    task.taskName = QStringLiteral("Editor");
    task.timeSpent = 60;
    task.insert();
    clock.advance(60);
}

TEST_P(RowsFollowTheStoredUser, twoMinutesGiveOneDayRowAndTheUsersTotalsCountThem)
{
    const RowsCase& c = GetParam();
    AccountHarness h;
    const bool hasUser = c.stored != Stored::nobody;
    if (hasUser)
        h.storeSession(fixtureUser(c.stored != Stored::unconfirmed, c.stored == Stored::blocked),
                       QStringLiteral("jwt-ada-0001"));
    AccountService& service = h.make();
    QTemporaryDir dbFolder;
    DBManager db(dbFolder.path(), service.snapshot(), h.clock);

    if (c.loadedBeforeFirstSave)
        service.loadUserFromDefaults();
    saveAMinute(db, h.clock);
    service.loadUserFromDefaults();
    saveAMinute(db, h.clock);
    ASSERT_EQ(service.getUserState(), c.state);

    PointsInfo points(db);
    EXPECT_EQ(points.loadTodaysRecord(), 2);
    EXPECT_EQ(points.getCurrentWeekPoints(), 2);
    EXPECT_EQ(TaskInfo(db).getTotalActiveTime(), 120);
    const auto user = db.signedInState()->loggedInUserId();
    EXPECT_EQ(user.has_value(), hasUser);
}

const RowsCase rowsCases[] = {
    {"nobody", Stored::nobody, true, UserState::NoProfile},
    {"waitingForConfirmation", Stored::unconfirmed, true, UserState::PendingActivation},
    {"blocked", Stored::blocked, true, UserState::Unauthorized},
    {"authorized", Stored::confirmed, true, UserState::Authorized},
    {"startUpWindow", Stored::confirmed, false, UserState::Authorized},
};

INSTANTIATE_TEST_SUITE_P(Cases, RowsFollowTheStoredUser, ::testing::ValuesIn(rowsCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RowsFollowTheStoredUser, aSignedOutRunSeesNoneOfTheUsersRows)
{
    AccountHarness h;
    h.storeSession(fixtureUser(), QStringLiteral("jwt-ada-0001"));
    AccountService& service = h.make();
    QTemporaryDir dbFolder;
    DBManager db(dbFolder.path(), service.snapshot(), h.clock);
    service.loadUserFromDefaults();
    saveAMinute(db, h.clock);
    service.clearLocalUser();
    EXPECT_EQ(PointsInfo(db).loadTodaysRecord(), 0);
    EXPECT_EQ(TaskInfo(db).getTotalActiveTime(), 0);
}

}  // namespace
}  // namespace velmora
