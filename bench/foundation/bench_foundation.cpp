// Why the date formatters are cached per thread.
#include "foundation/datehelpers.h"

#include <benchmark/benchmark.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>

#include <QDateTime>

namespace {

const QDateTime sampleTime = QDateTime(QDate(2026, 12, 13), QTime(14, 30));

void cachedDayText(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(velmora::formatDate(sampleTime, QStringLiteral("yyyy-MM-dd")));
}
BENCHMARK(cachedDayText);

void freshFormatterPerDayText(benchmark::State& state)
{
    for (auto _ : state) {
        UErrorCode status = U_ZERO_ERROR;
        icu::SimpleDateFormat formatter(icu::UnicodeString(u"yyyy-MM-dd"), icu::Locale("en_US"), status);
        icu::UnicodeString out;
        formatter.format(UDate(sampleTime.toMSecsSinceEpoch()), out);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(freshFormatterPerDayText);

}  // namespace

BENCHMARK_MAIN();
