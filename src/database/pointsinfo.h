#pragma once
// The points and accumulated productivity of one day and user (`points_info`).
#include "database/basemodel.h"
#include "database/dbmanager.h"

namespace velmora {

class PointsInfo : public BaseModel {
public:
    static constexpr int pointsPerStar = 200;

    explicit PointsInfo(DBManager& database = DBManager::shared());

    qint64 id = -1;
    std::optional<QString> date;
    qint64 numPoints = 0;
    std::optional<double> lastUpdatedTime;
    double productivity = -1.0;
    qint64 bonusPoints = 0;
    qint64 weekNumber = 0;
    qint64 year = 0;
    qint64 productivity_mins = 0;
    std::optional<QString> userID;
    std::optional<QString> EnterpriseID;

    using BaseModel::insert;
    // Saves today's points: updates today's row of the user (and enterprise), or creates it. A write
    // another program keeps from landing stays pending until it lands (waits for its first try unless
    // writesInBackground).
    void insert() override;
    // Points plus bonus points of the current week.
    virtual qint64 getCurrentWeekPoints();
    // Loads today's row into the record; its numPoints, or 0 (record unchanged) without a row.
    virtual qint64 loadTodaysRecord();
    // Adds bonus points to today's row (made when there is none yet) without waiting for the database: the
    // write stays pending until it lands, and "Added" is logged once it has.
    virtual void addBonusPoints(qint64 pointsToAdd);
    // The same for the row of `day` ("yyyy-MM-dd"), waiting for the first try unless writesInBackground:
    // the day's bonus points after it when that try landed.
    std::optional<qint64> addBonusPointsTo(const QString& day, qint64 pointsToAdd);
    // One star for each full 200 points (bonus included) within one week, summed over all weeks.
    virtual qint64 getLifeTimeStarsEarned();
    virtual qint64 getTotalPoints();
    // The days' productivity over their active minutes, over every day with workflow executions.
    virtual qint64 getTotalAverageProductivity();

    std::optional<RecordDictionary> getDictionaryOfData() const override;
    QString description() const;

private:
    // " and userID = ? and EnterpriseID is ?" while Authorized (a user without an enterprise matches the
    // rows without one), " and userID is null" otherwise.
    SqlFilter todaysRowFilter() const;
    // The rows of `day` that pass the filter; nothing when the query failed.
    static std::optional<std::vector<Row>> rowsOfDay(Connection& db, const QString& day, const SqlFilter& filter);
};

}  // namespace velmora
