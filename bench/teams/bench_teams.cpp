// The team points of one calculation on the one-year database, for a user in 3 and in 10 teams: it runs
// inside every 60-second calculation (target: under 1 ms median for 3 teams).
#include "../database/yeardatabase.h"

#include "foundation/userdefaults.h"
#include "teams/teaminfo.h"
#include "teams/teampointsrecorder.h"

#include <benchmark/benchmark.h>

namespace velmora {
namespace {

void saveTeamPoints(benchmark::State& state)
{
    bench::YearDatabase& year = bench::year();
    QTemporaryDir settings;
    UserDefaults defaults(settings.filePath("Velmora.conf"));
    TeamMemberships memberships;
    for (int i = 0; i < state.range(0); ++i)
        memberships.emplace(QStringLiteral("team-%1").arg(i), QStringLiteral("member-%1").arg(i));
    TeamInfo::save(defaults, memberships);
    TeamPointsRecorder recorder(defaults, *year.db);
    for (auto _ : state)
        recorder.saveTeamPoints(1, 12, 64.5);
}
BENCHMARK(saveTeamPoints)->Arg(3)->Arg(10)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

}  // namespace
}  // namespace velmora

BENCHMARK_MAIN();
