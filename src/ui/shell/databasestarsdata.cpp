#include "ui/shell/databasestarsdata.h"

#include "database/pointsinfo.h"
#include "database/wfexecutioninfo.h"
#include "tracking/workflowhelper.h"

namespace velmora {

DatabaseStarsData::DatabaseStarsData(DBManager& database, WorkflowHelper& workflows)
    : m_database(database)
    , m_workflows(workflows)
{
}

long long DatabaseStarsData::currentWeekPoints() { return PointsInfo(m_database).getCurrentWeekPoints(); }
long long DatabaseStarsData::totalPoints() { return PointsInfo(m_database).getTotalPoints(); }
double DatabaseStarsData::todaysActiveMinutes() { return WFExecutionInfo(m_database).getTodaysActiveTime(); }

bool DatabaseStarsData::hasUserDefinedWorkflow()
{
    for (const auto& workflow : m_workflows.getWorkflows())
        if (workflow && workflow->workflowType == QStringLiteral("User"))
            return true;
    return false;
}

}  // namespace velmora
