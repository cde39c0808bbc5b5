#include "database/taskinfo.h"

#include "database/connection.h"
#include "foundation/log.h"

#include <algorithm>

namespace velmora {

TaskInfo::TaskInfo(DBManager& database) : BaseModel(database)
{
    tableName = QStringLiteral("task_info");
    idColumnName = QStringLiteral("id");
    idColumnAutoIncreases = true;
    columnList = {"id", "wfExecutionID", "taskName", "startTime", "endTime", "timeSpent", "inactiveTime", "date",
                  "hour", "weekNumber", "year", "dateLastTried", "lastError", "done", "retryCount", "userID",
                  "serverid"};
}

void TaskInfo::insert() { insertAsOf(nowSeconds()); }

void TaskInfo::insertAsOf(double moment)
{
    userID = loggedInUserId();
    id = insertDated(*this, moment);
}

void TaskInfo::updateOnTaskSwitch()
{
    if (!endTime) {
        LOG_ERROR(QStringLiteral("TaskInfo: can't close a task without an end time...."));
        return;
    }
    // No stored duration is ever negative.
    timeSpent = std::max(0.0, timeSpent);
    inactiveTime = std::clamp(inactiveTime, 0.0, timeSpent);
    updateOwnRow(QStringLiteral("endTime=?, timeSpent=?, inactiveTime=?, done=1"), {*endTime, timeSpent, inactiveTime, id});
}

void TaskInfo::updateInactiveTime()
{
    updateOwnRow(QStringLiteral("inactiveTime=?, done=0"), {inactiveTime, id});
}

// Each row's active seconds, never below nothing: a running task has booked idle time but keeps its time
// spent as last stored (0) until it closes, and rows an earlier version left may hold more idle time than
// time spent. Subtracting the sums would let such rows eat other rows' time, or go below zero.
QString TaskInfo::activeSecondsSum()
{
    return QStringLiteral("sum(max(timeSpent - inactiveTime, 0))");
}

QMap<QString, int> TaskInfo::getMostActiveTask()
{
    const SqlFilter filter = userFilter(QStringLiteral(" where "));
    QMap<QString, int> result;
    const auto rows = queryOnQueue(QStringLiteral("select taskName, ") + activeSecondsSum() + QStringLiteral(" as timeSpent from ")
                                       + tableName + QStringLiteral(" ") + filter.sql
                                       + QStringLiteral(" group by taskName order by timeSpent desc limit 3"),
                                   filter.values, QStringLiteral("Unable to get task record in"));
    for (const Row& row : rows) {
        if (const auto name = row.text(u"taskName"))
            result.insert(*name, row.int32(u"timeSpent"));
    }
    return result;
}

int TaskInfo::getTotalActiveTime(const std::optional<QString>& day)
{
    const SqlFilter filter = userFilter(QStringLiteral(" and "));
    QString sql = QStringLiteral("select ") + activeSecondsSum() + QStringLiteral(" as activeTimeSpent from ") + tableName
                  + QStringLiteral(" WHERE taskName != ? ") + filter.sql;
    QVariantList values = QVariantList{QStringLiteral("loginwindow")} + filter.values;
    if (day && !day->isEmpty()) {
        sql += QStringLiteral(" AND date = ?");
        values << *day;
    }
    const auto rows = queryOnQueue(sql, values, QStringLiteral("Unable to get points record in"));
    return rows.empty() ? 0 : rows.front().int32(u"activeTimeSpent");
}

std::optional<RecordDictionary> TaskInfo::getDictionaryOfData() const
{
    RecordDictionary data;
    data.insert("id", id);
    putIfSet(data, "taskName", taskName);
    data.insert("wfExecutionID", wfExecutionID);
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
    return data;
}

QString TaskInfo::description() const
{
    return QStringLiteral("TaskName: ") + taskName.value_or(QString()) + QStringLiteral(", TimeSpent: ")
           + shortestDecimal(timeSpent) + QStringLiteral(" Date:") + date.value_or(QString()) + QStringLiteral(" Hour:")
           + QString::number(hour.value_or(-1));
}

}  // namespace velmora
