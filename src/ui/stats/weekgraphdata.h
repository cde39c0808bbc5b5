#pragma once
// What the weekly graph draws for one week, in graph coordinates: x runs 0 ... 7 (Monday centred on 0.5,
// Sunday on 6.5), y 0 ... 220 with every value held at 200. Nine records per curve: Monday and Sunday are
// repeated at the two edges so the filled curves reach the sides. No widget code.
#include "foundation/enums.h"
#include "ui/stats/graphstatsweeklyinfo.h"

#include <QPointF>

#include <optional>
#include <vector>

namespace velmora {

class WeekGraphData {
public:
    static constexpr int recordCount = 9;
    static constexpr double xLength = 7;
    static constexpr double yLength = 220;
    static constexpr double maxDrawnValue = 200;

    WeekGraphData() = default;
    explicit WeekGraphData(GraphStatsWeeklyInfo week) : m_week(std::move(week)) {}

    const GraphStatsWeeklyInfo& week() const { return m_week; }

    // The day (0 = Monday) a record shows.
    static int dayOfRecord(int record);
    static double x(int record);
    // Nothing for a day without a point (a gap); 0 for an empty day; else the plot's value held at 200.
    std::optional<double> y(GraphType plot, int record) const;
    // The drawn points of a plot, in record order, leaving out the records without a value.
    std::vector<QPointF> points(GraphType plot) const;
    // The vertical marker at day record `index` (1 ... 7): from 0 up to the day's highest drawn value.
    std::vector<QPointF> markerLine(int index) const;
    // The day of record `index` (1 ... 7), if it has a point.
    const std::optional<GraphStatsDayInfo>& dayAt(int index) const;

private:
    GraphStatsWeeklyInfo m_week;
};

}  // namespace velmora
