#include "database/connection.h"
#include "database/databasequeue.h"
#include "database/migrator.h"
#include "databasetestsupport.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::testing;

namespace {
QStringList tablesOf(DBManager& db)
{
    QStringList tables;
    db.sharedDatabaseQueue().inDatabase([&](Connection& c) {
        const auto rows = c.query("select name from sqlite_master where type = 'table' order by name");
        for (const Row& row : rows.value_or(std::vector<Row>{}))
            tables << row.text(u"name").value_or(QString());
    });
    return tables;
}
}  // namespace

TEST(DBManager, createsEveryTableInAnEmptyFolderAndAppliesNothingAtTheNextStart)
{
    DatabaseFixture f;
    ASSERT_TRUE(f.db->isAvailable());
    EXPECT_EQ(f.db->originVersion(), 0u);
    const auto latest = Migrator(*Connection::open(f.path(), Connection::Mode::ReadOnly), DBManager::migrationsResourceFolder)
                            .availableMigrations().rbegin()->first;
    EXPECT_EQ(f.db->currentVersion(), latest);
    for (const char* table : {"event_info", "task_info", "wf_execution_info", "points_info", "team_points_info",
                              "user_sessions_info", "team_sessions_info", "workflows_info", "workflow_app_info",
                              "schema_migrations"})
        EXPECT_TRUE(tablesOf(*f.db).contains(table)) << table;

    f.db.reset();
    f.open();
    EXPECT_EQ(f.db->originVersion(), latest);
    EXPECT_EQ(f.db->currentVersion(), latest);
    qint64 applied = 0;
    f.db->sharedDatabaseQueue().inDatabase([&](Connection& c) {
        applied = c.query("select count(*) as n from schema_migrations")->front().integer(u"n");
    });
    EXPECT_EQ(applied, qint64(latest)) << "each migration is recorded once";
}
