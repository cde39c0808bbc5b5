// A program whose main thread is stuck when it is asked to end, at the stage its first argument names:
// "before-steps" (it never gets to its termination steps), "in-steps" (stuck in them) or "after-steps"
// (stuck in the teardown after them, everything stored): it says "armed-at N" once the signal has armed
// the exit's deadline, N the moment it was armed, in nanoseconds of the monotonic clock. With "late-steps
// MS" it is busy for MS milliseconds after the signal before its steps start, and says "steps-time N": the
// milliseconds the steps are given. It says "ready" once its handlers are in.
#include "exitdeadline.h"
#include "terminationsignals.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <unistd.h>

namespace {

void waitForTheSignal()
{
    // The signal may be handled on the watchdog's thread: this one looks for it.
    while (!TerminationSignals::requested())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void sayWhenArmed()
{
    waitForTheSignal();
    const auto armedAt = ExitWatchdog::terminationDeadline().at() - terminationTime;
    std::printf("armed-at %lld\n",
                static_cast<long long>(std::chrono::nanoseconds(armedAt.time_since_epoch()).count()));
    std::fflush(stdout);
}

void stepsAfterABusyMoment(std::chrono::milliseconds busy)
{
    waitForTheSignal();
    std::this_thread::sleep_for(busy);
    ExitWatchdog::stepsStarted();
    std::printf("steps-time %lld\n", static_cast<long long>(ExitWatchdog::terminationDeadline().remaining().count()));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    ExitWatchdog::install();
    TerminationSignals::install();
    const char* stage = argc > 1 ? argv[1] : "";
    const bool late = std::strcmp(stage, "late-steps") == 0;
    if (std::strcmp(stage, "before-steps") != 0 && !late)
        ExitWatchdog::stepsStarted();
    if (std::strcmp(stage, "after-steps") == 0)
        ExitWatchdog::stepsDone(true);
    std::puts("ready");
    std::fflush(stdout);
    if (late)
        stepsAfterABusyMoment(std::chrono::milliseconds(argc > 2 ? std::atoi(argv[2]) : 0));
    else
        sayWhenArmed();
    for (;;)
        ::pause();
}
