// The weekly statistics and the graph data of one week on a database of one year of use.
#include "../database/yeardatabase.h"
#include "ui/stats/graphstatshelper.h"
#include "ui/stats/weekgraphdata.h"

#include <benchmark/benchmark.h>

using namespace velmora;

namespace {

using bench::lastDay;
using bench::year;

// The current week (compared with its partial week before) and a week half a year back.
void BM_WeeklyStatistics(benchmark::State& state)
{
    auto& y = year();
    const GraphStatsHelper helper(*y.db, y.clock);
    const WeekDetails week = WeekDetails::of(QDateTime(lastDay.addDays(-7 * state.range(0)), QTime(12, 0)));
    for (auto _ : state) {
        const ComparedWeekStats result = helper.getComparedStatsForWeek(week);
        if (!result.stats || result.stats->daysStats.empty()) {
            state.SkipWithError("no statistics");
            break;
        }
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
        if (!result.stats) {
            state.SkipWithError("no statistics");
            break;
        }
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
