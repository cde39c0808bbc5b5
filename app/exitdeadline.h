#pragma once
// The exit as a whole ends within two seconds of the quit, whatever a peer, the desktop or the database
// does: the termination steps wait for nothing past their own deadline, and the teardown after them (the
// services' threads joined, their queues run dry, Qt and Xlib closed) is cut short at this one.
#include "foundation/deadline.h"

#include <chrono>

constexpr std::chrono::milliseconds exitTime{1900};

// Once the termination steps have stored what they could: the process ends with `status` at `deadline`
// if it has not ended by itself by then (at once when it has passed).
void leaveAt(velmora::Deadline deadline, int status);
