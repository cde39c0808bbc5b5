// A REST round trip through the network thread to the product-server double on loopback, completion
// included: the bare POST, and the JSON helper with its public-IP step (the double is a local server).
#include "foundation/userdefaults.h"
#include "server/accesstokensource.h"
#include "server/networkthread.h"
#include "server/private/transfer.h"
#include "server/restclient.h"
#include "server/serverutilities.h"
#include "support/productserverdouble.h"

#include <QNetworkRequest>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <future>

using namespace velmora;
using namespace velmora::server;

namespace {

struct Setup {
    testsupport::ProductServerDouble server;
    QTemporaryDir dir;
    UserDefaults defaults{dir.filePath(QStringLiteral("Velmora.conf"))};
    NetworkThread network;
    NoAccessToken tokens;
    ServerUtilities utilities{network, defaults};
    RestClient client{network, defaults, tokens, utilities};

    Setup()
    {
        defaults.setValue(QStringLiteral("SERVER_BASE_URL"), QString::fromStdString(server.urls().base));
        defaults.setValue(QStringLiteral("PUBLIC_IP_SERVICE_URL"), QString::fromStdString(server.urls().echo));
    }
};

Setup& setup()
{
    static Setup instance;
    return instance;
}

void rawPostThroughTheNetworkThread(benchmark::State& state)
{
    Setup& s = setup();
    const QUrl url(QString::fromStdString(s.server.urls().base) + QStringLiteral("/auth/local"));
    for (auto _ : state) {
        std::promise<void> done;
        s.network.async([&] {
            QNetworkRequest request(url);
            request.setRawHeader("Content-Type", "Application/json");
            detail::startTransfer(s.network.accessManager(), detail::TransferRequest{request, "POST", QByteArray("{}")},
                                  [&done](detail::TransferResult) { done.set_value(); });
        });
        done.get_future().wait();
    }
}
BENCHMARK(rawPostThroughTheNetworkThread)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly();

void postRequestWithPublicIpStep(benchmark::State& state)
{
    Setup& s = setup();
    const auto url = serverUrl(ServerSettings(s.defaults), QStringLiteral("auth/local"));
    for (auto _ : state) {
        std::promise<void> done;
        s.client.postRequestTo(url, Origin::background, {},
                               [&done](std::optional<QByteArray>, std::optional<RestError>) { done.set_value(); });
        done.get_future().wait();
    }
}
BENCHMARK(postRequestWithPublicIpStep)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly();

}  // namespace
