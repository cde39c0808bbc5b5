/*
 * Writes the same increments as one row for each membership that TeamInfo loads from the user
 * defaults. An unreadable map or an empty one leaves the database untouched.
 */
#include "teams/teampointsrecorder.h"

#include "database/teampointsinfo.h"
#include "foundation/log.h"
#include "teams/teaminfo.h"

#include <algorithm>

namespace velmora {

TeamPointsRecorder::TeamPointsRecorder(UserDefaults& defaults, DBManager& database)
    : m_defaults(defaults), m_database(database)
{
}

void TeamPointsRecorder::saveTeamPoints(double activeMinutes, qint64 points, double productivity)
{
    const auto memberships = TeamInfo::load(m_defaults);
    if (!memberships)
        return;
    for (const auto& [team, member] : *memberships) {
        if (team.isEmpty() || member.isEmpty()) {
            LOG_ERROR(QStringLiteral("Unable to add stats to team as team details are invalid ") + team +
                      QStringLiteral(" and ") + member);
            // A bad pair costs only its own row; the loop goes on with the other teams.
            continue;
        }
        TeamPointsInfo row(m_database);
        row.writesInBackground = true;  // also called on the main thread, which never waits for the database
        // A negative time such as -2.5 goes in as 0.0, while points and productivity are passed on
        // as given.
        row.activeMinutes = std::max(0.0, activeMinutes);
        row.numPoints = points;
        row.productivity = productivity;
        row.teamID = team;
        row.memberID = member;
        row.insert();
    }
}

}  // namespace velmora
