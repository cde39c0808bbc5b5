/*
 * Draws a random pause below a ceiling that doubles with each retry, and spends it through the
 * wait function or by sleeping.
 */
#include "mail/retrypolicy.h"

#include <algorithm>
#include <random>
#include <thread>

namespace velmora::mail {

std::chrono::milliseconds RetryPolicy::delayBefore(int retry) const
{
    // With the default delays, retry 2 has a ceiling of 4000 ms, while retry 5 would reach 32000
    // and is cut to 20000. The clamp keeps the shift within range.
    const auto ceiling =
        std::min(maxDelay, std::chrono::milliseconds(baseDelay.count() * (1LL << std::clamp(retry, 0, 30))));
    if (ceiling.count() <= 0)
        return std::chrono::milliseconds(0);
    // One generator per thread, as sharing one would need a lock.
    thread_local std::mt19937_64 generator{std::random_device{}()};
    std::uniform_int_distribution<long long> pick(0, ceiling.count());
    return std::chrono::milliseconds(pick(generator));
}

void RetryPolicy::pauseBefore(int retry) const
{
    const auto delay = delayBefore(retry);
    if (wait)
        wait(delay);
    else
        std::this_thread::sleep_for(delay);
}

}  // namespace velmora::mail
