#include "database/eventinfo.h"

#include "database/connection.h"
#include "foundation/log.h"

namespace velmora {

EventInfo::EventInfo(DBManager& database) : BaseModel(database)
{
    tableName = QStringLiteral("event_info");
    idColumnName = QStringLiteral("id");
    idColumnAutoIncreases = true;
    columnList = {"id", "eventType", "eventCount", "activeTaskName", "date", "hour", "minute",
                  "dateLastTried", "lastError", "done", "retryCount", "userID"};
}

void EventInfo::insert()
{
    const TimeStamp stamp = timeStamp(now());
    userID = loggedInUserId();
    inDatabase([&](Connection& db) {
        const QVariantMap criteria{{"hour", stamp.hour ? QVariant(*stamp.hour) : QVariant()}, {"date", stamp.date}};
        const auto rows = getRecordsWithAndCriteria(criteria, db);
        if (!rows.empty()) {
            const Row& row = rows.front();
            const qint64 total = row.integer(u"eventCount") + eventCount.value_or(0);
            if (!db.execute(QStringLiteral("update event_info set eventCount=? where id=?"),
                            {total, row.integer(u"id")})) {
                LOG_ERROR(QStringLiteral("Unable to update record in ") + tableName + QStringLiteral(", error - ")
                          + db.lastErrorMessage());
            }
            return;
        }
        date = stamp.date;
        lastInsertRowID.reset();  // a failed insert must not leave an earlier row id
        insert(db);
        if (lastInsertRowID)
            id = *lastInsertRowID;
    });
}

std::optional<RecordDictionary> EventInfo::getDictionaryOfData() const
{
    RecordDictionary data;
    data.insert("id", id);
    if (eventType)
        data.insert("eventType", rawValue(*eventType));
    putIfSet(data, "eventCount", eventCount);
    putIfSet(data, "activeTaskName", activeTaskName);
    putIfSet(data, "createTime", createTime);
    putIfSet(data, "date", date);
    putIfSet(data, "hour", hour);
    putIfSet(data, "minute", minute);
    putIfSet(data, "dateLastTried", dateLastTried);
    data.insert("lastError", lastError);
    data.insert("done", done);
    data.insert("retryCount", retryCount);
    putIfSet(data, "userID", userID);
    return data;
}

QString EventInfo::description() const
{
    return QStringLiteral("TaskName: ") + (eventType ? rawValue(*eventType) : QString()) + QStringLiteral(", EventCount: ")
           + QString::number(eventCount.value_or(-1)) + QStringLiteral(" Date:") + date.value_or(QString())
           + QStringLiteral(" Hour:") + QString::number(hour.value_or(0));
}

}  // namespace velmora
