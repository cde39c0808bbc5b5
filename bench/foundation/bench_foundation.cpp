// Why the date formatters are cached per thread, and what a request checksum costs.
#include "foundation/datehelpers.h"
#include "foundation/md5.h"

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

void checksumOfARequest(benchmark::State& state)
{
    // e-mail, device access token, public IP address and the shared key, joined.
    const QByteArray text = QStringLiteral("jane.doe@example.com"
                                           "eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9.eyJpZCI6IjQyIn0.c2lnbmF0dXJl"
                                           "203.0.113.7"
                                           "0123456789abcdefABCDEF0123456789")
                                .toUtf8();
    for (auto _ : state)
        benchmark::DoNotOptimize(velmora::md5(text).text());
    state.SetBytesProcessed(std::int64_t(state.iterations()) * text.size());
}
BENCHMARK(checksumOfARequest);

void md5OfOneMegabyte(benchmark::State& state)
{
    const QByteArray data(1 << 20, 'x');
    for (auto _ : state)
        benchmark::DoNotOptimize(velmora::md5(data));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * data.size());
}
BENCHMARK(md5OfOneMegabyte);

}  // namespace

BENCHMARK_MAIN();
