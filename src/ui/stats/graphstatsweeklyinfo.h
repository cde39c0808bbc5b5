#pragma once
#include "ui/stats/graphstatsdayinfo.h"

#include <QString>

#include <array>
#include <limits>
#include <map>
#include <optional>

namespace velmora {

// One week of statistics and its comparison with the week before.
struct GraphStatsWeeklyInfo {
    // A change value that means "nothing to compare with".
    static constexpr int noComparison = std::numeric_limits<int>::max();

    QString weekLabel;
    int averageProd = -1;      // active-time-weighted productivity
    int numPoints = -1;        // bonus points included
    int totalActiveTime = -1;  // minutes
    int longestFocus = -1;     // the longest workflow execution, active minutes
    int averageProdChangeBy = noComparison;
    int numPointsChangeBy = noComparison;
    int activeTimeChangeBy = noComparison;
    int longestFocusChangeBy = noComparison;
    // Only the days with a points row; 0 = Monday ... 6 = Sunday.
    std::map<int, GraphStatsDayInfo> daysStats;
    // What the graphs draw: an absent day has no point (a future day of the current week).
    std::array<std::optional<GraphStatsDayInfo>, 7> daysStatsArray;

    bool hasComparison() const { return numPointsChangeBy != noComparison; }
};

}  // namespace velmora
