#pragma once
// How often and after which pause a failed request is sent again: jittered exponential back-off.
#include <chrono>
#include <functional>

namespace velmora::mail {

struct RetryPolicy {
    int maxRetries = 4;
    std::chrono::milliseconds baseDelay{1000};
    std::chrono::milliseconds maxDelay{20'000};
    // How a pause is spent; the mail client's own thread sleeps.
    std::function<void(std::chrono::milliseconds)> wait;

    // A random pause between zero and baseDelay * 2^retry (at most maxDelay) before retry number `retry` (0-based).
    std::chrono::milliseconds delayBefore(int retry) const;
    void pauseBefore(int retry) const;
};

}  // namespace velmora::mail
