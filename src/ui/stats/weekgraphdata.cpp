/*
 * Turns a week's day records into curve points and marker lines. points() walks the nine records,
 * and y() finds the day behind each through dayOfRecord() and bounds its value with held().
 */
#include "ui/stats/weekgraphdata.h"

#include <algorithm>

namespace velmora {

namespace {
// Negative values become 0, and 250 becomes 200.
double held(int value) { return std::clamp(double(value), 0.0, WeekGraphData::maxDrawnValue); }
// dayAt() returns a reference, so its empty answer must outlive the call.
const std::optional<GraphStatsDayInfo> noDay;
}  // namespace

// Records 0 and 1 both give day 0; records 7 and 8 both give day 6.
int WeekGraphData::dayOfRecord(int record) { return std::clamp(record - 1, 0, 6); }

// Record 1 lies at 0.5 and record 7 at 6.5. Record 0 would come out at -0.5, so it is set to the
// left edge.
double WeekGraphData::x(int record) { return record == 0 ? 0.0 : record - 0.5; }

std::optional<double> WeekGraphData::y(GraphType plot, int record) const
{
    if (record < 0 || record >= recordCount)
        return std::nullopt;
    const auto& day = m_week.daysStatsArray[size_t(dayOfRecord(record))];
    if (!day)
        return std::nullopt;
    if (day->isEmpty)
        return 0.0;
    switch (plot) {
    case GraphType::ActiveTimeGraph: return held(day->activeTime.value_or(0));
    case GraphType::PointsGraph: return held(day->points.value_or(0));
    default: return held(day->productivity.value_or(0));
    }
}

std::vector<QPointF> WeekGraphData::points(GraphType plot) const
{
    std::vector<QPointF> drawn;
    for (int record = 0; record < recordCount; ++record) {
        if (const auto value = y(plot, record))
            drawn.emplace_back(x(record), *value);
    }
    return drawn;
}

const std::optional<GraphStatsDayInfo>& WeekGraphData::dayAt(int index) const
{
    if (index < 1 || index > 7)
        return noDay;
    return m_week.daysStatsArray[size_t(index - 1)];
}

std::vector<QPointF> WeekGraphData::markerLine(int index) const
{
    const auto& day = dayAt(index);
    if (!day)
        return {{0, 0}, {0, 0}};
    double top = 0;
    // Productivity 90, active time 250 and 40 points give a top of 200.
    if (!day->isEmpty)
        top = std::min(maxDrawnValue, double(std::max({day->productivity.value_or(0), day->activeTime.value_or(0),
                                                       day->points.value_or(0)})));
    return {{index - 0.5, 0}, {index - 0.5, top}};
}

}  // namespace velmora
