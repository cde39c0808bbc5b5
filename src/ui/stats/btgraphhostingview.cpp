/*
 * Finds the drawn point nearest the pointer and places the hover box beside it. Each mouse move
 * hides the box, goes through the model's strokes and dot again, maps their graph points to
 * pixels, and shows the box if one is close enough. The mapping needs a chart with a series in it;
 * without one there is no target.
 */
#include "ui/stats/btgraphhostingview.h"

#include "foundation/clock.h"
#include "foundation/constants.h"
#include "ui/stats/btgraphhover.h"

#include <QLabel>
#include <QLocale>
#include <QMouseEvent>

namespace velmora {

BTGraphHostingView::BTGraphHostingView(const BestTimesGraphModel& model, Clock& clock, QWidget* parent)
    : QChartView(parent), m_model(model), m_clock(clock)
{
    // Without tracking, moves would arrive only while a button is held.
    setMouseTracking(true);
    setFrameShape(QFrame::NoFrame);
    // The chart answers the pointer only: with nothing to operate from the keys, it is no stop of the Tab chain.
    setFocusPolicy(Qt::NoFocus);
    setStyleSheet(QStringLiteral("background: transparent"));
}

QWidget* BTGraphHostingView::hoverContainer() const
{
    // The box lives two levels up where possible, so it can reach past this view's edges instead
    // of being cut off there.
    QWidget* container = parentWidget() && parentWidget()->parentWidget() ? parentWidget()->parentWidget() : parentWidget();
    return container ? container : const_cast<BTGraphHostingView*>(this);
}

QPointF BTGraphHostingView::viewPositionOf(const QPointF& graphPoint) const
{
    if (!chart() || chart()->series().isEmpty())
        return {};
    // The series share the same axes, so the first one serves for mapping a point of any curve.
    return mapFromScene(chart()->mapToPosition(graphPoint, chart()->series().front()));
}

std::optional<BTGraphHostingView::HoverTarget> BTGraphHostingView::hoverTargetAt(const QPointF& viewPoint) const
{
    if (!chart() || chart()->series().isEmpty())
        return std::nullopt;
    std::optional<HoverTarget> best;
    double bestDistance = hoverReach;
    auto consider = [&](const BestTimesCurve* curve, std::optional<BestTimes> slot, const QPointF& graphPoint) {
        // Ends outside the grid can't be hovered: a slot from 0:00 to 2:00 has its start at y = 24
        // and answers at its end alone.
        if (graphPoint.x() < 0 || graphPoint.x() > BestTimesGraphModel::xLength || graphPoint.y() < 0
            || graphPoint.y() > BestTimesGraphModel::yLength)
            return;
        const QPointF position = viewPositionOf(graphPoint);
        const QPointF d = position - viewPoint;
        // The distance stays squared, like the limit: 3 and 4 pixels off give 25, a hit; 4 and 4
        // give 32, a miss.
        const double distance = d.x() * d.x() + d.y() * d.y();
        if (distance < bestDistance) {
            bestDistance = distance;
            best = HoverTarget{curve, std::move(slot), position};
        }
    };
    for (const BestTimesStroke& stroke : m_model.strokes()) {
        consider(stroke.curve, stroke.slot, {stroke.x, stroke.endY});
        consider(stroke.curve, stroke.slot, {stroke.x, stroke.startY});
    }
    if (const auto dot = m_model.timeNowPoint())
        consider(&BestTimesGraphModel::timeNowCurve(), std::nullopt, *dot);
    return best;
}

void BTGraphHostingView::hideHover()
{
    if (graphHoverView)
        graphHoverView->hide();
}

void BTGraphHostingView::updateHover(const QPointF& viewPoint)
{
    hideHover();
    const auto target = hoverTargetAt(viewPoint);
    if (!target || !graphHoverView)
        return;
    QString title = target->curve->hoverTitle;
    QString text;
    if (target->slot) {
        text = BestTimesGraphModel::slotText(*target->slot);
    } else {
        // The dot keeps the place of the last selection, while its text tells the time of the
        // hover.
        const QDateTime now = m_clock.nowDateTime();
        title += QLocale().toString(now.date(), QStringLiteral("dd MMM"));
        text = QStringLiteral("at ") + now.toString(QStringLiteral("HH:mm"));
    }
    graphHoverView->graphTitle->setText(title);
    graphHoverView->hoverText->setText(text);
    graphHoverView->setIndicatorColor(namedColor(target->curve->colorName));

    QWidget* container = hoverContainer();
    // Reparenting hides a widget, so show() has to come after it.
    if (graphHoverView->parentWidget() != container)
        graphHoverView->setParent(container);
    const QPoint pointer = mapTo(container, viewPoint.toPoint());
    int x = pointer.x() + 40;
    // In a 720-pixel container with a 185-pixel box, a pointer at 600 would need 640 + 185 = 825,
    // so the box moves left to 435.
    if (x + graphHoverView->width() > container->width())
        x = pointer.x() - graphHoverView->width() + 20;
    graphHoverView->move(x, pointer.y());
    graphHoverView->raise();
    graphHoverView->show();
}

void BTGraphHostingView::mouseMoveEvent(QMouseEvent* event)
{
    QChartView::mouseMoveEvent(event);
    updateHover(event->position());
}

void BTGraphHostingView::leaveEvent(QEvent* event)
{
    QChartView::leaveEvent(event);
    hideHover();
}

}  // namespace velmora
