// What a REST request costs before it leaves the machine: the JSON body, the checksum and the headers.
#include "server/jsonbody.h"
#include "server/requestchecksum.h"
#include "server/requestertimezone.h"
#include "server/restclient.h"

#include <benchmark/benchmark.h>

namespace {

void buildJsonRequestWithChecksum(benchmark::State& state)
{
    const QString key = QStringLiteral("0123456789abcdefABCDEF0123456789");
    const QUrl url(QStringLiteral("http://127.0.0.1:4100/auth/check-email"));
    for (auto _ : state) {
        const QString email = QStringLiteral("ada@example.test");
        const QString token = QStringLiteral("devtok-0001");
        const QString checksum = velmora::server::requestChecksum(email, token, QStringLiteral("203.0.113.7"), key);
        const QVariantMap body{{QStringLiteral("email"), email},
                               {QStringLiteral("accesstoken"), token},
                               {QStringLiteral("checksum"), checksum}};
        velmora::server::JsonRequestPlan plan{url, "POST", velmora::server::jsonToData(body), {},
                                              QStringLiteral("eyJhbGciOiJIUzI1NiJ9.e30.sig"), true};
        benchmark::DoNotOptimize(velmora::server::buildJsonRequest(plan, QStringLiteral("203.0.113.7"),
                                                                   velmora::server::requesterTimeZone(), 60'000));
    }
}
BENCHMARK(buildJsonRequestWithChecksum);

}  // namespace
