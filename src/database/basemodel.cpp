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

void BaseModel::insert(Connection& db)
{
    auto dictionary = getDictionaryOfData();
    if (!dictionary) {
        LOG_ERROR("BaseModel: data dictionary is nil... unable to save the record....");
        return;
    }
    if (idColumnAutoIncreases)
        dictionary->remove(idColumnName);
    const QStringList columns = dictionary->keys();
    const QString sql = columns.isEmpty()
                            ? QStringLiteral("insert into ") + tableName + QStringLiteral(" default values")
                            : QStringLiteral("insert into ") + tableName + QStringLiteral(" (") + columns.join(QLatin1Char(','))
                                  + QStringLiteral(") values (:") + columns.join(QStringLiteral(",:")) + QLatin1Char(')');
    if (db.execute(sql, *dictionary)) {
        lastInsertRowID = db.lastInsertRowId();
    } else {
        LOG_ERROR(QStringLiteral("Unable to save record in ") + tableName + QStringLiteral(" table, error is ")
                  + db.lastErrorMessage());
    }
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
    for (const QString& column : columnList) {
        if (column == idColumnName)
            continue;
        assignments << column + QStringLiteral(" = ?");
        values << dictionary->value(column);
    }
    values << dictionary->value(idColumnName);
    const QString sql = QStringLiteral("update ") + tableName + QStringLiteral(" set ")
                        + assignments.join(QStringLiteral(", ")) + QStringLiteral(" where ") + idColumnName
                        + QStringLiteral(" = ?");
    inDatabase([&](Connection& db) {
        if (db.execute(sql, values)) {
            LOG_DEBUG(QStringLiteral("Record updated in ") + tableName + QStringLiteral(" ..."));
        } else {
            LOG_ERROR(QStringLiteral("Unable to update record in ") + tableName + QStringLiteral(" table, error is ")
                      + db.lastErrorMessage());
        }
    });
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
    const QString sql = QStringLiteral("delete from ") + tableName + QStringLiteral(" where ") + idColumnName
                        + QStringLiteral(" = ?");
    const QVariantList values{dictionary->value(idColumnName)};
    inDatabase([&](Connection& db) {
        if (db.execute(sql, values)) {
            LOG_DEBUG(QStringLiteral("Record deleted in ") + tableName + QStringLiteral(" ..."));
        } else {
            LOG_ERROR(QStringLiteral("Unable to delete record in ") + tableName + QStringLiteral(" table, error is ")
                      + db.lastErrorMessage());
        }
    });
}

std::optional<Row> BaseModel::getRecordWithID(const QVariant& id)
{
    const QString sql = QStringLiteral("select ") + columnList.join(QLatin1Char(',')) + QStringLiteral(" from ")
                        + tableName + QStringLiteral(" where ") + idColumnName + QStringLiteral("=?");
    std::optional<Row> result;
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
    return rows->empty() ? Row() : rows->back();
}

std::vector<Row> BaseModel::getRecordsWithAndCriteria(const QVariantMap& criteria, Connection& db)
{
    QStringList conditions;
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

qint64 BaseModel::insertStamped(const std::function<void(const TimeStamp&)>& stamp)
{
    qint64 rowId = -1;
    inDatabase([&](Connection& db) {
        stamp(timeStamp(now()));
        lastInsertRowID.reset();  // a failed insert must not leave an earlier row id
        insert(db);
        rowId = lastInsertRowID.value_or(-1);
    });
    return rowId;
}

std::vector<Row> BaseModel::queryOnQueue(const QString& sql, const QVariantList& values, const QString& failureText) const
{
    std::vector<Row> rows;
    inDatabase([&](Connection& db) {
        auto result = db.query(sql, values);
        if (result)
            rows = std::move(*result);
        else if (!failureText.isEmpty())
            LOG_ERROR(failureText + QLatin1Char(' ') + tableName + QStringLiteral(", error - ") + db.lastErrorMessage());
    });
    return rows;
}

void BaseModel::updateOwnRow(const QString& assignments, const QVariantList& values) const
{
    const QString sql = QStringLiteral("update ") + tableName + QStringLiteral(" set ") + assignments
                        + QStringLiteral(" where ") + idColumnName + QStringLiteral("=?");
    inDatabase([&](Connection& db) {
        if (!db.execute(sql, values)) {
            LOG_ERROR(QStringLiteral("Unable to update record in ") + tableName + QStringLiteral(", error - ")
                      + db.lastErrorMessage());
        }
    });
}

// Rows follow the stored user in every user state, so an account that waits for its confirmation, a
// blocked one and the minutes before the start-up refresh find the rows they saved.
SqlFilter BaseModel::userFilter(const QString& lead, const QString& column) const
{
    const auto user = m_database->signedInState()->loggedInUserId();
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
    const qint64 hour = formatDate(moment, QStringLiteral("HH")).toLongLong(&ok);
    if (ok)
        stamp.hour = hour;
    const WeekOfYear week = weekOfYear(moment);
    stamp.weekNumber = week.weekNumber;
    stamp.year = week.year;
    return stamp;
}

QString BaseModel::dayText(const QDateTime& date) { return formatDate(date, QStringLiteral("yyyy-MM-dd")); }

QString shortestDecimal(double value)
{
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')) && !text.contains(QLatin1Char('n')))
        text += QStringLiteral(".0");
    return text;
}

}  // namespace velmora
