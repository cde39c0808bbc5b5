// The profile tab's reads on the main thread while another program holds the database file and a write
// of the user's waits on the database queue for it: they never wait behind that write, and show the figures
// stored last.
#include "../database/databasetestsupport.h"
#include "../database/foreignlock.h"

#include "database/databasequeue.h"
#include "database/pointsinfo.h"
#include "foundation/notificationcenter.h"
#include "server/profilestatshelper.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::testing;

namespace {

TEST(ProfileReads, neverWaitBehindAWriteKeptForTheHeldFile)
{
    int argc = 1;
    char name[] = "profilereads";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);  // the reads run on the main thread
    DatabaseFixture f;
    sql(*f.db, "insert into points_info (date, numPoints, bonusPoints, productivity, weekNumber, year) values "
               "('2026-03-04', 150, 60, 80, 10, 2026)");
    sql(*f.db, "insert into task_info (taskName, timeSpent, inactiveTime, date, weekNumber, year, done) values "
               "('Editor', 600, 0, '2026-03-04', 10, 2026, 1), ('Browser', 300, 0, '2026-03-04', 10, 2026, 1)");
    sql(*f.db, "insert into workflow_app_info (appName, appPath) values ('Editor', '/usr/share/applications/editor.desktop')");

    ForeignLock lock(f.path(), std::chrono::seconds(30));
    ASSERT_TRUE(lock.isLocked());
    PointsInfo(*f.db).addBonusPoints(10);  // kept on the queue until the file is let go
    ASSERT_EQ(f.db->sharedDatabaseQueue().pendingWrites(), 1);

    NotificationCenter notifications;
    ProfileStatsHelper helper(*f.db, notifications);
    const auto figures = helper.getLocalLifeTimeStats();
    const auto applications = helper.getMostUsedApplications();
    const auto path = helper.getApplicationPath(QStringLiteral("Editor"));
    EXPECT_FALSE(lock.gaveUp()) << "a read waited for the file";
    ASSERT_TRUE(figures.has_value());
    EXPECT_EQ(figures->value(QStringLiteral("lifeTimePoints")).toLongLong(), 210);  // without the kept bonus
    EXPECT_EQ(figures->value(QStringLiteral("lifeTimeActiveTime")).toLongLong(), 900);
    EXPECT_EQ(figures->value(QStringLiteral("lifeTimeStars")).toLongLong(), 1);
    ASSERT_TRUE(applications.has_value());
    EXPECT_EQ(applications->value(QStringLiteral("Editor")), 600);
    EXPECT_EQ(applications->value(QStringLiteral("Browser")), 300);
    EXPECT_EQ(path, QStringLiteral("/usr/share/applications/editor.desktop"));
    lock.release();
    sql(*f.db, "select 1");  // runs once the kept write has landed
    EXPECT_EQ(helper.getLocalLifeTimeStats().value_or(QVariantMap()).value(QStringLiteral("lifeTimePoints")).toLongLong(),
              220)
        << "the bonus kept while the file was held is counted once it landed";
}

}  // namespace
