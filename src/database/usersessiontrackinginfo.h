#pragma once
// A user's work session on a workflow (`user_sessions_info`). Nothing saves sessions yet; the record
// completes the schema and the record layer (the generic update, delete and look-ups apply).
#include "database/basemodel.h"
#include "database/dbmanager.h"

namespace velmora {

class UserSessionTrackingInfo : public BaseModel {
public:
    explicit UserSessionTrackingInfo(DBManager& database = DBManager::shared());

    qint64 id = -1;
    std::optional<QString> workflowName;
    std::optional<double> startTime;
    std::optional<double> endTime;
    double timeSpent = 0;
    double inactiveTime = 0;
    std::optional<QString> date;
    std::optional<qint64> hour;
    qint64 year = 0;
    std::optional<QString> userID;
    std::optional<QString> serverID;
    std::optional<QDateTime> dateLastTried;
    QString lastError;
    qint64 done = 0;
    qint64 retryCount = 0;

    std::optional<RecordDictionary> getDictionaryOfData() const override;
    QString description() const;

protected:
    virtual QString kindName() const { return QStringLiteral("UserSessionTrackingInfo"); }
};

}  // namespace velmora
