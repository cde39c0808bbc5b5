#pragma once
// The base of every database record: a record names its table, id column and columns and supplies its
// values as a record dictionary; the base builds the generic insert, update, delete and look-ups from
// them. Every value reaches SQL as a bound parameter; table and column names are the records' own
// constants.
#include "database/row.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace velmora {

class Connection;
class DBManager;
enum class WriteResult;

// Column name to value; a field without a value has no key, an explicit NULL is an invalid QVariant.
using RecordDictionary = QVariantMap;

// The day, hour and week of a moment, as new rows store them.
struct TimeStamp {
    QString date;               // "yyyy-MM-dd", local time
    std::optional<qint64> hour;  // 0 to 23
    qint64 weekNumber = 0;
    qint64 year = 0;  // the year of the week
};

// A piece of a where clause with the values it binds, in order.
struct SqlFilter {
    QString sql;
    QVariantList values;
};

// Where a record's row is once its insert has landed. The writes handed to the database queue share it,
// so that an update handed over before the insert landed still finds the row.
class RowSlot {
public:
    qint64 id() const { return m_id.load(); }
    void set(qint64 id) { m_id.store(id); }

private:
    std::atomic<qint64> m_id{-1};
};

class BaseModel {
public:
    explicit BaseModel(DBManager& database);
    virtual ~BaseModel();
    BaseModel(const BaseModel&) = default;
    BaseModel& operator=(const BaseModel&) = default;

    QString tableName;
    QString idColumnName;
    QStringList columnList;
    bool idColumnAutoIncreases = false;
    std::optional<qint64> lastInsertRowID;
    // The record's own writes (its insert and the updates of its row) are handed to the database queue
    // without waiting for them: the records of the main thread, which never waits for the database.
    bool writesInBackground = false;
    // The record's reads (its look-ups of today's row, its sums) go to the read connection: they see what
    // was written last and never wait for the writes handed to the queue before them, which another
    // program holding the file may keep there for minutes (for the screens of the main thread).
    bool readsWithoutWaiting = false;
    // The last read of the record could not be made: the database is unavailable, the query failed, or
    // (on the main thread) the file stayed locked past the short wait a read may take there.
    bool lastReadFailed() const { return m_lastReadFailed; }
    // Called on the database queue when the record's insert has landed, with the new row id.
    std::function<void(qint64)> onInsertLanded;

    // The row the record's insert created, once it has landed (-1 before).
    std::shared_ptr<const RowSlot> row() const { return m_row; }
    // Takes `column` of the insert from another record's row when the insert runs (that record's own
    // insert may still be pending when this one is handed over).
    void takeColumnFromRow(const QString& column, std::shared_ptr<const RowSlot> row);

    // The record's save; each record hands one block to the database queue. The base does nothing.
    virtual void insert();
    // Inserts the record dictionary as a new row on `db` (inside a queue block); sets lastInsertRowID, and
    // leaves a failure to the block (see outcomeOf()).
    virtual void insert(Connection& db);
    // Rewrites every column but the id of the record's row, as a write of the record (see updateOwnRow()).
    virtual void update();
    // Deletes the record's row, as a write of the record (see deleteOwnRow()).
    virtual void deleteRecord();
    // The row with that id, read on the read connection; nothing when there is none or on failure.
    virtual std::optional<Row> getRecordWithID(const QVariant& id);
    // The last row of `sql` on `db`; an empty row when there is none or on failure.
    virtual Row getSingleRecord(const QString& sql, Connection& db, const QVariantList& values = {});
    // Every row whose columns equal the criteria (a NULL criterion matches no row); empty on failure.
    virtual std::vector<Row> getRecordsWithAndCriteria(const QVariantMap& criteria, Connection& db);
    virtual std::optional<RecordDictionary> getDictionaryOfData() const;

    DBManager& database() const { return *m_database; }

    // What a write's statements came to: Done when `written`; Retry when they failed for a passing reason
    // (another program holds the file); otherwise Done, logged as "<failure>, error - <reason>".
    static WriteResult outcomeOf(Connection& db, bool written, const QString& failure);

protected:
    // Puts a field into a record dictionary only when it holds a value.
    template <typename T>
    static void putIfSet(RecordDictionary& dictionary, const QString& key, const std::optional<T>& value)
    {
        if (value)
            dictionary.insert(key, QVariant::fromValue(*value));
    }

    // Runs the block on the database queue and waits; false when the database is unavailable.
    bool inDatabase(const std::function<void(Connection&)>& block) const;
    // Hands a write of this record to the database queue: waits for its first try unless
    // writesInBackground. A write that returns Retry stays pending until it lands; `carries` names what
    // it holds in the log when it is lost.
    void inDatabaseWrite(const QString& kind, std::function<WriteResult(Connection&)> write,
                         const QString& carries = QString()) const;

    // Saves the record as a new row on the queue, stamping it first with the moment of the save. The new
    // row id, or -1 when the insert failed or has not landed yet (see writesInBackground). An insert
    // that fails for a passing reason stays pending on the queue until it lands.
    qint64 insertStamped(const std::function<void(const TimeStamp&)>& stamp);
    // The same, stamped with the day and hour of `moment` instead (seconds since 1970).
    qint64 insertStamped(const std::function<void(const TimeStamp&)>& stamp, double moment);
    qint64 insertRecord() { return insertStamped({}); }
    // Saves a record that keeps its own day, hour, week and year, stamped with `moment`.
    template <typename Record>
    qint64 insertDated(Record& record, double moment)
    {
        return insertStamped(
            [&record](const TimeStamp& stamp) {
                record.date = stamp.date;
                record.hour = stamp.hour;
                record.weekNumber = stamp.weekNumber;
                record.year = stamp.year;
            },
            moment);
    }

    // Runs a read on the queue and waits, or on the read connection with readsWithoutWaiting; false when
    // the database is unavailable.
    bool readInDatabase(const std::function<void(Connection&)>& block) const;
    // Runs a query with readInDatabase(): its rows, or an empty list on failure, logged as
    // "<failureText> <table>, error - <reason>" unless `failureText` is empty.
    std::vector<Row> queryOnQueue(const QString& sql, const QVariantList& values, const QString& failureText) const;

    // "update <table> set <assignments> where <id column>=?" on the queue; `values` end with the row's id
    // (the row of the record's insert when that landed). Failures, and an update that changed no row or
    // more than one, are logged as "Unable to update record in <table>, ..."; one that fails for a
    // passing reason stays pending until it lands.
    void updateOwnRow(const QString& assignments, const QVariantList& values) const;
    // Deletes the record's row on the queue the same way (`idField` when its insert did not run here).
    void deleteOwnRow(qint64 idField) const;
    // The record's row: the one its insert created, else `idField`.
    qint64 rowIdOr(qint64 idField) const { return m_row->id() >= 0 ? m_row->id() : idField; }

    // The rows of the current user: `column` = USER_ID while Authorized, `column` is null otherwise.
    // `lead` comes first (" where ", " and ").
    SqlFilter userFilter(const QString& lead, const QString& column = QStringLiteral("userID")) const;
    // The rows of `user`, or the rows without a user when there is none, whoever is signed in.
    static SqlFilter userFilterOf(const std::optional<QString>& user, const QString& lead,
                                  const QString& column = QStringLiteral("userID"));
    bool isAuthorized() const;
    // LOGGED_IN_USER_USER_ID: the user new rows belong to.
    std::optional<QString> loggedInUserId() const;
    std::optional<QString> enterpriseId() const;

    QDateTime now() const;
    TimeStamp timeStamp(const QDateTime& moment) const;
    double nowSeconds() const;
    static QString dayText(const QDateTime& date);

private:
    // "<statement> where <id column>=?" on the queue for updateOwnRow() and deleteOwnRow().
    void writeOwnRow(const QString& statement, const QVariantList& values, const QString& verb) const;

    DBManager* m_database;
    mutable bool m_lastReadFailed = false;
    std::shared_ptr<RowSlot> m_row = std::make_shared<RowSlot>();
    std::vector<std::pair<QString, std::shared_ptr<const RowSlot>>> m_columnRows;
};

// A double in the shortest decimal form that reads back as the same value, always with a fraction: 12.0.
QString shortestDecimal(double value);

}  // namespace velmora
