#include "database/wfexecutioninfo.h"

#include "database/connection.h"
#include "foundation/log.h"

#include <algorithm>

namespace velmora {

WFExecutionInfo::WFExecutionInfo(DBManager& database) : BaseModel(database)
{
    tableName = QStringLiteral("wf_execution_info");
    idColumnName = QStringLiteral("id");
    idColumnAutoIncreases = true;
    columnList = {"id", "workflowName", "workflowID", "startTime", "endTime", "timeSpent", "inactiveTime", "date",
                  "hour", "dateLastTried", "lastError", "done", "retryCount", "weekNumber", "year", "userID",
                  "serverid", "earnedPoints"};
}

void WFExecutionInfo::insert() { insertAsOf(nowSeconds()); }

void WFExecutionInfo::insertAsOf(double moment)
{
    userID = loggedInUserId();
    id = insertDated(*this, moment);
}

void WFExecutionInfo::updateOnWorkflowSwitch()
{
    if (!endTime) {
        LOG_ERROR(QStringLiteral("WFExecutionInfo: can't close an execution without an end time...."));
        return;
    }
    // No stored duration is ever negative.
    timeSpent = std::max(0.0, timeSpent);
    inactiveTime = std::clamp(inactiveTime, 0.0, timeSpent);
    updateOwnRow(QStringLiteral("endTime=?, timeSpent=?, inactiveTime=?,done=1, earnedPoints=?"),
              {*endTime, timeSpent, inactiveTime, earnedPoints, id});
}

void WFExecutionInfo::updateInactiveTime()
{
    updateOwnRow(QStringLiteral("inactiveTime=?, done=1"), {inactiveTime, id});
}

void WFExecutionInfo::updateTimeSpentToTillNow() { updateTimeSpentTo(nowSeconds()); }

void WFExecutionInfo::updateTimeSpentTo(double moment)
{
    if (!startTime) {
        LOG_ERROR(QStringLiteral("WFExecutionInfo: can't refresh an execution without a start time...."));
        return;
    }
    // Never negative, whatever the wall clock did since the start.
    timeSpent = std::max(0.0, moment - *startTime);
    updateOwnRow(QStringLiteral("timeSpent=?, done=0, earnedPoints=?"), {timeSpent, earnedPoints, id});
}

TimeStats WFExecutionInfo::getTimeStats(const QString& forDate)
{
    return timeStats(forDate, userFilter(QStringLiteral(" and ")));
}

TimeStats WFExecutionInfo::getTimeStatsOf(const QString& forDate, const QString& userId)
{
    return timeStats(forDate, {QStringLiteral(" and userID = ?"), {userId}});
}

TimeStats WFExecutionInfo::timeStats(const QString& forDate, const SqlFilter& filter)
{
    TimeStats stats;
    const auto rows = queryOnQueue(QStringLiteral("select sum(timeSpent) as ts,sum(inactiveTime) as it from ") + tableName
                                       + QStringLiteral(" where date=? and timeSpent > 0 and (timeSpent-inactiveTime) > 0 ")
                                       + filter.sql,
                                   QVariantList{forDate} + filter.values, QString());
    if (!rows.empty()) {
        stats.totalTimeSpent = rows.front().real(u"ts");
        stats.totalInactiveTime = rows.front().real(u"it");
        stats.totalActiveTime = stats.totalTimeSpent - stats.totalInactiveTime;
    }
    return stats;
}

double WFExecutionInfo::getTodaysActiveTime(const std::optional<QString>& day, bool inSeconds)
{
    const QString forDate = day && !day->isEmpty() ? *day : dayText(now());
    const double active = getTimeStats(forDate).totalActiveTime;
    return inSeconds ? active : active / 60.0;
}

double WFExecutionInfo::getTodaysActiveTimeOf(const std::optional<QString>& userId)
{
    return timeStats(dayText(now()), userFilterOf(userId, QStringLiteral(" and "))).totalActiveTime / 60.0;
}

std::optional<RecordDictionary> WFExecutionInfo::getDictionaryOfData() const
{
    RecordDictionary data;
    data.insert("id", id);
    putIfSet(data, "workflowName", workflowName);
    data.insert("workflowID", workflowID);
    data.insert("timeSpent", timeSpent);
    putIfSet(data, "startTime", startTime);
    putIfSet(data, "endTime", endTime);
    data.insert("inactiveTime", inactiveTime);
    putIfSet(data, "date", date);
    putIfSet(data, "hour", hour);
    putIfSet(data, "dateLastTried", dateLastTried);
    data.insert("lastError", lastError);
    data.insert("done", done);
    data.insert("retryCount", retryCount);
    data.insert("weekNumber", weekNumber);
    data.insert("year", year);
    putIfSet(data, "userID", userID);
    putIfSet(data, "serverid", serverid);
    data.insert("earnedPoints", earnedPoints);
    return data;
}

QString WFExecutionInfo::description() const
{
    return QStringLiteral("WorkflowName: ") + workflowName.value_or(QString()) + QStringLiteral(", TimeSpent: ")
           + shortestDecimal(timeSpent) + QStringLiteral(" Date:") + date.value_or(QString()) + QStringLiteral(" Hour:")
           + QString::number(hour.value_or(-1));
}

}  // namespace velmora
