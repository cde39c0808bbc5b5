#include "database/pointsinfo.h"

#include "database/connection.h"
#include "database/databasequeue.h"
#include "foundation/datehelpers.h"
#include "foundation/log.h"

#include <atomic>
#include <memory>

namespace velmora {

PointsInfo::PointsInfo(DBManager& database) : BaseModel(database)
{
    tableName = QStringLiteral("points_info");
    idColumnName = QStringLiteral("id");
    idColumnAutoIncreases = true;
    columnList = {"id", "date", "numPoints", "lastUpdatedTime", "productivity", "bonusPoints", "weekNumber", "year",
                  "productivity_mins", "userID", "EnterpriseID"};
}

SqlFilter PointsInfo::todaysRowFilter() const
{
    SqlFilter filter = userFilter(QStringLiteral(" and "));
    const auto user = loggedInUserId();
    if (user && !user->isEmpty()) {
        const auto enterprise = enterpriseId();
        filter.sql += QStringLiteral(" and enterpriseID is ?");
        filter.values << (enterprise ? QVariant(*enterprise) : QVariant());
    }
    return filter;
}

std::optional<std::vector<Row>> PointsInfo::rowsOfDay(Connection& db, const QString& day, const SqlFilter& filter)
{
    return db.query(QStringLiteral("select * from points_info where date=? ") + filter.sql, QVariantList{day} + filter.values);
}

void PointsInfo::insert()
{
    const SqlFilter filter = todaysRowFilter();
    const QDateTime moment = now();
    const TimeStamp stamp = timeStamp(moment);
    date = stamp.date;
    weekNumber = stamp.weekNumber;
    year = stamp.year;
    userID = loggedInUserId();
    EnterpriseID = enterpriseId();
    // The write works on its own copy: it may land after this record is gone.
    auto record = std::make_shared<PointsInfo>(*this);
    // The row a first try inserted, -1 when it failed; untouched after an update or before the first try.
    constexpr qint64 untouched = -2;
    auto landed = std::make_shared<std::atomic<qint64>>(untouched);
    const double updatedAt = nowSeconds();
    auto write = [record, filter, landed, updatedAt](Connection& db) {
        const auto rows = rowsOfDay(db, *record->date, filter);
        if (!rows) {
            landed->store(-1);  // no row of an earlier save is reported
            return outcomeOf(db, false, QStringLiteral("Unable to retrive row from table points_info"));
        }
        if (rows->empty()) {
            record->lastInsertRowID.reset();  // a failed insert must not leave an earlier row id
            record->insert(db);
            landed->store(record->lastInsertRowID.value_or(-1));
            return outcomeOf(db, record->lastInsertRowID.has_value(), QStringLiteral("Unable to save record in points_info"));
        }
        const Row& row = rows->back();
        // Called every minute: a day that did not change is not written again (nor sent again).
        const bool unchanged = row.integer(u"numPoints") == record->numPoints && row.holdsReal(u"productivity")
                               && row.real(u"productivity") == record->productivity
                               && row.integer(u"productivity_mins") == record->productivity_mins;
        const bool written =
            unchanged
            || db.execute(QStringLiteral("update points_info set numPoints=?,lastUpdatedTime=?,productivity=?,"
                                         "productivity_mins=?,done=0 where id=?"),
                          {record->numPoints, updatedAt, record->productivity, record->productivity_mins, row.integer(u"id")});
        return outcomeOf(db, written, QStringLiteral("Unable to update record in points_info"));
    };
    inDatabaseWrite(QStringLiteral("points_info update"), std::move(write),
                    QStringLiteral("%1 points of %2").arg(numPoints).arg(*date));
    if (landed->load() != untouched)
        id = landed->load();
}

qint64 PointsInfo::loadTodaysRecord()
{
    const SqlFilter filter = todaysRowFilter();
    date = dayText(now());
    qint64 result = 0;
    readInDatabase([&](Connection& db) {
        const auto rows = rowsOfDay(db, *date, filter);
        if (!rows) {
            LOG_ERROR(QStringLiteral("Unable to retrive row from table points_info, got error as : ") + db.lastErrorMessage());
            return;
        }
        if (rows->empty())
            return;
        const Row& row = rows->back();
        numPoints = row.integer(u"numPoints");
        result = numPoints;
        lastUpdatedTime = row.holdsReal(u"lastUpdatedTime") ? row.optionalReal(u"lastUpdatedTime") : std::nullopt;
        productivity = row.real(u"productivity");
        bonusPoints = row.holdsInteger(u"bonusPoints") ? row.integer(u"bonusPoints") : 0;
        productivity_mins = row.holdsInteger(u"productivity_mins") ? row.integer(u"productivity_mins") : 0;
    });
    return result;
}

void PointsInfo::addBonusPoints(qint64 pointsToAdd)
{
    writesInBackground = true;
    addBonusPointsTo(dayText(now()), pointsToAdd);
}

std::optional<qint64> PointsInfo::addBonusPointsTo(const QString& day, qint64 pointsToAdd)
{
    const SqlFilter filter = userFilter(QStringLiteral(" and "));
    // The row made for a day that has none yet (no minute of it was calculated).
    auto newRow = std::make_shared<PointsInfo>(database());
    const TimeStamp stamp = timeStamp(QDateTime(QDate::fromString(day, Qt::ISODate), QTime(12, 0)));
    newRow->date = day;
    newRow->weekNumber = stamp.weekNumber;
    newRow->year = stamp.year;
    newRow->bonusPoints = pointsToAdd;
    newRow->lastUpdatedTime = nowSeconds();
    newRow->userID = loggedInUserId();
    newRow->EnterpriseID = enterpriseId();
    auto total = std::make_shared<std::atomic<qint64>>(-1);
    auto write = [newRow, filter, day, pointsToAdd, total](Connection& db) {
        const auto rows = rowsOfDay(db, day, filter);
        if (!rows)
            return outcomeOf(db, false, QStringLiteral("Unable to retrive row from table points_info"));
        bool written = false;
        qint64 bonus = pointsToAdd;
        if (rows->empty()) {
            newRow->lastInsertRowID.reset();
            newRow->insert(db);
            written = newRow->lastInsertRowID.has_value();
        } else {
            const Row& row = rows->back();
            bonus += row.holdsInteger(u"bonusPoints") ? row.integer(u"bonusPoints") : 0;
            written = db.execute(QStringLiteral("update points_info set bonusPoints=?,lastUpdatedTime=?,done=0 where id=?"),
                                 {bonus, *newRow->lastUpdatedTime, row.integer(u"id")});
        }
        if (!written)
            return outcomeOf(db, false, QStringLiteral("Unable to add bonus points in points_info"));
        total->store(bonus);
        LOG_INFO(QStringLiteral("Added %1 bonus points to the points of %2....").arg(pointsToAdd).arg(day));
        return WriteResult::Done;
    };
    inDatabaseWrite(QStringLiteral("points_info bonus"), std::move(write),
                    QStringLiteral("%1 bonus points of %2").arg(pointsToAdd).arg(day));
    if (total->load() < 0)
        return std::nullopt;
    bonusPoints = total->load();
    return bonusPoints;
}

qint64 PointsInfo::getCurrentWeekPoints()
{
    const SqlFilter filter = userFilter(QStringLiteral(" and "));
    const WeekOfYear week = weekOfYear(now());
    const auto rows = queryOnQueue(QStringLiteral("select sum(numPoints) as np, sum(bonusPoints) as bp from ") + tableName
                                       + QStringLiteral(" where weekNumber=? and year=? ") + filter.sql,
                                   QVariantList{week.weekNumber, week.year} + filter.values, QString());
    return rows.empty() ? 0 : qint64(rows.front().int32(u"np")) + rows.front().int32(u"bp");
}

qint64 PointsInfo::getLifeTimeStarsEarned()
{
    const SqlFilter filter = userFilter(QStringLiteral(" where "));
    const auto rows = queryOnQueue(
        QStringLiteral("select sum(totalPoints) as  totalStars from (select (sum(numPoints)  + sum(bonusPoints))/")
            + QString::number(pointsPerStar) + QStringLiteral("  as totalPoints from  ") + tableName + QStringLiteral(" ")
            + filter.sql + QStringLiteral(" group by weekNumber, year) "),
        filter.values, QStringLiteral("Unable to get points record in"));
    return rows.empty() ? 0 : rows.front().int32(u"totalStars");
}

qint64 PointsInfo::getTotalPoints()
{
    const SqlFilter filter = userFilter(QStringLiteral(" where "));
    const auto rows = queryOnQueue(QStringLiteral("select sum(numPoints)  + sum(bonusPoints)  as totalPoints from  ")
                                       + tableName + QStringLiteral(" ") + filter.sql,
                                   filter.values, QStringLiteral("Unable to get points record in"));
    return rows.empty() ? 0 : rows.front().int32(u"totalPoints");
}

qint64 PointsInfo::getTotalAverageProductivity()
{
    const SqlFilter filter = userFilter(QStringLiteral(" "), QStringLiteral("pi.userid"));
    const QString sql =
        QStringLiteral("select sum(aprd*act) as pa, sum(act) as tt,sum(aprd*act)/sum(act) as r from (select productivity as prd, "
                       "pi.date as d1, (sum(wei.timeSpent)-sum(wei.inactiveTime))/60.0 as act, "
                       "productivity/((sum(wei.timeSpent)-sum(wei.inactiveTime))/60.0) as aprd  from points_info as pi "
                       ",wf_execution_info as wei where pi.date = wei.date and")
        + filter.sql + QStringLiteral(" group by wei.date) as temp");
    LOG_DEBUG(QStringLiteral("Average productivity query is: ") + sql);
    const auto rows = queryOnQueue(sql, filter.values, QStringLiteral("Unable to get avg record in"));
    const qint64 result = rows.empty() ? 0 : rows.front().int32(u"r");
    LOG_DEBUG(QStringLiteral("Returning Average productivity as : %1").arg(result));
    return result;
}

std::optional<RecordDictionary> PointsInfo::getDictionaryOfData() const
{
    RecordDictionary data;
    data.insert("id", id);
    putIfSet(data, "date", date);
    data.insert("numPoints", numPoints);
    putIfSet(data, "lastUpdatedTime", lastUpdatedTime);
    data.insert("productivity", productivity);
    data.insert("bonusPoints", bonusPoints);
    data.insert("weekNumber", weekNumber);
    data.insert("year", year);
    data.insert("productivity_mins", productivity_mins);
    putIfSet(data, "userID", userID);
    putIfSet(data, "EnterpriseID", EnterpriseID);
    return data;
}

QString PointsInfo::description() const
{
    return QStringLiteral("Date: ") + date.value_or(QString()) + QStringLiteral(", NumPoints: ") + QString::number(numPoints);
}

}  // namespace velmora
