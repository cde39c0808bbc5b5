#pragma once
// One week as three filled curves over Monday ... Sunday: active minutes, points and productivity.
#include "ui/stats/weekgraphdata.h"

#include <QWidget>

#include <map>

class QAreaSeries;
class QCategoryAxis;
class QFontMetrics;
class QChart;
class QLineSeries;

namespace velmora {

class VelmoraGraphHostingView;

class GraphsContainerView : public QWidget {
    Q_OBJECT
public:
    static const QStringList dayLabels;
    static const QStringList shortDayLabels;
    // The full day names when the widest fits in `dayWidth` pixels, else the short ones.
    static const QStringList& dayLabelsFitting(const QFontMetrics& metrics, qreal dayWidth);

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
    // The day labels the x axis shows now, Monday first.
    QStringList shownDayLabels() const;

private:
    void reloadData();
    void fitDayLabels(qreal dayWidth);

    VelmoraGraphHostingView* m_hostingView;
    QChart* m_chart;
    QCategoryAxis* m_xAxis = nullptr;
    WeekGraphData m_data;
    std::map<GraphType, QAreaSeries*> m_plots;
};

}  // namespace velmora
