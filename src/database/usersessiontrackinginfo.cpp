#include "database/usersessiontrackinginfo.h"

namespace velmora {

UserSessionTrackingInfo::UserSessionTrackingInfo(DBManager& database) : BaseModel(database)
{
    tableName = QStringLiteral("user_sessions_info");
    idColumnName = QStringLiteral("id");
    idColumnAutoIncreases = true;
    columnList = {"id", "workflowName", "startTime", "endTime", "timeSpent", "inactiveTime", "date", "hour",
                  "dateLastTried", "lastError", "done", "retryCount", "year", "userID", "serverID"};
}

std::optional<RecordDictionary> UserSessionTrackingInfo::getDictionaryOfData() const
{
    RecordDictionary data;
    data.insert("id", id);
    putIfSet(data, "workflowName", workflowName);
    putIfSet(data, "startTime", startTime);
    putIfSet(data, "endTime", endTime);
    data.insert("timeSpent", timeSpent);
    data.insert("inactiveTime", inactiveTime);
    putIfSet(data, "date", date);
    putIfSet(data, "hour", hour);
    putIfSet(data, "dateLastTried", dateLastTried);
    data.insert("lastError", lastError);
    data.insert("done", done);
    data.insert("retryCount", retryCount);
    data.insert("year", year);
    putIfSet(data, "userID", userID);
    putIfSet(data, "serverID", serverID);
    return data;
}

QString UserSessionTrackingInfo::description() const
{
    return kindName() + QStringLiteral(": ") + workflowName.value_or(QString()) + QStringLiteral(", TimeSpent: ")
           + shortestDecimal(timeSpent) + QStringLiteral(" Date:") + date.value_or(QString()) + QStringLiteral(" Hour:")
           + QString::number(hour.value_or(-1));
}

}  // namespace velmora
