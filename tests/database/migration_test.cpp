/*
 * Checks how a DBManager brings a database file to its newest version: from an empty folder, on a
 * second start, with a migration that fails halfway, and through the process-wide shared instance.
 * The tests compare originVersion(), the version found at opening, with currentVersion(), the one
 * reached after migrating, and look at the resulting tables through the manager's own queue.
 */
#include "database/connection.h"
#include "database/databasequeue.h"
#include "database/migrator.h"
#include "databasetestsupport.h"

#include <QFile>
#include <QFileInfo>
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
    // The expected version is the highest key among the migrations the program ships, so adding a
    // migration needs no change here.
    const auto latest = Migrator(*Connection::open(f.path(), Connection::Mode::ReadOnly), DBManager::migrationsResourceFolder)
                            .availableMigrations().rbegin()->first;
    EXPECT_EQ(f.db->currentVersion(), latest);
    for (const char* table : {"event_info", "task_info", "wf_execution_info", "points_info", "team_points_info",
                              "user_sessions_info", "team_sessions_info", "workflows_info", "workflow_app_info",
                              "schema_migrations"})
        EXPECT_TRUE(tablesOf(*f.db).contains(table)) << table;

    QString writerMode, readerMode;
    f.db->sharedDatabaseQueue().inDatabase([&](Connection& c) { writerMode = c.query("pragma journal_mode")->front().value(0).toString(); });
    f.db->sharedDatabase().read([&](Connection& c) { readerMode = c.query("pragma journal_mode")->front().value(0).toString(); });
    EXPECT_EQ(writerMode, "wal");
    EXPECT_EQ(readerMode, "wal");

    // The old manager must be gone first: open() builds the new one before it replaces the
    // pointer, so both would have the file open at once.
    f.db.reset();
    f.open();
    EXPECT_EQ(f.db->originVersion(), latest);
    EXPECT_EQ(f.db->currentVersion(), latest);
    qint64 applied = 0;
    f.db->sharedDatabaseQueue().inDatabase([&](Connection& c) {
        applied = c.query("select count(*) as n from schema_migrations")->front().integer(u"n");
    });
    // Comparing the row count with the latest version works as long as versions run from 1 without
    // a gap.
    EXPECT_EQ(applied, qint64(latest)) << "each migration is recorded once";
}

TEST(DBManager, aFailingMigrationLeavesNoTraceAndLaterOnesWaitWhileTheProgramRunsOn)
{
    QTemporaryDir migrations;
    // Version 10 sorts before 2 as text, so a missing "later" also shows that versions are ordered
    // as numbers. The broken file creates its table before the failing insert, which gives the
    // rollback something to undo.
    const std::pair<const char*, const char*> files[] = {
        {"1_first.sql", "create table first (a INTEGER);"},
        {"2_broken.sql", "create table second (a INTEGER); insert into nowhere values (1);"},
        {"10_later.sql", "create table later (a INTEGER);"},
        {"notes.txt", "not a migration"},
    };
    for (const auto& [name, text] : files) {
        QFile file(migrations.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QTemporaryDir folder;
    ManualClock clock;
    DBManager db(folder.path(), std::make_shared<NobodySignedIn>(), clock, migrations.path());
    EXPECT_TRUE(db.isAvailable());
    EXPECT_EQ(db.currentVersion(), 1u);
    const QStringList tables = tablesOf(db);
    EXPECT_TRUE(tables.contains("first"));
    EXPECT_FALSE(tables.contains("second")) << "a failed migration is rolled back whole";
    EXPECT_FALSE(tables.contains("later"));
}

TEST(DBManager, theProgramsManagerLivesInAPrivateProductFolder)
{
    // The variable must be set before the first call of shared() in the process, as the instance
    // is made once and keeps its path.
    static QTemporaryDir dataHome;  // outlives the shared manager, which stays until the process ends
    qputenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit());
    DBManager& db = DBManager::shared();
    EXPECT_EQ(&db, &DBManager::shared());
    EXPECT_EQ(db.pathToDatabase(), dataHome.path() + "/Velmora/velmora.db");
    EXPECT_TRUE(db.isAvailable());
    EXPECT_TRUE(QFile::exists(db.pathToDatabase()));
    EXPECT_EQ(QFileInfo(dataHome.path() + "/Velmora").permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
}
