#pragma once
// One day's totals of points, active minutes and Productivity of a user for one team (`team_points_info`).
#include "database/basemodel.h"
#include "database/dbmanager.h"

#include <vector>

namespace velmora {

class TeamPointsInfo : public BaseModel {
public:
    static constexpr int pendingBatchSize = 50;

    explicit TeamPointsInfo(DBManager& database = DBManager::shared());

    qint64 id = -1;
    std::optional<QString> date;
    qint64 numPoints = 0;
    double activeMinutes = 0;
    std::optional<double> lastUpdatedTime;
    // Saving: the value to add; stored: the sum; read by getPendingTeamPoints(): the average per minute.
    double productivity = -1;
    std::optional<QString> userID;
    std::optional<QString> teamID;
    std::optional<QString> memberID;
    std::optional<QString> lastError;
    std::optional<bool> done;  // the column holds 0 pending, 1 acknowledged, 3 rejected
    std::optional<QString> deviceID;  // not stored: filled for the upload

    using BaseModel::insert;
    // Adds the amounts to the row of today, the user, the team and the membership, or inserts that row.
    void insert() override;
    // Up to 50 pending rows with active minutes, oldest first, ready for upload.
    virtual std::vector<TeamPointsInfo> getPendingTeamPoints();
    // Sets the upload state of the rows with these ids.
    virtual void updateStatusTo(qint64 status, const std::vector<qint64>& ids);

    std::optional<RecordDictionary> getDictionaryOfData() const override;
    QString description() const;
};

}  // namespace velmora
