#pragma once
// A workflow execution: one uninterrupted stretch of work inside one workflow (`wf_execution_info`).
#include "database/basemodel.h"
#include "database/dbmanager.h"

namespace velmora {

class UserSessionTrackingInfo;

// Active, inactive and total seconds of one day.
struct TimeStats {
    double totalActiveTime = 0;
    double totalInactiveTime = 0;
    double totalTimeSpent = 0;
};

class WFExecutionInfo : public BaseModel {
public:
    explicit WFExecutionInfo(DBManager& database = DBManager::shared());

    qint64 id = -1;
    std::optional<QString> workflowName;
    qint64 workflowID = -1;
    std::optional<double> startTime;
    std::optional<double> endTime;
    double timeSpent = 0;
    double inactiveTime = 0;
    std::optional<QString> date;
    std::optional<qint64> hour;
    std::optional<QDateTime> dateLastTried;
    QString lastError;
    qint64 done = 0;  // 0 running or changed, 1 closed or inactive time written, 2 uploaded and acknowledged
    qint64 retryCount = 0;
    qint64 weekNumber = 0;
    qint64 year = 0;
    double lastFocusStats = 0;  // not stored: the calculator's value between two Focus calculations
    std::optional<QString> userID;
    std::optional<QString> serverid;
    qint64 earnedPoints = 0;
    std::shared_ptr<UserSessionTrackingInfo> userSessionInfo;  // not stored; never set

    // The record's row: `id`, or the row its insert created once that landed.
    qint64 rowId() const { return rowIdOr(id); }

    using BaseModel::insert;
    // Stores the record as a new row stamped with the current day, hour, week and user.
    void insert() override;
    // The same, stamped with the day and hour of `moment` (a record kept in memory while the database could
    // not be written is stored as of its start).
    void insertAsOf(double moment);
    // Closes the execution (inactive time at most the time spent); needs endTime.
    virtual void updateOnWorkflowSwitch();
    // Removes the execution's row: an execution that never held any time.
    void discard() { deleteOwnRow(id); }
    virtual void updateInactiveTime();
    // timeSpent = now - startTime, written with the earned points; needs startTime.
    virtual void updateTimeSpentToTillNow();
    // The same up to `moment` (a calculation run that comes late writes the time of its own minute).
    void updateTimeSpentTo(double moment);
    // The current user's executions of a day ("yyyy-MM-dd") with positive time spent and active time.
    virtual TimeStats getTimeStats(const QString& forDate);
    // The same for the executions of `userId`, whoever is signed in (an upload's user).
    TimeStats getTimeStatsOf(const QString& forDate, const QString& userId);
    // The current user's active time of a day (today when none), in minutes, or in seconds on request.
    virtual double getTodaysActiveTime(const std::optional<QString>& day = std::nullopt, bool inSeconds = false);
    // Today's active minutes of `userId`'s executions (of those without a user when none), whoever is
    // signed in.
    double getTodaysActiveTimeOf(const std::optional<QString>& userId);

    std::optional<RecordDictionary> getDictionaryOfData() const override;
    QString description() const;

private:
    TimeStats timeStats(const QString& forDate, const SqlFilter& filter);
};

}  // namespace velmora
