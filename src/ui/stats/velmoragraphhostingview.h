#pragma once
// The chart view of the weekly graphs: follows the pointer, marks the nearest day with a vertical line and
// a dot on each curve, and shows the day's box beside it.
#include "ui/stats/weekgraphdata.h"

#include <QChartView>
#include <QPointer>

class QLineSeries;
class QScatterSeries;

namespace velmora {

class GraphHover;

class VelmoraGraphHostingView : public QChartView {
    Q_OBJECT
public:
    static inline const QString AnnotationLineGraphID = QStringLiteral("AnnotationLineGraph");

    explicit VelmoraGraphHostingView(QWidget* parent = nullptr);

    void setPresentingWeekInfo(const WeekGraphData* data) { m_data = data; }
    int lastFoundIndex() const { return m_lastFoundIndex; }

    // Shows the box of day record `index` (1 ... 7) and marks the day.
    void showHover(int index);
    void hideHover();
    // The day record nearest to a point of this view among the drawn ones; 0 when none is near.
    int nearestIndex(const QPointF& viewPoint) const;

    GraphHover* graphHoverView = nullptr;
    GraphHover* noDataHoverView = nullptr;
    QLineSeries* annotationLinePlot() const { return m_annotationLinePlot; }
    const std::vector<QScatterSeries*>& annotations() const { return m_annotations; }

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void createAnnotationLinePlot();
    void highlightPoint(GraphType plot, int index);
    void removeAnnotations();
    QWidget* hoverHost() const;

    const WeekGraphData* m_data = nullptr;
    int m_lastFoundIndex = -1;
    QLineSeries* m_annotationLinePlot = nullptr;
    std::vector<QScatterSeries*> m_annotations;
};

}  // namespace velmora
