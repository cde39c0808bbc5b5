/*
 * Turns pointer positions over the chart into a day record and draws that day's marks and box.
 * mouseMoveEvent() asks nearestIndex() for the record and calls showHover() when it differs from
 * m_lastFoundIndex; hideHover() clears the marks and that index together. The dots are made anew
 * for each day, while the marker line is one series that is created on first use and then only
 * given new points. The week data is a borrowed pointer, so it must outlive its use here.
 */
#include "ui/stats/velmoragraphhostingview.h"

#include "foundation/datehelpers.h"
#include "foundation/log.h"
#include "foundation/velmorautils.h"
#include "ui/stats/graphhover.h"

#include <QAreaSeries>
#include <QLabel>
#include <QLineSeries>
#include <QMouseEvent>
#include <QScatterSeries>

#include <cmath>

namespace velmora {

namespace {
constexpr int noIndex = -1;

// Strictly above the limit: 200 gets no suffix, 201 does. The text keeps the real number although
// the curve is held at 200.
QString maxedOut(int value) { return value > WeekGraphData::maxDrawnValue ? QStringLiteral(" (maxed out)") : QString(); }
}  // namespace

VelmoraGraphHostingView::VelmoraGraphHostingView(QWidget* parent) : QChartView(parent)
{
    // Without tracking, Qt sends move events only while a button is pressed.
    setMouseTracking(true);
    // With no frame there is no border between the viewport, whose coordinates mapFromScene()
    // gives, and the view, from which showHover() maps on.
    setFrameShape(QFrame::NoFrame);
    // The chart answers the pointer only: with nothing to operate from the keys, it is no stop of the Tab chain.
    setFocusPolicy(Qt::NoFocus);
    graphHoverView = new GraphHover(GraphHover::Kind::Day, this);
    noDataHoverView = new GraphHover(GraphHover::Kind::NoData, this);
    graphHoverView->hide();
    noDataHoverView->hide();
}

QWidget* VelmoraGraphHostingView::hoverHost() const
{
    // Prefers the grandparent, then the parent, then the view itself. A child widget is clipped to
    // its parent, so a higher host lets the box reach past the chart's edges.
    QWidget* host = parentWidget() && parentWidget()->parentWidget() ? parentWidget()->parentWidget() : parentWidget();
    return host ? host : const_cast<VelmoraGraphHostingView*>(this);
}

int VelmoraGraphHostingView::nearestIndex(const QPointF& viewPoint) const
{
    if (!m_data || !chart())
        return 0;
    const auto* activeTime = chart()->series().isEmpty() ? nullptr : chart()->series().front();
    const QPointF scenePoint = mapToScene(viewPoint.toPoint());
    int best = 0;
    double bestDistance = INFINITY;
    // Measures to the points of the active time curve only, in pixels and in both directions. Gaps
    // are skipped, and on equal distances the lower record stays. The edge records take part too:
    // with the pointer at x 0.2, record 0 (x 0) beats record 1 (x 0.5), as both have Monday's
    // height.
    for (int record = 0; record < WeekGraphData::recordCount; ++record) {
        const auto y = m_data->y(GraphType::ActiveTimeGraph, record);
        if (!y)
            continue;
        const QPointF position = chart()->mapToPosition({WeekGraphData::x(record), *y},
                                                        const_cast<QAbstractSeries*>(activeTime));
        const double distance = std::hypot(position.x() - scenePoint.x(), position.y() - scenePoint.y());
        if (distance < bestDistance) {
            bestDistance = distance;
            best = record;
        }
    }
    return best;
}

void VelmoraGraphHostingView::mouseMoveEvent(QMouseEvent* event)
{
    QChartView::mouseMoveEvent(event);
    if (!chart())
        return;
    const QPointF inPlot = mapToScene(event->position().toPoint()) - chart()->plotArea().topLeft();
    if (inPlot.x() < 0 || inPlot.y() < 0)
        hideHover();
    if (chart()->series().isEmpty()) {
        LOG_ERROR("Unable to retrive plot from hostaged graph...");
        return;
    }
    const int index = nearestIndex(event->position());
    // The edge records only repeat Monday and Sunday, and 0 also stands for nothing found, so
    // neither opens a box.
    if (!m_data || index == 0 || index == WeekGraphData::recordCount - 1)
        return;
    if (index >= 1 && index <= 7) {
        // Moves within the same day stop here, so the dots and the box are not rebuilt on every
        // mouse event.
        if (index != m_lastFoundIndex) {
            m_lastFoundIndex = index;
            showHover(index);
        }
        return;
    }
    LOG_ERROR("Invaid nearest points..");
}

void VelmoraGraphHostingView::leaveEvent(QEvent* event)
{
    QChartView::leaveEvent(event);
    hideHover();
}

void VelmoraGraphHostingView::removeAnnotations()
{
    // Uses chart() untested; both callers check it first. removeSeries() hands ownership back, so
    // each dot must be deleted here.
    for (QScatterSeries* dot : m_annotations) {
        chart()->removeSeries(dot);
        delete dot;
    }
    m_annotations.clear();
}

void VelmoraGraphHostingView::hideHover()
{
    if (chart())
        removeAnnotations();
    // Forgetting the day lets the box open again when the pointer returns to the same one.
    m_lastFoundIndex = noIndex;
    // The line is shrunk to a single point rather than removed, so the series can be used again.
    if (m_annotationLinePlot)
        m_annotationLinePlot->replace(QList<QPointF>{{0, 0}, {0, 0}});
    graphHoverView->hide();
    noDataHoverView->hide();
}

void VelmoraGraphHostingView::highlightPoint(GraphType plot, int index)
{
    const auto y = m_data->y(plot, index);
    if (!y)
        return;
    QColor fill = Qt::white;
    // The dot takes the fill of the curve named after the plot, or white if there is none. The
    // cast is unchecked, so a series with such a name must be a QAreaSeries.
    for (QAbstractSeries* series : chart()->series()) {
        if (series->name() == rawValue(plot))
            fill = static_cast<QAreaSeries*>(series)->brush().color();
    }
    auto* dot = new QScatterSeries;
    dot->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    dot->setMarkerSize(10);
    dot->setBrush(fill);
    dot->setPen(QPen(Qt::white, 1));
    dot->append(WeekGraphData::x(index), *y);
    chart()->addSeries(dot);
    // A series can be attached to the axes only once it is in the chart; unattached, the dot would
    // not follow the graph's coordinates.
    for (QAbstractAxis* axis : chart()->axes())
        dot->attachAxis(axis);
    m_annotations.push_back(dot);
}

void VelmoraGraphHostingView::createAnnotationLinePlot()
{
    m_annotationLinePlot = new QLineSeries;
    m_annotationLinePlot->setName(AnnotationLineGraphID);
    m_annotationLinePlot->setPen(QPen(Qt::white, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    chart()->addSeries(m_annotationLinePlot);
    for (QAbstractAxis* axis : chart()->axes())
        m_annotationLinePlot->attachAxis(axis);
}

void VelmoraGraphHostingView::showHover(int index)
{
    if (!m_data || !chart() || index < 1 || index > 7)
        return;
    const auto& day = m_data->dayAt(index);
    graphHoverView->hide();
    noDataHoverView->hide();
    removeAnnotations();

    GraphHover* box = nullptr;
    int width = 0;
    int offset = 0;
    // Zero active time counts as no data, even if the day has points. Only the productivity curve
    // is marked then, and a day that is a gap gets no dot.
    if (!day || day->isEmpty || day->activeTime.value_or(0) == 0) {
        box = noDataHoverView;
        width = box->width();
        offset = 30;
        highlightPoint(GraphType::ProductivityGraph, index);
    } else {
        box = graphHoverView;
        for (GraphType plot : {GraphType::ActiveTimeGraph, GraphType::PointsGraph, GraphType::ProductivityGraph})
            highlightPoint(plot, index);
        const int active = day->activeTime.value_or(0);
        const int points = day->points.value_or(0);
        const auto date = QDateTime::fromString(day->date, QStringLiteral("yyyy-MM-dd"));
        box->monthInfoField->setText(VelmoraUtils::dateToString(date, QStringLiteral("MMM dd")).value_or(QString()));
        box->activeTimeInfoField->setText(VelmoraUtils::formatMinutes(active) + QLatin1Char(' ') + maxedOut(active));
        box->pointsInfoField->setText(QString::number(points) + QLatin1Char(' ') + maxedOut(points));
        box->prodInfoField->setText(QString::number(day->productivity.value_or(0)) + QLatin1Char('%'));
        const QFontMetrics metrics(box->activeTimeInfoField->font());
        // Either text wider than 55 pixels, such as one with the maxed out suffix, selects the
        // wide box.
        const bool wide = metrics.horizontalAdvance(box->activeTimeInfoField->text()) > 55
                          || metrics.horizontalAdvance(box->pointsInfoField->text()) > 55;
        width = wide ? 130 : 77;
        offset = 20;
    }
    if (!m_annotationLinePlot)
        createAnnotationLinePlot();
    QList<QPointF> line;
    for (const QPointF& point : m_data->markerLine(index))
        line.append(point);
    m_annotationLinePlot->replace(line);

    // The box is placed by the productivity point, or by the base line for a gap.
    const auto y = m_data->y(GraphType::ProductivityGraph, index).value_or(0);
    const QPointF inScene = chart()->mapToPosition({WeekGraphData::x(index), y}, m_annotationLinePlot);
    QWidget* host = hoverHost();
    // mapTo() needs an ancestor as its target, which is why hoverHost() looks upwards.
    const QPoint p = mapTo(host, mapFromScene(inScene));
    // Days 1 to 5 have the box on the right, 6 and 7 on the left to stay clear of the right edge:
    // with p.x() 600 and width 130, day 6 starts at 460.
    const int x = index < 6 ? p.x() + 10 : p.x() - width - 10;
    // Changing the parent hides a widget, so show() has to come afterwards; raise() then lifts the
    // box above its siblings.
    box->setParent(host);
    box->setGeometry(x, std::max(0, p.y() - offset - box->height()), width, box->height());
    box->show();
    box->raise();
}

}  // namespace velmora
