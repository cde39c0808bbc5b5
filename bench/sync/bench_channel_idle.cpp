// What a connected, idle channel costs the program: main-thread CPU time and event-loop wake-ups over a
// minute with the server's usual ping settings (25 s / 20 s), against the same minute without a channel.
// The measured minute follows one ping round, so code run for the first time is not counted.
// Needs the product-server double (`make peers`).
#include "foundation/clock.h"
#include "foundation/executor.h"
#include "foundation/notificationcenter.h"
#include "foundation/signedinstate.h"
#include "server/accountchannel.h"
#include "server/accesstokensource.h"
#include "server/velmorasocketmanager.h"
#include "support/productserverdouble.h"

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <ctime>

using namespace velmora;

namespace {

constexpr int kIdleSeconds = 60;
// Seconds. Longer than the 25 s between pings, so the first ping falls into the warm-up and the
// measured minute holds those at about 50 s and 75 s.
const int kWarmUp = 30;

struct SignedInAda final : NoAccountChannel {
    std::optional<QString> signedInEmail() const override { return QStringLiteral("ada@example.test"); }
};

// Counts only the CPU time of the calling thread, not time spent waiting or work on other threads,
// so both readings must be taken on the main thread.
double threadCpuMilliseconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

// Totals over one idle stretch; the benchmark turns them into rates.
struct IdleFigures {
    double cpuMs = 0;
    int wakeups = 0;
};

IdleFigures idleFor(int seconds)
{
    IdleFigures figures;
    // The lambda writes to a local by reference, so the connection has to be cut before the
    // function returns.
    const auto counter = QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake,
                                          [&] { ++figures.wakeups; });
    const double start = threadCpuMilliseconds();
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    figures.cpuMs = threadCpuMilliseconds() - start;
    QObject::disconnect(counter);
    return figures;
}

// Measures a minute without a channel, connects one, lets it warm up and measures a second minute.
// The results are in the counters; the benchmark's own time is mostly waiting.
void connectedIdleChannel(benchmark::State& state)
{
    testsupport::ProductServerDouble server;
    server.reset();
    server.setStrict({{"socketHandshake", false}});
    SignedInAda account;
    NotificationCenter notifications;
    auto signedIn = std::make_shared<SettableSignedInState>();
    signedIn->set(UserState::Authorized, QStringLiteral("65f1a0000000000000000001"));
    server::SettableAccessTokenSource tokens;
    tokens.set(QStringLiteral("jwt-ada-0001"), QStringLiteral("65f1a0000000000000000001"));
    // Refers to the server and the tokens by reference and pointer. Both are declared before the
    // manager and so outlive it.
    ChannelAccess access{[&] { return std::optional<QUrl>(QUrl(QString::fromStdString(server.urls().base))); },
                         [] { return std::optional<QString>(QStringLiteral("65f17000000000000000d001")); },
                         [] { return std::optional<QString>(); }, &tokens};
    for (auto _ : state) {
        const IdleFigures without = idleFor(kIdleSeconds);
        VelmoraSocketManager manager(systemClock(), mainQueue(), signedIn, account, access, notifications);
        manager.connectWithAuthorizationToken();
        manager.subscribeTo(QStringLiteral("Velmora"));
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (manager.isConnected())
                loop.quit();
        });
        poll.start(10);
        // Still pending when the channel connects early. It then fires within the 30 s warm-up,
        // where it ends nothing, since idleFor runs a loop of its own, and it stays out of the
        // measured minute.
        QTimer::singleShot(20'000, &loop, &QEventLoop::quit);
        loop.exec();
        // Left running, the 10 ms timer would add up to 100 wake-ups a second to the figures.
        poll.stop();
        if (!manager.isConnected()) {
            state.SkipWithError("the channel did not connect");
            return;
        }
        idleFor(kWarmUp);
        const IdleFigures with = idleFor(kIdleSeconds);
        // A channel lost on the way would make the minute look cheaper than a connected one.
        if (!manager.isConnected())
            state.SkipWithError("the channel went down while idle");
        const double minutes = kIdleSeconds / 60.0;
        // The CPU figure is the difference between the two minutes, while the wake-ups are
        // reported side by side: 120 in 60 s give 2 per second.
        state.counters["added_cpu_ms_per_minute"] = (with.cpuMs - without.cpuMs) / minutes;
        state.counters["wakeups_per_second"] = double(with.wakeups) / kIdleSeconds;
        state.counters["wakeups_per_second_without"] = double(without.wakeups) / kIdleSeconds;
    }
}
// One pass takes over two and a half minutes, so the count is fixed instead of left to the
// library.
BENCHMARK(connectedIdleChannel)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
