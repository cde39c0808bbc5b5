/*
 * Turns raw numbers into enumeration cases after a range check, and scores into levels.
 */
#include "foundation/enums.h"

namespace velmora {

std::optional<StatsLevel> statsLevelFromRaw(long long raw)
{
    // The bound is the last case: 10 passes, 11 gives none. A case added after Inactive must take
    // its place here.
    if (raw < 0 || raw > static_cast<long long>(StatsLevel::Inactive))
        return std::nullopt;
    return static_cast<StatsLevel>(raw);
}

std::optional<WorkflowItemLevel> workflowItemLevelFromRaw(long long raw)
{
    if (raw < 0 || raw > static_cast<long long>(WorkflowItemLevel::Unkown))
        return std::nullopt;
    return static_cast<WorkflowItemLevel>(raw);
}

StatsLevel levelForValue(double value)
{
    // Each bound belongs to the level above it: 33.0 is Medium, 66.0 is High.
    if (value < 33.0)
        return StatsLevel::Low;
    if (value < 66.0)
        return StatsLevel::Medium;
    return StatsLevel::High;
}

}  // namespace velmora
