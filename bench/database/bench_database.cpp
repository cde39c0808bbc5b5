// The database on one year of daily use: the saves and reads that run every minute, at every upload and
// whenever the statistics or the workflows are shown.
#include "database/connection.h"
#include "database/databasequeue.h"
#include "database/dbmanager.h"
#include "database/pointsinfo.h"
#include "database/taskinfo.h"
#include "database/teampointsinfo.h"
#include "foundation/datehelpers.h"
#include "foundation/manualclock.h"
#include "foundation/signedinstate.h"
#include "yeardatabase.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>

using namespace velmora;

namespace {

using bench::lastDay;
using bench::year;

void BM_SaveTaskThroughQueue(benchmark::State& state)
{
    auto& y = year();
    for (auto _ : state) {
        TaskInfo task(*y.db);
        task.wfExecutionID = 1;
        task.taskName = QStringLiteral("Editor");
        task.startTime = y.clock.now();
        task.insert();
        benchmark::DoNotOptimize(task.id);
    }
}
BENCHMARK(BM_SaveTaskThroughQueue)->Unit(benchmark::kMicrosecond);

void BM_SaveTodaysPointsThroughQueue(benchmark::State& state)
{
    auto& y = year();
    PointsInfo points(*y.db);
    points.loadTodaysRecord();
    for (auto _ : state) {
        points.numPoints += 1;
        points.insert();
    }
}
BENCHMARK(BM_SaveTodaysPointsThroughQueue)->Unit(benchmark::kMicrosecond);

void BM_TodaysPointsLookup(benchmark::State& state)
{
    auto& y = year();
    for (auto _ : state) {
        PointsInfo points(*y.db);
        benchmark::DoNotOptimize(points.loadTodaysRecord());
    }
}
BENCHMARK(BM_TodaysPointsLookup)->Unit(benchmark::kMicrosecond);

// The user's workflows with their applications, on the read connection.
void BM_UserWorkflowsLoad(benchmark::State& state)
{
    auto& y = year();
    for (auto _ : state) {
        int apps = 0;
        y.db->sharedDatabase().read([&](Connection& c) {
            const auto workflows = c.query("select * from workflows_info  where userid = ? order by id asc", {y.year.userId});
            for (const Row& workflow : workflows.value_or(std::vector<Row>{})) {
                const auto rows = c.query("select * from workflow_app_info where workflowID=?", {workflow.integer(u"id")});
                apps += rows ? int(rows->size()) : 0;
            }
        });
        benchmark::DoNotOptimize(apps);
    }
}
BENCHMARK(BM_UserWorkflowsLoad)->Unit(benchmark::kMicrosecond);

// One week of the personal statistics: the week's points rows, each day's active time, the longest focus,
// and the week's points sum.
void BM_WeekSums(benchmark::State& state)
{
    auto& y = year();
    const WeekOfYear week = weekOfYear(y.clock.nowDateTime());
    const QStringList days = datesOfWeek(QDateTime(lastDay.addDays(1 - lastDay.dayOfWeek()), QTime(12, 0)));
    for (auto _ : state) {
        qint64 total = 0;
        y.db->sharedDatabaseQueue().inDatabase([&](Connection& c) {
            const auto points = c.query("select * from points_info where weekNumber=? and year=?  and userid = ? order by id asc",
                                        {week.weekNumber, week.year, y.year.userId});
            for (const Row& row : points.value_or(std::vector<Row>{})) {
                const auto active = c.query(
                    "select sum(timeSpent)-sum(inactiveTime) as activeTime from wf_execution_info where weekNumber=? and "
                    "year=? and date = ? and timeSpent > 0  and userid = ? order by date asc",
                    {week.weekNumber, week.year, row.text(u"date").value_or(days.front()), y.year.userId});
                total += active && !active->empty() ? active->front().integer(u"activeTime") : 0;
            }
            const auto focus = c.query("select max(timeSpent - inactiveTime) as maxFocus from wf_execution_info where "
                                       "weekNumber=? and year = ? and endTime >= 0  and userid = ?",
                                       {week.weekNumber, week.year, y.year.userId});
            total += focus && !focus->empty() ? focus->front().integer(u"maxFocus") : 0;
        });
        total += PointsInfo(*y.db).getCurrentWeekPoints();
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_WeekSums)->Unit(benchmark::kMicrosecond);

void BM_PendingTeamPointsBatch(benchmark::State& state)
{
    auto& y = year();
    y.db->setDeviceServerIdProvider([] { return QStringLiteral("device-1"); });
    for (auto _ : state) {
        const auto pending = TeamPointsInfo(*y.db).getPendingTeamPoints();
        benchmark::DoNotOptimize(pending.size());
    }
}
BENCHMARK(BM_PendingTeamPointsBatch)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
