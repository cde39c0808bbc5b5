/*
 * Builds the SQL for a record's generic insert, update, delete and look-ups from its table name,
 * columns and value dictionary, and hands the writes to the database queue as closures. A queued
 * write copies what it needs, so it does not depend on the record still being there when it runs
 * or is tried again. The row slot it shares with the record tells a later update or delete the id
 * of an insert that was pending when they were handed over. Reads fill their results by reference
 * before the call returns.
 */
#include "database/basemodel.h"

#include "database/connection.h"
#include "database/databasequeue.h"
#include "database/dbmanager.h"
#include "foundation/datehelpers.h"
#include "foundation/log.h"

#include <QLocale>

namespace velmora {

BaseModel::BaseModel(DBManager& database) : m_database(&database) {}

BaseModel::~BaseModel() = default;

void BaseModel::insert() {}

namespace {
// The column names double as placeholder names, so a dictionary binds by its own keys: date and
// hour give "(date,hour) values (:date,:hour)".
QString insertStatement(const QString& table, const QStringList& columns)
{
    // An empty column list would end in "() values (:)", which is not valid SQL; this happens when
    // the dictionary held nothing but an automatic id.
    return columns.isEmpty() ? QStringLiteral("insert into ") + table + QStringLiteral(" default values")
                             : QStringLiteral("insert into ") + table + QStringLiteral(" (") + columns.join(QLatin1Char(','))
                                   + QStringLiteral(") values (:") + columns.join(QStringLiteral(",:")) + QLatin1Char(')');
}
}  // namespace

void BaseModel::takeColumnFromRow(const QString& column, std::shared_ptr<const RowSlot> row)
{
    // A column keeps one link at most: a new row replaces the old link, and a null row just
    // removes it.
    std::erase_if(m_columnRows, [&](const auto& link) { return link.first == column; });
    if (row)
        m_columnRows.emplace_back(column, std::move(row));
}

void BaseModel::insert(Connection& db)
{
    auto dictionary = getDictionaryOfData();
    if (!dictionary) {
        LOG_ERROR("BaseModel: data dictionary is nil... unable to save the record....");
        return;
    }
    // SQLite picks the id only when the column is left out; an id still held from an earlier row
    // would be inserted as it is.
    if (idColumnAutoIncreases)
        dictionary->remove(idColumnName);
    const QString sql = insertStatement(tableName, dictionary->keys());
    if (db.execute(sql, *dictionary))
        lastInsertRowID = db.lastInsertRowId();
}

void BaseModel::update()
{
    if (idColumnName.isEmpty())
        return;
    const auto dictionary = getDictionaryOfData();
    if (!dictionary) {
        LOG_ERROR("BaseModel: data dictionary is nil... unable to update the record....");
        return;
    }
    QStringList assignments;
    QVariantList values;
    // Goes by columnList, not by the dictionary's keys, so a column without a key is overwritten
    // with an invalid QVariant instead of keeping its stored value. Columns id, a, b give "a = ?,
    // b = ?" with the values a, b, id.
    for (const QString& column : columnList) {
        if (column == idColumnName)
            continue;
        assignments << column + QStringLiteral(" = ?");
        values << dictionary->value(column);
    }
    // The id has to come last: writeOwnRow() appends the where clause for it and may replace this
    // last value.
    values << dictionary->value(idColumnName);
    updateOwnRow(assignments.join(QStringLiteral(", ")), values);
}

void BaseModel::deleteRecord()
{
    if (idColumnName.isEmpty())
        return;
    const auto dictionary = getDictionaryOfData();
    if (!dictionary) {
        LOG_ERROR("BaseModel: data dictionary is nil... unable to delete the record....");
        return;
    }
    deleteOwnRow(dictionary->value(idColumnName).toLongLong());
}

std::optional<Row> BaseModel::getRecordWithID(const QVariant& id)
{
    const QString sql = QStringLiteral("select ") + columnList.join(QLatin1Char(',')) + QStringLiteral(" from ")
                        + tableName + QStringLiteral(" where ") + idColumnName + QStringLiteral("=?");
    std::optional<Row> result;
    // Goes straight to the read connection, past readInDatabase(), so lastReadFailed() does not
    // reflect this look-up.
    m_database->sharedDatabase().read([&](Connection& db) {
        const auto rows = db.query(sql, QVariantList{id});
        if (!rows) {
            LOG_ERROR(QStringLiteral("Unable to retrive row from table ") + tableName
                      + QStringLiteral(", got error as : ") + db.lastErrorMessage());
            return;
        }
        if (!rows->empty())
            result = rows->front();
    });
    return result;
}

Row BaseModel::getSingleRecord(const QString& sql, Connection& db, const QVariantList& values)
{
    const auto rows = db.query(sql, values);
    if (!rows) {
        LOG_ERROR(QStringLiteral("Unable to retrive row from table ") + tableName + QStringLiteral(", got error as : ")
                  + db.lastErrorMessage());
        return {};
    }
    // When the query yields several rows, its own ordering decides which one is returned.
    return rows->empty() ? Row() : rows->back();
}

std::vector<Row> BaseModel::getRecordsWithAndCriteria(const QVariantMap& criteria, Connection& db)
{
    QStringList conditions;
    // Binding is by name, so the map's key order does not matter: hour and userID give "hour=:hour
    // and userID=:userID".
    for (auto it = criteria.constBegin(); it != criteria.constEnd(); ++it)
        conditions << it.key() + QStringLiteral("=:") + it.key();
    const QString sql = QStringLiteral("select ") + columnList.join(QLatin1Char(',')) + QStringLiteral(" from ")
                        + tableName + QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
    auto rows = db.query(sql, criteria);
    if (!rows) {
        LOG_ERROR(QStringLiteral("Unable to retrive row from table ") + tableName + QStringLiteral(", got error as : ")
                  + db.lastErrorMessage());
        return {};
    }
    return std::move(*rows);
}

// With no dictionary, the insert, update and delete of the base log an error and stop before any
// SQL is built.
std::optional<RecordDictionary> BaseModel::getDictionaryOfData() const
{
    LOG_INFO("======================");
    LOG_INFO("        ERROR         ");
    LOG_INFO("CHILD CLASS SHOULD IMPLEMENT IT");
    LOG_INFO("======================");
    return std::nullopt;
}

bool BaseModel::inDatabase(const std::function<void(Connection&)>& block) const
{
    return m_database->sharedDatabaseQueue().inDatabase(block);
}

void BaseModel::inDatabaseWrite(const QString& kind, std::function<WriteResult(Connection&)> write,
                                const QString& carries) const
{
    m_database->sharedDatabaseQueue().write(kind, std::move(write), !writesInBackground, carries);
}

// Call it before another statement runs on `db`, because the reason for the failure is read from
// the connection. A passing failure is not logged, as the write may still land. A lasting one,
// such as a broken constraint, counts as Done so that the queue does not repeat it.
WriteResult BaseModel::outcomeOf(Connection& db, bool written, const QString& failure)
{
    if (written)
        return WriteResult::Done;
    if (db.lastErrorIsTransient())
        return WriteResult::Retry;
    LOG_ERROR(failure + QStringLiteral(", error - ") + db.lastErrorMessage());
    return WriteResult::Done;
}

qint64 BaseModel::insertStamped(const std::function<void(const TimeStamp&)>& stamp)
{
    return insertStamped(stamp, nowSeconds());
}

qint64 BaseModel::insertStamped(const std::function<void(const TimeStamp&)>& stamp, double moment)
{
    // Stamping comes before the dictionary is built, otherwise the new day and hour would miss the
    // row. Seconds become whole milliseconds: 12.5 gives 12500.
    if (stamp)
        stamp(timeStamp(QDateTime::fromMSecsSinceEpoch(qint64(moment * 1000.0))));
    auto dictionary = getDictionaryOfData();
    if (!dictionary) {
        LOG_ERROR("BaseModel: data dictionary is nil... unable to save the record....");
        return -1;
    }
    if (idColumnAutoIncreases)
        dictionary->remove(idColumnName);
    // The values are taken now, on the caller's thread; only the linked rows are looked up when it runs.
    auto landed = std::make_shared<std::atomic<qint64>>(-1);
    // Captures copies and shared pointers but not `this`, since a background write can outlive the
    // record. `landed` serves this one call, while the row slot stays for later updates and
    // deletes.
    auto write = [table = tableName, values = *dictionary, links = m_columnRows, row = m_row, landed,
                  onLanded = onInsertLanded](Connection& db) {
        // Copied afresh on each try, so a repeated insert picks up linked rows that have landed in
        // the meantime.
        QVariantMap bound = values;
        for (const auto& [column, linked] : links) {
            // A linked row that has not landed still reads -1; the column then keeps whatever the
            // dictionary gave it.
            if (linked->id() >= 0)
                bound.insert(column, linked->id());
        }
        if (db.execute(insertStatement(table, bound.keys()), bound)) {
            const qint64 id = db.lastInsertRowId();
            landed->store(id);
            // Set before the callback, so that an update handed over from there already finds the
            // row.
            row->set(id);
            if (onLanded)
                onLanded(id);
            return WriteResult::Done;
        }
        return outcomeOf(db, false, QStringLiteral("Unable to save record in ") + table + QStringLiteral(" table"));
    };
    inDatabaseWrite(tableName + QStringLiteral(" insert"), std::move(write));
    // After a waiting write this is the result of the first try. With writesInBackground it is
    // often still -1, which then means pending rather than failed; the id arrives through the row
    // slot and onInsertLanded.
    const qint64 id = landed->load();
    if (id >= 0)
        lastInsertRowID = id;
    else
        lastInsertRowID.reset();  // a failed insert must not leave an earlier row id
    return id;
}

bool BaseModel::readInDatabase(const std::function<void(Connection&)>& block) const
{
    const bool ran = readsWithoutWaiting ? m_database->sharedDatabase().read(block) : inDatabase(block);
    m_lastReadFailed = !ran;
    return ran;
}

std::vector<Row> BaseModel::queryOnQueue(const QString& sql, const QVariantList& values, const QString& failureText) const
{
    std::vector<Row> rows;
    bool failed = false;
    readInDatabase([&](Connection& db) {
        auto result = db.query(sql, values);
        failed = !result;
        if (result)
            rows = std::move(*result);
        else if (!failureText.isEmpty())
            LOG_ERROR(failureText + QLatin1Char(' ') + tableName + QStringLiteral(", error - ") + db.lastErrorMessage());
    });
    // Two failures are merged here: readInDatabase() records a block that could not run, and
    // `failed` a query that ran into an error. An empty result without an error counts as success.
    m_lastReadFailed = m_lastReadFailed || failed;
    return rows;
}

void BaseModel::updateOwnRow(const QString& assignments, const QVariantList& values) const
{
    writeOwnRow(QStringLiteral("update ") + tableName + QStringLiteral(" set ") + assignments, values,
                QStringLiteral("update"));
}

void BaseModel::deleteOwnRow(qint64 idField) const
{
    // The id is the only bound value and therefore also the last, so a landed insert replaces it
    // just as in an update.
    writeOwnRow(QStringLiteral("delete from ") + tableName, {idField}, QStringLiteral("delete"));
}

void BaseModel::writeOwnRow(const QString& statement, const QVariantList& values, const QString& verb) const
{
    const QString sql = statement + QStringLiteral(" where ") + idColumnName + QStringLiteral("=?");
    auto write = [table = tableName, sql, values, verb, row = m_row](Connection& db) {
        QVariantList bound = values;
        // The slot is read when the write runs, not when it was handed over. If an update was
        // queued with -1 and the insert has since landed as row 42, 42 is bound; a record loaded
        // with id 7 and never inserted here keeps 7.
        if (row->id() >= 0 && !bound.isEmpty())
            bound.last() = row->id();
        const qint64 id = bound.isEmpty() ? -1 : bound.last().toLongLong();
        // Still no row, so there is nothing to change; Done drops the write instead of leaving it
        // pending.
        if (id < 0) {
            LOG_ERROR(QStringLiteral("Unable to %1 record in %2, the record was never stored....").arg(verb, table));
            return WriteResult::Done;
        }
        if (!db.execute(sql, bound))
            return outcomeOf(db, false, QStringLiteral("Unable to %1 record in %2").arg(verb, table));
        // SQLite counts a matched row even when the new values equal the old ones, so 0 means that
        // no row has this id. It is only logged, because another try would find the same.
        if (db.changes() != 1) {
            LOG_ERROR(QStringLiteral("Unable to %1 record in %2, %3 rows changed for id %4....")
                          .arg(verb, table)
                          .arg(db.changes())
                          .arg(id));
        }
        return WriteResult::Done;
    };
    inDatabaseWrite(tableName + QLatin1Char(' ') + verb, std::move(write));
}

// Rows follow the stored user in every user state, so an account that waits for its confirmation, a
// blocked one and the minutes before the start-up refresh find the rows they saved.
SqlFilter BaseModel::userFilter(const QString& lead, const QString& column) const
{
    return userFilterOf(m_database->signedInState()->loggedInUserId(), lead, column);
}

SqlFilter BaseModel::userFilterOf(const std::optional<QString>& user, const QString& lead, const QString& column)
{
    // An empty id counts as no user. That case needs "is null", since "= ?" matches no row whose
    // column is NULL. With the lead " where " the results are " where userID = ?" and " where
    // userID is null".
    if (user && !user->isEmpty())
        return {lead + column + QStringLiteral(" = ?"), {*user}};
    return {lead + column + QStringLiteral(" is null"), {}};
}

bool BaseModel::isAuthorized() const { return m_database->signedInState()->isAuthorized(); }

std::optional<QString> BaseModel::loggedInUserId() const { return m_database->signedInState()->loggedInUserId(); }

std::optional<QString> BaseModel::enterpriseId() const { return m_database->signedInState()->enterpriseId(); }

QDateTime BaseModel::now() const { return m_database->clock().nowDateTime(); }

double BaseModel::nowSeconds() const { return m_database->clock().now(); }

TimeStamp BaseModel::timeStamp(const QDateTime& moment) const
{
    TimeStamp stamp;
    stamp.date = dayText(moment);
    bool ok = false;
    // Parsed back from two-digit text, "09" becoming 9; the hour stays unset if the text is no
    // number.
    const qint64 hour = formatDate(moment, QStringLiteral("HH")).toLongLong(&ok);
    if (ok)
        stamp.hour = hour;
    const WeekOfYear week = weekOfYear(moment);
    stamp.weekNumber = week.weekNumber;
    // Taken from the week, not from the date, so around New Year it may differ from the year in
    // `date`.
    stamp.year = week.year;
    return stamp;
}

// Year first with fixed widths, so comparing these texts also compares the days.
QString BaseModel::dayText(const QDateTime& date) { return formatDate(date, QStringLiteral("yyyy-MM-dd")); }

QString shortestDecimal(double value)
{
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    // Only plain whole numbers get the suffix: 12 becomes "12.0", while 0.5 has its point, 1e+20
    // its exponent, and "inf" and "nan" are caught by the letter n.
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')) && !text.contains(QLatin1Char('n')))
        text += QStringLiteral(".0");
    return text;
}

}  // namespace velmora
