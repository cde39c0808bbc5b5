// The cost of counting one input event on the main thread: every event updates the last-input time,
// the icon updater and the per-minute cache; every hundredth one also stores the batch.
#include "trackingharness.h"

#include "foundation/log.h"

#include <benchmark/benchmark.h>

using namespace velmora;
using namespace velmora::testing;

namespace {

void countKeyDown(benchmark::State& state)
{
    TrackingHarness h{localTime(2026, 3, 2, 10, 0)};
    h.start();
    auto& tracker = h.tracker();
    for (auto _ : state)
        tracker.processEventType(EventType::KeyDown);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(countKeyDown);

// The same through the input monitor's signal, as the platform delivers events.
void countThroughTheMonitor(benchmark::State& state)
{
    TrackingHarness h{localTime(2026, 3, 2, 10, 0)};
    h.start();
    for (auto _ : state)
        h.input.simulate(platform::InputEventKind::LeftMouseDown);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(countThroughTheMonitor);

// A mouse move that the half-second filter drops.
void filteredMove(benchmark::State& state)
{
    TrackingHarness h{localTime(2026, 3, 2, 10, 0)};
    h.start();
    auto& tracker = h.tracker();
    for (auto _ : state)
        tracker.processMoveEvent(EventType::MouseMove);
}
BENCHMARK(filteredMove);

}  // namespace

int main(int argc, char** argv)
{
    logging::setGlobalLogLevel(unsigned(LogFlag::Error));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
