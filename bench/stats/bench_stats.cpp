// The weekly statistics and the graph data of one week on a database of one year of use.
#include "../database/yearofuse.h"
#include "database/connection.h"
#include "database/databasequeue.h"
#include "database/dbmanager.h"
#include "foundation/manualclock.h"
#include "foundation/signedinstate.h"
#include "ui/stats/graphstatshelper.h"
#include "ui/stats/weekgraphdata.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>

using namespace velmora;

namespace {

// The last generated day, a Friday, at 15:00: "today" for every benchmark.
const QDate lastDay(2026, 11, 27);

struct YearDatabase {
    QTemporaryDir folder;
    ManualClock clock{double(QDateTime(lastDay, QTime(15, 0)).toSecsSinceEpoch())};
    std::shared_ptr<SettableSignedInState> signedIn = std::make_shared<SettableSignedInState>();
    std::unique_ptr<DBManager> db;
    bench::YearOfUse year;

    YearDatabase()
    {
        db = std::make_unique<DBManager>(folder.path(), signedIn, clock);
        signedIn->set(UserState::Authorized, year.userId, year.enterpriseId);
        const long long rows = bench::generateYearOfUse(*db, year, lastDay);
        db->sharedDatabaseQueue().inDatabase([](Connection& c) { c.execute("pragma wal_checkpoint(TRUNCATE)"); });
        std::fprintf(stderr, "year of use: %lld rows, %.1f MB\n", rows,
                     double(QFileInfo(db->pathToDatabase()).size()) / (1024.0 * 1024.0));
    }
};

YearDatabase& year()
{
    static YearDatabase database;
    return database;
}

// The current week (compared with its partial week before) and a week half a year back.
void BM_WeeklyStatistics(benchmark::State& state)
{
    auto& y = year();
    const GraphStatsHelper helper(*y.db, y.clock);
    const WeekDetails week = WeekDetails::of(QDateTime(lastDay.addDays(-7 * state.range(0)), QTime(12, 0)));
    for (auto _ : state) {
        const ComparedWeekStats result = helper.getComparedStatsForWeek(week);
        if (!result.stats || result.stats->daysStats.empty())
            state.SkipWithError("no statistics");
        benchmark::DoNotOptimize(result.stats->averageProd);
    }
}
BENCHMARK(BM_WeeklyStatistics)->Arg(0)->Arg(26)->Unit(benchmark::kMillisecond);

// What a week load costs the screen: the statistics and the three curves and markers of the graph.
void BM_WeeklyStatisticsAndGraphData(benchmark::State& state)
{
    auto& y = year();
    const GraphStatsHelper helper(*y.db, y.clock);
    const WeekDetails week = WeekDetails::of(QDateTime(lastDay.addDays(-14), QTime(12, 0)));
    for (auto _ : state) {
        const ComparedWeekStats result = helper.getComparedStatsForWeek(week);
        const WeekGraphData graph(*result.stats);
        size_t drawn = 0;
        for (GraphType plot : {GraphType::ActiveTimeGraph, GraphType::PointsGraph, GraphType::ProductivityGraph})
            drawn += graph.points(plot).size();
        for (int day = 1; day <= 7; ++day)
            drawn += graph.markerLine(day).size();
        benchmark::DoNotOptimize(drawn);
    }
}
BENCHMARK(BM_WeeklyStatisticsAndGraphData)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
