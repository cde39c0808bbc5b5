#include "server/backoff.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

namespace velmora {

TimeInterval Backoff::delay(int failedAttempts, double unitRandom) const
{
    const int doublings = std::clamp(failedAttempts - 1, 0, 30);
    const double base = std::min(first * std::pow(2.0, doublings), longest);
    return base * (0.5 + std::clamp(unitRandom, 0.0, 1.0));
}

std::function<double()> makeUnitRandom()
{
    auto engine = std::make_shared<std::mt19937>(std::random_device{}());
    return [engine] { return std::uniform_real_distribution<double>(0.0, 1.0)(*engine); };
}

}  // namespace velmora
