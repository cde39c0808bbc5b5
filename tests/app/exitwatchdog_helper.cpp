// A program whose main thread is stuck when it is asked to end, at the stage its first argument names:
// "before-steps" (it never gets to its termination steps), "in-steps" (stuck in them) or "after-steps"
// (stuck in the teardown after them, everything stored). It says "ready" once its handlers are in.
#include "exitdeadline.h"
#include "terminationsignals.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

int main(int argc, char** argv)
{
    ExitWatchdog::install();
    TerminationSignals::install();
    const char* stage = argc > 1 ? argv[1] : "";
    if (std::strcmp(stage, "before-steps") != 0)
        ExitWatchdog::stepsStarted();
    if (std::strcmp(stage, "after-steps") == 0)
        ExitWatchdog::stepsDone(true);
    std::puts("ready");
    std::fflush(stdout);
    for (;;)
        ::pause();
}
