#pragma once
// After every calculation and task completion: the same increments once per cached team membership, into the
// day's pending team-points row of that team.
#include "tracking/servicehooks.h"

namespace velmora {

class DBManager;
class UserDefaults;

class TeamPointsRecorder final : public TeamPointsSaver {
public:
    TeamPointsRecorder(UserDefaults& defaults, DBManager& database);
    // Safe from any thread: the memberships are only read, the rows go through the database queue.
    void saveTeamPoints(double activeMinutes, qint64 points, double productivity) override;

private:
    UserDefaults& m_defaults;
    DBManager& m_database;
};

}  // namespace velmora
