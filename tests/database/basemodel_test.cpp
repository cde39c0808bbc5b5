#include "database/dbbasemodel.h"
#include "database/rowid.h"
#include "database/teamsessiontrackinginfo.h"
#include "databasetestsupport.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::testing;

namespace {
// A session record saved through the generic insert, as a record's save would.
qint64 saveSession(DBManager& db, UserSessionTrackingInfo& session)
{
    db.sharedDatabaseQueue().inDatabase([&](Connection& c) { session.insert(c); });
    session.id = session.lastInsertRowID.value_or(-1);
    return session.id;
}
}  // namespace

TEST(BaseModel, insertLeavesTheIdAndUnsetFieldsToTheDatabase)
{
    DatabaseFixture f;
    UserSessionTrackingInfo session(*f.db);
    session.workflowName = "Writing";
    EXPECT_FALSE(session.lastInsertRowID);
    EXPECT_EQ(saveSession(*f.db, session), 1);
    UserSessionTrackingInfo second(*f.db);
    EXPECT_EQ(saveSession(*f.db, second), 2);

    const auto row = session.getRecordWithID(1);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text(u"workflowName"), "Writing");
    EXPECT_TRUE(row->contains(u"startTime"));
    EXPECT_TRUE(row->isNull(u"startTime"));
    EXPECT_EQ(row->text(u"lastError"), "");
}

TEST(BaseModel, updateRewritesEveryColumnAndDeleteRemovesOnlyItsRow)
{
    DatabaseFixture f;
    TeamSessionTrackingInfo session(*f.db);
    session.workflowName = "Writing";
    session.teamID = "T";
    saveSession(*f.db, session);
    TeamSessionTrackingInfo other(*f.db);
    saveSession(*f.db, other);

    session.workflowName = "Reading";
    session.teamID.reset();  // a field without a value becomes NULL
    session.timeSpent = 42;
    session.update();
    auto row = session.getRecordWithID(session.id);
    EXPECT_EQ(row->text(u"workflowName"), "Reading");
    EXPECT_TRUE(row->isNull(u"teamID"));
    EXPECT_EQ(row->real(u"timeSpent"), 42);

    session.deleteRecord();
    EXPECT_FALSE(session.getRecordWithID(session.id));
    EXPECT_TRUE(other.getRecordWithID(other.id));
}

TEST(BaseModel, lookUpsGiveTheLastRowAllMatchesOrNothing)
{
    DatabaseFixture f;
    sql(*f.db, "insert into user_sessions_info (workflowName, date) values ('a', 'd1'), ('b', 'd1'), ('c', 'd2')");
    UserSessionTrackingInfo session(*f.db);
    f.db->sharedDatabaseQueue().inDatabase([&](Connection& c) {
        EXPECT_EQ(session.getSingleRecord("select * from user_sessions_info order by id", c).text(u"workflowName"), "c");
        EXPECT_TRUE(session.getSingleRecord("select * from user_sessions_info where id > 9", c).isEmpty());
        EXPECT_TRUE(session.getSingleRecord("select * from no_such_table", c).isEmpty());

        EXPECT_EQ(session.getRecordsWithAndCriteria({{"date", "d1"}}, c).size(), 2u);
        EXPECT_EQ(session.getRecordsWithAndCriteria({{"date", "d1"}, {"workflowName", "b"}}, c).size(), 1u);
        EXPECT_TRUE(session.getRecordsWithAndCriteria({{"userID", QVariant()}}, c).empty())
            << "a NULL criterion matches no row";
        EXPECT_TRUE(session.getRecordsWithAndCriteria({{"date", "d1' or '1'='1"}}, c).empty());
    });
    EXPECT_FALSE(session.getRecordWithID(99));
}

TEST(SessionRecords, describeThemselvesAndNameTheirTables)
{
    DatabaseFixture f;
    UserSessionTrackingInfo user(*f.db);
    EXPECT_EQ(user.description(), "UserSessionTrackingInfo: , TimeSpent: 0.0 Date: Hour:-1");
    EXPECT_EQ(user.getDictionaryOfData()->keys(),
              (QStringList{"done", "id", "inactiveTime", "lastError", "retryCount", "timeSpent", "year"}));
    TeamSessionTrackingInfo team(*f.db);
    EXPECT_EQ(team.tableName, "team_sessions_info");
    EXPECT_EQ(team.columnList.size(), 17);
    EXPECT_EQ(team.columnList.last(), "memberID");
    EXPECT_TRUE(team.description().startsWith("TeamSessionTrackingInfo: "));
}

namespace {
class LegacyNote final : public DBBaseModel {
public:
    using DBBaseModel::DBBaseModel;
    std::optional<QString> text;
    qint64 ID = 0;

protected:
    QVariant valueForKey(const QString& key) const override
    {
        return key == "workflowName" && text ? QVariant(*text) : QVariant();
    }
    bool setID(qint64 rowId) override
    {
        ID = rowId;
        return true;
    }
};
}  // namespace

TEST(DBBaseModel, savesEmptyTextForMissingValuesAndBindsEveryId)
{
    DatabaseFixture f;
    DatabaseQueue queue(Connection::open(f.path(), Connection::Mode::ReadWriteCreate), "legacy test queue");
    LegacyNote note(&queue);
    note.tableName = "user_sessions_info";
    note.idColumnName = "id";
    note.columnList = {"workflowName", "date"};
    EXPECT_EQ(note.getRowCount(), 0);
    EXPECT_TRUE(note.update());
    note.text = "x";
    ASSERT_TRUE(note.save());
    EXPECT_EQ(note.ID, 1);
    note.save();

    const auto row = note.getRecordWithID(QString("1"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->value("date"), QString(""));
    EXPECT_EQ(note.getRowCount(), 2);
    EXPECT_TRUE(note.removeRecordWithID(QString("1 or 1=1")));
    EXPECT_EQ(note.getRowCount(), 2) << "an id is a value, never SQL";
    EXPECT_TRUE(note.removeRecordWithID(2));
    EXPECT_EQ(note.getRowCount(), 1);
    EXPECT_TRUE(note.removeAllRecords());
    EXPECT_EQ(note.getRowCount(), 0);
    EXPECT_FALSE(note.getAllRecords());
}

TEST(RowId, acceptsOnlyWholeNonNegativeNumbers)
{
    const std::pair<QVariant, std::optional<qint64>> cases[] = {
        {QVariant(42), 42},          {QVariant(qint64(7)), 7},   {QVariant(12.0), 12},
        {QVariant("42"), 42},        {QVariant("0"), 0},         {QVariant("42 or 1=1"), std::nullopt},
        {QVariant("-1"), std::nullopt}, {QVariant("4.5"), std::nullopt}, {QVariant(4.5), std::nullopt},
        {QVariant(""), std::nullopt}, {QVariant(), std::nullopt}, {QVariant(-3), std::nullopt},
        {QVariant(" 42"), std::nullopt}, {QVariant(QVariantMap{{"id", 1}}), std::nullopt},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(parseRowId(input), expected) << input.toString().toStdString();
}
