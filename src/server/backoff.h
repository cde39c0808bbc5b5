#pragma once
// The wait before a connection or request is tried again: the first delay after a lost connection or a
// first failure, doubled for every further failure up to the longest, times a random factor in
// [0.5, 1.5) so that many clients do not come back at the same moment.
#include "foundation/clock.h"

#include <functional>

namespace velmora {

struct Backoff {
    TimeInterval first = 1.0;
    TimeInterval longest = 30.0;

    TimeInterval delay(int failedAttempts, double unitRandom) const;
};

// A source of numbers in [0, 1) for the factor, seeded afresh.
std::function<double()> makeUnitRandom();

}  // namespace velmora
