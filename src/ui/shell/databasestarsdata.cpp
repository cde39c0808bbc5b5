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

// Read on the main thread after each minute's run: never behind the writes another program keeps pending
// (a figure that cannot be read now reads as none, and the check comes again next minute).
template <typename Record>
Record readerOn(DBManager& database)
{
    Record record(database);
    record.readsWithoutWaiting = true;
    return record;
}

long long DatabaseStarsData::currentWeekPoints() { return readerOn<PointsInfo>(m_database).getCurrentWeekPoints(); }
long long DatabaseStarsData::totalPoints() { return readerOn<PointsInfo>(m_database).getTotalPoints(); }
double DatabaseStarsData::todaysActiveMinutes() { return readerOn<WFExecutionInfo>(m_database).getTodaysActiveTime(); }

bool DatabaseStarsData::hasUserDefinedWorkflow()
{
    for (const auto& workflow : m_workflows.getWorkflows())
        if (workflow && workflow->workflowType == QStringLiteral("User"))
            return true;
    return false;
}

}  // namespace velmora
