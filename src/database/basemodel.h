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

#include <optional>
#include <vector>

namespace velmora {

class Connection;
class DBManager;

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

    // The record's save; each record hands one block to the database queue. The base does nothing.
    virtual void insert();
    // Inserts the record dictionary as a new row on `db` (inside a queue block); sets lastInsertRowID.
    virtual void insert(Connection& db);
    // Rewrites every column but the id of the record's row; waits on the database queue.
    virtual void update();
    // Deletes the record's row; waits on the database queue.
    virtual void deleteRecord();
    // The row with that id, read on the read connection; nothing when there is none or on failure.
    virtual std::optional<Row> getRecordWithID(const QVariant& id);
    // The last row of `sql` on `db`; an empty row when there is none or on failure.
    virtual Row getSingleRecord(const QString& sql, Connection& db, const QVariantList& values = {});
    // Every row whose columns equal the criteria (a NULL criterion matches no row); empty on failure.
    virtual std::vector<Row> getRecordsWithAndCriteria(const QVariantMap& criteria, Connection& db);
    virtual std::optional<RecordDictionary> getDictionaryOfData() const;

    DBManager& database() const { return *m_database; }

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

    // Saves the record as a new row on the queue, stamping it first with the moment of the save (the
    // clock is read inside the queue block); the new row id, or -1 when the insert failed.
    qint64 insertStamped(const std::function<void(const TimeStamp&)>& stamp);

    // Runs a query on the queue: its rows, or an empty list on failure, logged as
    // "<failureText> <table>, error - <reason>" unless `failureText` is empty.
    std::vector<Row> queryOnQueue(const QString& sql, const QVariantList& values, const QString& failureText) const;

    // "update <table> set <assignments> where <id column>=?" on the queue; `values` end with the row's id.
    // Failures are logged as "Unable to update record in <table>, error - <reason>".
    void updateOwnRow(const QString& assignments, const QVariantList& values) const;

    // The rows of the current user: `column` = USER_ID while Authorized, `column` is null otherwise.
    // `lead` comes first (" where ", " and ").
    SqlFilter userFilter(const QString& lead, const QString& column = QStringLiteral("userID")) const;
    bool isAuthorized() const;
    // LOGGED_IN_USER_USER_ID: the user new rows belong to.
    std::optional<QString> loggedInUserId() const;
    std::optional<QString> enterpriseId() const;

    QDateTime now() const;
    TimeStamp timeStamp(const QDateTime& moment) const;
    double nowSeconds() const;
    static QString dayText(const QDateTime& date);

private:
    DBManager* m_database;
};

// A double in the shortest decimal form that reads back as the same value, always with a fraction: 12.0.
QString shortestDecimal(double value);

}  // namespace velmora
