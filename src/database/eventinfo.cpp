#include "database/eventinfo.h"

#include "database/connection.h"
#include "database/databasequeue.h"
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
    date = stamp.date;
    // The write works on its own copy: with writesInBackground it runs after this record is gone.
    auto record = std::make_shared<EventInfo>(*this);
    auto landed = std::make_shared<std::atomic<qint64>>(-1);
    auto write = [record, stamp, landed](Connection& db) {
        const QVariantMap criteria{{"hour", stamp.hour ? QVariant(*stamp.hour) : QVariant()}, {"date", stamp.date}};
        const auto rows = db.query(QStringLiteral("select id, eventCount from event_info where hour=:hour and date=:date"),
                                   criteria);
        bool written = false;
        if (rows && !rows->empty()) {
            const Row& row = rows->front();
            const qint64 total = row.integer(u"eventCount") + record->eventCount.value_or(0);
            const QVariant lastEventTime = record->createTime ? QVariant(*record->createTime) : QVariant();
            written = db.execute(QStringLiteral("update event_info set eventCount=?, lastEventTime=coalesce(?, "
                                                "lastEventTime) where id=?"),
                                 {total, lastEventTime, row.integer(u"id")});
        } else if (rows) {
            record->lastInsertRowID.reset();
            record->insert(db);
            written = record->lastInsertRowID.has_value();
            if (written)
                landed->store(*record->lastInsertRowID);
        }
        if (written) {
            LOG_DEBUG(QStringLiteral("Saved events count %1 in database...").arg(record->eventCount.value_or(0)));
            return WriteResult::Done;
        }
        return outcomeOf(db, false,
                         rows && rows->empty() ? QStringLiteral("Unable to save record in event_info")
                                               : QStringLiteral("Unable to update record in event_info"));
    };
    inDatabaseWrite(QStringLiteral("event_info insert"), std::move(write),
                    QStringLiteral("%1 input events").arg(eventCount.value_or(0)));
    if (landed->load() >= 0)
        id = landed->load();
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
    putIfSet(data, "lastEventTime", createTime);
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
