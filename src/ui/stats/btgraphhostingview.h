#pragma once
// The chart view of the best-times graph: follows the pointer and shows the hover box beside the stroke end
// or the now-dot nearest to it.
#include "ui/stats/besttimesgraphmodel.h"

#include <QChartView>

#include <optional>

namespace velmora {

class BTGraphHover;
class Clock;

class BTGraphHostingView : public QChartView {
    Q_OBJECT
public:
    // Hover reaches a point within this squared distance (in pixels) of the pointer.
    static constexpr double hoverReach = 30;

    BTGraphHostingView(const BestTimesGraphModel& model, Clock& clock, QWidget* parent = nullptr);

    struct HoverTarget {
        const BestTimesCurve* curve;
        std::optional<BestTimes> slot;  // none for the now-dot
        QPointF viewPosition;
    };
    std::optional<HoverTarget> hoverTargetAt(const QPointF& viewPoint) const;
    // Shows the box for the point nearest to `viewPoint`, or hides it when none is near.
    void updateHover(const QPointF& viewPoint);
    void hideHover();
    // Where a graph point is drawn, in this view's coordinates.
    QPointF viewPositionOf(const QPointF& graphPoint) const;

    BTGraphHover* graphHoverView = nullptr;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QWidget* hoverContainer() const;

    const BestTimesGraphModel& m_model;
    Clock& m_clock;
};

}  // namespace velmora
