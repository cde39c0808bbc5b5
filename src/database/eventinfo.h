#pragma once
// Counted input events: one row of `event_info` per date and hour, to which every batch adds its count.
#include "database/basemodel.h"
#include "database/dbmanager.h"
#include "foundation/enums.h"

namespace velmora {

class EventInfo : public BaseModel {
public:
    explicit EventInfo(DBManager& database = DBManager::shared());

    qint64 id = -1;
    std::optional<EventType> eventType;
    std::optional<qint64> eventCount;
    std::optional<QString> activeTaskName;
    std::optional<double> createTime;
    std::optional<QString> date;
    std::optional<qint64> hour;
    std::optional<qint64> minute;
    std::optional<QDateTime> dateLastTried;
    QString lastError;
    qint64 done = 0;
    qint64 retryCount = 0;
    std::optional<QString> userID;

    using BaseModel::insert;
    // Adds eventCount to the row of the current date and hour, or creates that row.
    void insert() override;
    std::optional<RecordDictionary> getDictionaryOfData() const override;
    QString description() const;
};

}  // namespace velmora
