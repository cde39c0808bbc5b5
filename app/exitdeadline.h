#pragma once
// The exit as a whole ends within two seconds of the moment it is asked for (a termination signal, Quit),
// whatever a peer, the desktop, the session bus or the database does, and whatever the main thread is
// busy with then: a watchdog thread of its own counts the time from that moment, and ends the process
// at the deadline, its log saying what the exit could not do by then.
#include "foundation/deadline.h"

#include <chrono>

constexpr std::chrono::milliseconds exitBound{2000};
// The termination steps store what they can by then, which leaves the teardown after them its share...
constexpr std::chrono::milliseconds terminationTime = exitBound * 11 / 20;
// ...and the process ends by this, cut short if it has not ended by itself; the rest of the bound is for
// the watchdog's log line and the end itself on a machine with several times more to run than it has
// cores, where each of the few wake-ups on the way (the watchdog's, its log's, the end's) may take a
// tenth of a second or more.
constexpr std::chrono::milliseconds exitTime = exitBound * 3 / 5;

namespace ExitWatchdog {

// Starts the watchdog; once, first thing in main, before anything can ask for the exit.
void install();
// The exit is asked for now: the process ends with `status` exitTime from now unless it has ended by
// then. Only the first call counts. Safe to call from a signal handler and from any thread.
void arm(int status);
// When the termination steps must be done: terminationTime after the exit was asked for (from now when
// it was not).
velmora::Deadline terminationDeadline();
// Whether the termination steps are under way or over, so that the watchdog names what was lost.
void stepsStarted();
void stepsDone(bool storedEverything);

}  // namespace ExitWatchdog
