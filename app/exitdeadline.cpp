#include "exitdeadline.h"

#include "foundation/log.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <chrono>
#include <future>
#include <thread>
#include <unistd.h>

namespace {

using Clock = velmora::Deadline::Clock;

enum class Steps : int { NotStarted, UnderWay, StoredEverything, SomeLost };

int g_wake[2] = {-1, -1};
// The moment the exit was asked for, as the monotonic clock's count; 0 while it was not.
std::atomic<Clock::rep> g_armedAt{0};
std::atomic<int> g_status{0};
std::atomic<Steps> g_steps{Steps::NotStarted};
static_assert(std::atomic<Clock::rep>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "a signal handler sets them");

Clock::time_point armedAt() { return Clock::time_point(Clock::duration(g_armedAt.load())); }

const char* lossesAt(Steps steps)
{
    switch (steps) {
    case Steps::NotStarted:
        return "Velmora: the exit's deadline came before the termination steps could run: what they would have "
               "stored (the end of an open task, the input counted since the last save, the usage report's Close "
               "event) is lost, and do-not-disturb stays as it is; ending now....";
    case Steps::UnderWay:
        return "Velmora: the exit's deadline came during the termination steps: what they had not stored by then "
               "is lost; ending now....";
    case Steps::StoredEverything:
        return "Velmora: the teardown did not end by the exit's deadline; everything was stored, ending now....";
    case Steps::SomeLost:
        break;
    }
    return "Velmora: the teardown did not end by the exit's deadline; the writes named above are lost, ending now....";
}

// Waits for the exit to be asked for, then ends the process at its deadline.
void watch()
{
    char wake = 0;
    while (::read(g_wake[0], &wake, 1) != 1) {
        if (errno != EINTR)
            return;
    }
    std::this_thread::sleep_until(armedAt() + exitTime);
    LOG_ERROR(lossesAt(g_steps.load()));
    // A log that cannot be written holds up the end no more than briefly.
    auto flushed = std::make_shared<std::promise<void>>();
    std::future<void> done = flushed->get_future();
    std::thread([flushed] {
        velmora::logging::flush();
        flushed->set_value();
    }).detach();
    done.wait_for(std::chrono::milliseconds(50));
    ::_exit(g_status.load());
}

}  // namespace

namespace ExitWatchdog {

void install()
{
    if (g_wake[0] >= 0 || ::pipe2(g_wake, O_CLOEXEC) != 0)
        return;
    std::thread(watch).detach();
}

void arm(int status)
{
    // clock_gettime, which the steady clock reads, is async-signal-safe.
    Clock::rep expected = 0;
    if (!g_armedAt.compare_exchange_strong(expected, Clock::now().time_since_epoch().count()))
        return;
    g_status.store(status);
    if (g_wake[1] >= 0) {
        const char wake = 1;
        [[maybe_unused]] const auto written = ::write(g_wake[1], &wake, 1);
    }
}

velmora::Deadline terminationDeadline()
{
    if (g_armedAt.load() == 0)
        return velmora::Deadline::in(terminationTime);
    return velmora::Deadline::in(
        std::chrono::duration_cast<std::chrono::milliseconds>(armedAt() + terminationTime - Clock::now()));
}

void stepsStarted() { g_steps.store(Steps::UnderWay); }

void stepsDone(bool storedEverything) { g_steps.store(storedEverything ? Steps::StoredEverything : Steps::SomeLost); }

}  // namespace ExitWatchdog
