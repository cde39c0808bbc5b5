// The product-server double's costs as a test sees them: start-up against a bare node program that loads the
// same packages, a reset to the default fixture, one journaled account read, and a Socket.IO connection up to
// "authorized".
#include "rawchannel.h"
#include "support/childprocess.h"
#include "support/controlclient.h"
#include "support/productserverdouble.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

using namespace velmora::testsupport;

namespace {

// Loads what the double loads and opens one listener, then prints a ready line.
constexpr const char* kBareProgram =
    "require('express'); require('socket.io'); require('graphql'); require('graphql-http/lib/use/express');"
    "require('multer'); const s = require('http').createServer(() => {});"
    "s.listen(0, '127.0.0.1', () => console.log(JSON.stringify({ready: true, port: s.address().port})));"
    "process.stdin.on('end', () => process.exit(0)); process.stdin.resume();";

void BM_DoubleSpawnToReadyLine(benchmark::State& state)
{
    for (auto _ : state) {
        auto double_ = std::make_unique<ProductServerDouble>();
        state.PauseTiming();
        double_.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DoubleSpawnToReadyLine)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_BareNodeWithSamePackagesToReadyLine(benchmark::State& state)
{
    ::setenv("NODE_PATH", (peersDir() + "/node_modules").c_str(), 1);
    for (auto _ : state) {
        auto child = std::make_unique<ChildProcess>(std::vector<std::string>{"node", "-e", kBareProgram}, true);
        if (child->waitForLine("\"ready\":true").empty())
            throw std::runtime_error("the bare node program did not start");
        state.PauseTiming();
        child.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BareNodeWithSamePackagesToReadyLine)->Unit(benchmark::kMillisecond)->Iterations(10);

ProductServerDouble& sharedDouble()
{
    static ProductServerDouble double_;
    return double_;
}

void BM_ResetToDefaultFixture(benchmark::State& state)
{
    auto& double_ = sharedDouble();
    for (auto _ : state)
        double_.reset();
}
BENCHMARK(BM_ResetToDefaultFixture)->Unit(benchmark::kMillisecond);

void BM_JournaledAccountRead(benchmark::State& state)
{
    auto& double_ = sharedDouble();
    double_.reset();
    const int port = portOf(double_.urls().base);
    const HeaderList headers{{"Authorization", "Bearer jwt-ada-0001"}, {"Content-Type", "Application/json"},
                             {"RequesterTimeZone", "+0100"}, {"X-Forwarded-For", "203.0.113.7"}};
    for (auto _ : state) {
        const HttpAnswer answer = httpRequest(port, "GET", "/users/me", "", std::chrono::seconds(10), headers);
        if (answer.status != 200)
            throw std::runtime_error("GET /users/me failed: " + answer.error);
    }
}
BENCHMARK(BM_JournaledAccountRead)->Unit(benchmark::kMicrosecond)->Repetitions(5);

// TCP connect, WebSocket upgrade, the open packet, "40" and `42["authorized"]`; the socket is dropped after.
void BM_SocketConnectToAuthorized(benchmark::State& state)
{
    auto& double_ = sharedDouble();
    double_.reset();
    double_.setStrict({{"socketHandshake", false}});
    const int port = portOf(double_.urls().base);
    const std::string query = "transport=websocket&authorization=jwt-ada-0001&tokentype=user"
                              "&email=ada%40example.test&deviceID=65f17000000000000000d001";
    for (auto _ : state) {
        auto channel = std::make_unique<RawChannel>(port, query, std::chrono::seconds(10));
        for (;;) {
            const auto frame = channel->nextText();
            if (!frame)
                throw std::runtime_error("the connection ended before \"authorized\"");
            if (*frame == R"(42["authorized"])")
                break;
        }
        state.PauseTiming();
        channel.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SocketConnectToAuthorized)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

}  // namespace
