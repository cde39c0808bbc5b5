#include "database/pointsinfo.h"

#include "database/connection.h"
#include "foundation/datehelpers.h"
#include "foundation/log.h"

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

Row PointsInfo::todaysRow(Connection& db, const SqlFilter& filter)
{
    return getSingleRecord(QStringLiteral("select * from ") + tableName + QStringLiteral(" where date=? ") + filter.sql,
                           db, QVariantList{*date} + filter.values);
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
    inDatabase([&](Connection& db) {
        const Row row = todaysRow(db, filter);
        if (row.isEmpty()) {
            lastInsertRowID.reset();  // a failed insert must not leave an earlier row id
            insert(db);
            id = lastInsertRowID.value_or(-1);
            return;
        }
        // Called every minute: a day that did not change is not written again (nor sent again).
        const bool unchanged = row.integer(u"numPoints") == numPoints && row.holdsReal(u"productivity")
                               && row.real(u"productivity") == productivity
                               && row.integer(u"productivity_mins") == productivity_mins;
        if (unchanged)
            return;
        if (!db.execute(QStringLiteral("update ") + tableName
                            + QStringLiteral(" set numPoints=?,lastUpdatedTime=?,productivity=?,productivity_mins=?,done=0 where ")
                            + idColumnName + QStringLiteral("=?"),
                        {numPoints, nowSeconds(), productivity, productivity_mins, row.integer(u"id")})) {
            LOG_ERROR(QStringLiteral("Unable to update record in ") + tableName + QStringLiteral(", error - ")
                      + db.lastErrorMessage());
        }
    });
}

qint64 PointsInfo::loadTodaysRecord()
{
    const SqlFilter filter = todaysRowFilter();
    date = dayText(now());
    qint64 result = 0;
    readInDatabase([&](Connection& db) {
        const Row row = todaysRow(db, filter);
        if (row.isEmpty())
            return;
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
    const SqlFilter filter = userFilter(QStringLiteral(" and "));
    date = dayText(now());
    inDatabase([&](Connection& db) {
        const Row row = todaysRow(db, filter);
        if (row.isEmpty()) {
            LOG_ERROR(QStringLiteral("record does not yet exist for bonus points ") + tableName + QStringLiteral("...."));
            return;
        }
        bonusPoints = (row.holdsInteger(u"bonusPoints") ? row.integer(u"bonusPoints") : 0) + pointsToAdd;
        if (!db.execute(QStringLiteral("update ") + tableName
                            + QStringLiteral(" set bonusPoints=?,lastUpdatedTime=?,done=0 where ") + idColumnName
                            + QStringLiteral("=?"),
                        {bonusPoints, nowSeconds(), row.integer(u"id")})) {
            LOG_ERROR(QStringLiteral("Unable to add bonus points in ") + tableName + QStringLiteral(", error - ")
                      + db.lastErrorMessage());
        }
    });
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
    qint64 result = 0;
    inDatabase([&](Connection& db) {
        const auto rows = db.query(sql, filter.values);
        if (!rows) {
            LOG_ERROR(QStringLiteral("Unable to get avg record in ") + tableName + QStringLiteral(", error - ")
                      + db.lastErrorMessage());
            LOG_ERROR(QStringLiteral("Unable to determine average productivity: ") + db.lastErrorMessage());
            return;
        }
        if (!rows->empty())
            result = rows->front().int32(u"r");
        LOG_DEBUG(QStringLiteral("Average productivity is: %1").arg(result));
    });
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
