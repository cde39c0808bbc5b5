#pragma once
// One week as three filled curves over Monday ... Sunday: active minutes, points and productivity.
#include "ui/stats/weekgraphdata.h"

#include <QWidget>

#include <map>

class QAreaSeries;
class QChart;
class QLineSeries;

namespace velmora {

class VelmoraGraphHostingView;

class GraphsContainerView : public QWidget {
    Q_OBJECT
public:
    static const QStringList dayLabels;

    explicit GraphsContainerView(QWidget* parent = nullptr);

    // Builds the chart: axes, labels and the three curves. Called once, after the screen is laid out.
    void setupGraph();
    // The week to draw; the curves are reloaded from it.
    void setPresentingWeekInfo(const GraphStatsWeeklyInfo& week);
    const WeekGraphData& presentingWeekInfo() const { return m_data; }

    VelmoraGraphHostingView* graphHostingView() const { return m_hostingView; }
    QChart* xyGraph() const { return m_chart; }
    // The area of a curve by its identifier ("ActiveTimeGraph", "PointsGraph", "ProductivityGraph").
    QAreaSeries* plot(GraphType type) const;

private:
    void reloadData();

    VelmoraGraphHostingView* m_hostingView;
    QChart* m_chart;
    WeekGraphData m_data;
    std::map<GraphType, QAreaSeries*> m_plots;
};

}  // namespace velmora
