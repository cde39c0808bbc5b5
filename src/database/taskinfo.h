#pragma once
// A task: one stretch of time with one application in front inside one workflow execution (`task_info`).
#include "database/basemodel.h"
#include "database/dbmanager.h"

#include <QMap>

namespace velmora {

class TaskInfo : public BaseModel {
public:
    explicit TaskInfo(DBManager& database = DBManager::shared());

    qint64 id = -1;
    qint64 wfExecutionID = -1;
    std::optional<QString> taskName;
    std::optional<double> startTime;
    std::optional<double> endTime;
    double timeSpent = 0;
    double inactiveTime = 0;
    std::optional<QString> date;
    std::optional<qint64> hour;
    std::optional<QDateTime> dateLastTried;
    QString lastError;
    qint64 done = 0;  // 0 open, 1 closed, 2 uploaded and acknowledged
    qint64 retryCount = 0;
    qint64 weekNumber = 0;
    qint64 year = 0;
    std::optional<QString> userID;
    std::optional<QString> serverid;
    // Not stored: filled by the tracker for the workflow helper.
    std::optional<QString> appID;
    std::optional<QString> appPath;

    // The record's row: `id`, or the row its insert created once that landed.
    qint64 rowId() const { return rowIdOr(id); }

    using BaseModel::insert;
    // Stores the record as a new row stamped with the current day, hour, week and user.
    void insert() override;
    // The same, stamped with the day and hour of `moment` (a record kept in memory while the database could
    // not be written is stored as of its start).
    void insertAsOf(double moment);
    // Closes the task: end, time spent and inactive time (at most the time spent); needs endTime.
    void updateOnTaskSwitch();
    // Removes the task's row: a task that never held any time.
    void discard() { deleteOwnRow(id); }
    // Writes the inactive time of a running task and makes it pending again.
    void updateInactiveTime();
    // The current user's three applications with the most active seconds.
    QMap<QString, int> getMostActiveTask();
    // The current user's active seconds of one day ("yyyy-MM-dd"), or of all days when no day is given.
    int getTotalActiveTime(const std::optional<QString>& day = std::nullopt);

    std::optional<RecordDictionary> getDictionaryOfData() const override;
    QString description() const;

private:
    static QString activeSecondsSum();
};

}  // namespace velmora
