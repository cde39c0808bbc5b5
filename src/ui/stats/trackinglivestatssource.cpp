/*
 * Answers each question afresh from the tracking object or the database and keeps no result
 * between calls. The tracking object is fetched through m_services each time and tested for null,
 * so the calls work before tracking exists and give an empty answer. Points and active minutes
 * come from record objects built for the one call. completeTask() is the one call here that
 * changes anything: it stores the bonus, passes it to the team points and then resets the
 * calculator.
 */
#include "ui/stats/trackinglivestatssource.h"

#include "database/pointsinfo.h"
#include "database/wfexecutioninfo.h"
#include "foundation/clock.h"
#include "tracking/activitytracking.h"
#include "tracking/eventstracker.h"
#include "tracking/servicehooks.h"
#include "tracking/workflowhelper.h"

namespace velmora {

StatsMap TrackingLiveStatsSource::latestStats()
{
    ActivityTracking* tracking = m_services.tracking();
    return tracking ? tracking->calculator().getLatestStats() : StatsMap{};
}

std::optional<ActiveWorkflow> TrackingLiveStatsSource::activeWorkflow()
{
    ActivityTracking* tracking = m_services.tracking();
    if (!tracking)
        return std::nullopt;
    const auto execution = tracking->tracker().activeWFExecution();
    if (!execution)
        return std::nullopt;
    ActiveWorkflow active;
    active.workflowName = execution->workflowName.value_or(QString());
    active.startTime = execution->startTime.value_or(0);
    active.endTime = execution->endTime;
    active.inactiveTime = execution->inactiveTime;
    // Without an active app the workflow is still returned with its name and times; activeApp and
    // otherApps keep their defaults.
    const WorkflowAppPtr app = tracking->tracker().activeWFApp();
    if (!app)
        return active;
    auto look = [](const WorkflowAppInfo& info) {
        return WorkflowAppLook{info.appIcon, info.appName.value_or(QString()), info.appID.value_or(QString())};
    };
    active.activeApp = look(*app);
    for (const WorkflowPtr& workflow : tracking->workflows().getWorkflows()) {
        // An app without a workflow id matches no workflow, so otherApps stays empty.
        if (!app->workflowID || workflow->id != *app->workflowID)
            continue;
        for (const WorkflowAppPtr& other : workflow->workflowApps) {
            if (other != app)
                active.otherApps.push_back(look(*other));
        }
        // The first workflow with the id settles the list.
        break;
    }
    return active;
}

bool TrackingLiveStatsSource::hasUserWorkflow()
{
    ActivityTracking* tracking = m_services.tracking();
    if (!tracking)
        return false;
    for (const WorkflowPtr& workflow : tracking->workflows().getWorkflows()) {
        if (workflow->workflowType == QStringLiteral("User"))
            return true;
    }
    return false;
}

// The popover is drawn on the main thread: it shows what was stored last and never waits for writes that
// another program holding the file keeps pending.
TodaysPoints TrackingLiveStatsSource::todaysPoints()
{
    PointsInfo points(m_services.database());
    points.readsWithoutWaiting = true;
    // The load has to come before bonusPoints is read from the same object.
    const qint64 numPoints = points.loadTodaysRecord();
    return {numPoints, points.bonusPoints};
}

double TrackingLiveStatsSource::todaysActiveMinutes()
{
    WFExecutionInfo executions(m_services.database());
    executions.readsWithoutWaiting = true;
    return executions.getTodaysActiveTime();
}

std::optional<double> TrackingLiveStatsSource::lastCalculationTime()
{
    ActivityTracking* tracking = m_services.tracking();
    if (!tracking)
        return std::nullopt;
    return tracking->calculator().lastStatsCalculationTimeInterval();
}

void TrackingLiveStatsSource::completeTask(int bonusPoints)
{
    PointsInfo(m_services.database()).addBonusPoints(bonusPoints);
    // Both an unset function and a null result skip the team save. The tracking and database
    // functions are called without such a test, so they must be set.
    if (TeamPointsSaver* teams = m_services.teamPoints ? m_services.teamPoints() : nullptr)
        teams->saveTeamPoints(0, bonusPoints, 0);
    // The bonus is stored before the reset is asked for, and is stored even when there is no
    // tracking.
    if (ActivityTracking* tracking = m_services.tracking())
        tracking->calculator().resetStatsOnTaskComplete();
}

double TrackingLiveStatsSource::now() { return m_services.clock.now(); }

}  // namespace velmora
