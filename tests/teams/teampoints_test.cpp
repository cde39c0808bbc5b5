// Every calculation and task completion adds the same increments to the day's row of each cached team.
#include "../database/databasetestsupport.h"
#include "database/teampointsinfo.h"
#include "foundation/userdefaults.h"
#include "teams/teaminfo.h"
#include "teams/teampointsrecorder.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Sets up a signed-in database, a temporary settings file and a recorder that works on both, then
// checks which rows appear in team_points_info. Tests first store memberships with TeamInfo::save,
// then call saveTeamPoints, and finally compare rowsOfToday with the expected totals. The members
// are declared in order of need: the settings path comes from the folder, and the recorder takes
// the settings and the database.
struct TeamPointsFixture : ::testing::Test {
    testing::DatabaseFixture database;
    QTemporaryDir settingsFolder;
    UserDefaults defaults{settingsFolder.filePath("Velmora.conf")};
    TeamPointsRecorder recorder{defaults, *database.db};

    TeamPointsFixture() { database.signIn("user-ada"); }

    // team -> (points, minutes, productivity) of today's rows
    std::map<QString, std::tuple<qint64, double, double>> rowsOfToday()
    {
        std::map<QString, std::tuple<qint64, double, double>> rows;
        const auto stored = testing::sql(*database.db, "SELECT * FROM team_points_info ORDER BY id");
        for (const auto& row : stored) {
            EXPECT_EQ(row.text(u"userID"), "user-ada");
            EXPECT_EQ(row.text(u"date"), "2026-03-04");
            // Rows are keyed by team and member. If a second save made a new row instead of adding
            // to the first, the later row would overwrite the earlier one here and show 10 where
            // 20 is expected.
            rows[*row.text(u"teamID") + "/" + *row.text(u"memberID")] = {
                row.integer(u"numPoints"), row.real(u"activeMinutes"), row.real(u"productivity")};
        }
        return rows;
    }
};

TEST_F(TeamPointsFixture, TaskCompletionsAddToOneRowPerTeam)
{
    TeamInfo::save(defaults, {{"alpha", "m1"}, {"beta", "m2"}, {"gamma", "m3"}});
    // The arguments are minutes, points, productivity, while the tuples below start with points.
    recorder.saveTeamPoints(0, 10, 0);
    using Totals = std::map<QString, std::tuple<qint64, double, double>>;
    EXPECT_EQ(rowsOfToday(), (Totals{{"alpha/m1", {10, 0, 0}}, {"beta/m2", {10, 0, 0}}, {"gamma/m3", {10, 0, 0}}}));
    recorder.saveTeamPoints(0, 10, 0);
    EXPECT_EQ(rowsOfToday(), (Totals{{"alpha/m1", {20, 0, 0}}, {"beta/m2", {20, 0, 0}}, {"gamma/m3", {20, 0, 0}}}));
}

TEST_F(TeamPointsFixture, OnlyMinutesAreRaisedToZero)
{
    TeamInfo::save(defaults, {{"alpha", "m1"}});
    recorder.saveTeamPoints(3, 4, 50);
    // The minutes of -2 count as 0, so the row keeps 3. Points add up to 4 + 6 = 10 and
    // productivity to 50 + 30 = 80; it is summed, not averaged.
    recorder.saveTeamPoints(-2, 6, 30);
    using Totals = std::map<QString, std::tuple<qint64, double, double>>;
    EXPECT_EQ(rowsOfToday(), (Totals{{"alpha/m1", {10, 3, 80}}}));
}

TEST_F(TeamPointsFixture, AnInvalidPairIsSkippedAndTheOthersWritten)
{
    // An empty member id makes the first pair invalid; it comes first to show that the loop goes
    // on to beta.
    TeamInfo::save(defaults, {{"alpha", ""}, {"beta", "m2"}});
    recorder.saveTeamPoints(1, 2, 3);
    using Totals = std::map<QString, std::tuple<qint64, double, double>>;
    EXPECT_EQ(rowsOfToday(), (Totals{{"beta/m2", {2, 1, 3}}}));
}

TEST_F(TeamPointsFixture, NoOrUnreadableMembershipsWriteNothing)
{
    // Two different states must both write nothing: no stored memberships here, and an entry that
    // cannot be read in the second call.
    recorder.saveTeamPoints(1, 2, 3);
    defaults.setValue("TeamInfo", QStringLiteral("[1]"));
    recorder.saveTeamPoints(1, 2, 3);
    EXPECT_TRUE(rowsOfToday().empty());
}

}  // namespace
}  // namespace velmora
