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
    if (workflowName)
        data.insert("workflowName", *workflowName);
    if (startTime)
        data.insert("startTime", *startTime);
    if (endTime)
        data.insert("endTime", *endTime);
    data.insert("timeSpent", timeSpent);
    data.insert("inactiveTime", inactiveTime);
    if (date)
        data.insert("date", *date);
    if (hour)
        data.insert("hour", *hour);
    if (dateLastTried)
        data.insert("dateLastTried", *dateLastTried);
    data.insert("lastError", lastError);
    data.insert("done", done);
    data.insert("retryCount", retryCount);
    data.insert("year", year);
    if (userID)
        data.insert("userID", *userID);
    if (serverID)
        data.insert("serverID", *serverID);
    return data;
}

QString UserSessionTrackingInfo::description() const
{
    return kindName() + QStringLiteral(": ") + workflowName.value_or(QString()) + QStringLiteral(", TimeSpent: ")
           + shortestDecimal(timeSpent) + QStringLiteral(" Date:") + date.value_or(QString()) + QStringLiteral(" Hour:")
           + QString::number(hour.value_or(-1));
}

}  // namespace velmora
