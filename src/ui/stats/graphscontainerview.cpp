/*
 * Draws one week as three area curves in a Qt chart and picks day names that suit the chart's
 * width. The constructor sets up the hosting view, setupGraph adds axes and curves, and a new week
 * then passes from setPresentingWeekInfo into m_data and through reloadData into the existing
 * series. The curves are found through m_plots, which is empty until setupGraph has run, so a week
 * set earlier waits in m_data until then. A change of the plot area leads to fitDayLabels.
 */
#include "ui/stats/graphscontainerview.h"

#include "foundation/constants.h"
#include "ui/stats/statsfont.h"
#include "ui/stats/velmoragraphhostingview.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QFontMetrics>
#include <QLineSeries>
#include <QSplineSeries>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>

namespace velmora {

const QStringList GraphsContainerView::dayLabels{QStringLiteral("Monday"),   QStringLiteral("Tuesday"),
                                                 QStringLiteral("Wednesday"), QStringLiteral("Thursday"),
                                                 QStringLiteral("Friday"),   QStringLiteral("Saturday"),
                                                 QStringLiteral("Sunday")};
// Must keep the order and length of dayLabels: fitDayLabels swaps names by index.
const QStringList GraphsContainerView::shortDayLabels{QStringLiteral("Mon"), QStringLiteral("Tue"),
                                                      QStringLiteral("Wed"), QStringLiteral("Thu"),
                                                      QStringLiteral("Fri"), QStringLiteral("Sat"),
                                                      QStringLiteral("Sun")};

// For example, days 80 pixels wide leave 80 * 7 / 8 - 12 = 58 pixels, so the full names are taken
// only if the widest of them measures 58 or less. One long name is enough to shorten all seven,
// which keeps the labels in one style.
const QStringList& GraphsContainerView::dayLabelsFitting(const QFontMetrics& metrics, qreal dayWidth)
{
    // The chart gives a label the axis's width over its eight ticks (the seven days' ends and the start),
    // less a padding on either side, and cuts a wider one.
    const qreal room = dayWidth * 7 / 8 - 12;
    for (const QStringList* labels : {&dayLabels, &shortDayLabels}) {
        int widest = 0;
        for (const QString& label : *labels)
            widest = std::max(widest, metrics.horizontalAdvance(label));
        if (widest <= room)
            return *labels;
    }
    return shortDayLabels;
}

namespace {

struct PlotStyle {
    GraphType type;
    QColor fill;
};

}  // namespace

GraphsContainerView::GraphsContainerView(QWidget* parent)
    : QWidget(parent), m_hostingView(new VelmoraGraphHostingView(this)), m_chart(new QChart)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_hostingView);
    // Passes the address of m_data, not a copy; later weeks are assigned into the same object, so
    // the address stays valid for as long as this widget lives.
    m_hostingView->setPresentingWeekInfo(&m_data);
}

QAreaSeries* GraphsContainerView::plot(GraphType type) const
{
    const auto found = m_plots.find(type);
    return found == m_plots.end() ? nullptr : found->second;
}

void GraphsContainerView::setupGraph()
{
    m_chart->setBackgroundBrush(Qt::transparent);
    m_chart->setPlotAreaBackgroundVisible(false);
    m_chart->setMargins({0, 10, 0, 0});
    m_chart->setBackgroundRoundness(0);
    m_chart->legend()->hide();
    m_hostingView->setChart(m_chart);
    m_hostingView->setRenderHint(QPainter::Antialiasing);
    m_hostingView->setStyleSheet(QStringLiteral("background: transparent"));

    const QFont font = statsFont(13);
    const QPen axisLine(Qt::white, 1);

    auto* xAxis = new QCategoryAxis;
    xAxis->setRange(0, WeekGraphData::xLength);
    xAxis->setLinePen(axisLine);
    xAxis->setGridLineVisible(false);
    xAxis->setLabelsFont(font);
    xAxis->setLabelsColor(Qt::white);
    xAxis->setTitleText(QStringLiteral("Days"));
    xAxis->setTitleFont(font);
    xAxis->setTitleBrush(Qt::white);
    // Each label is centred in its day: Monday on 0.5 ... Sunday on 6.5.
    xAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionCenter);
    // append takes the end of a category, which starts where the one before it ended: Monday
    // covers 0 to 1, Sunday 6 to 7.
    for (int day = 0; day < 7; ++day)
        xAxis->append(dayLabels.at(day), day + 1);
    m_xAxis = xAxis;
    // The chart cuts a label that is wider than its day ("Wednesd..."): short names when the width needs them.
    connect(m_chart, &QChart::plotAreaChanged, this, [this](const QRectF& area) { fitDayLabels(area.width() / 7); });

    auto* yAxis = new QValueAxis;
    yAxis->setRange(0, WeekGraphData::yLength);
    yAxis->setLinePen(axisLine);
    yAxis->setGridLineVisible(false);
    yAxis->setLabelsVisible(false);
    yAxis->setTickCount(2);

    m_chart->addAxis(xAxis, Qt::AlignBottom);
    m_chart->addAxis(yAxis, Qt::AlignRight);

    // Later curves are drawn over earlier ones.
    for (const PlotStyle& style : {PlotStyle{GraphType::ActiveTimeGraph, mediumValueBarColor()},
                                   PlotStyle{GraphType::PointsGraph, highValueBarColor()},
                                   PlotStyle{GraphType::ProductivityGraph, lowValueBarColor()}}) {
        // An area series does not own its lines: they are its children, so that they go with it.
        auto* area = new QAreaSeries;
        // Only the upper line exists so far; reloadData adds the lower one on its first run.
        area->setUpperSeries(new QSplineSeries(area));
        area->setName(rawValue(style.type));
        area->setPen(QPen(Qt::white, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        area->setBrush(style.fill);
        area->setPointsVisible(false);
        // The series has to be in the chart, as the axes already are, before attachAxis can link
        // them.
        m_chart->addSeries(area);
        area->attachAxis(xAxis);
        area->attachAxis(yAxis);
        m_plots[style.type] = area;
    }
    reloadData();
}

QStringList GraphsContainerView::shownDayLabels() const
{
    return m_xAxis ? m_xAxis->categoriesLabels() : QStringList();
}

void GraphsContainerView::fitDayLabels(qreal dayWidth)
{
    // An area without width says nothing about which names fit, so the labels stay as they are.
    if (!m_xAxis || dayWidth <= 0)
        return;
    const QStringList& wanted = dayLabelsFitting(QFontMetrics(m_xAxis->labelsFont()), dayWidth);
    const QStringList shown = m_xAxis->categoriesLabels();
    // Labels that already match are left alone, so a resize that keeps the same set of names
    // changes nothing on the axis.
    for (int day = 0; day < shown.size() && day < wanted.size(); ++day)
        if (shown.at(day) != wanted.at(day))
            m_xAxis->replaceLabel(shown.at(day), wanted.at(day));
}

void GraphsContainerView::setPresentingWeekInfo(const GraphStatsWeeklyInfo& week)
{
    m_data = WeekGraphData(week);
    reloadData();
}

void GraphsContainerView::reloadData()
{
    for (const auto& [type, area] : m_plots) {
        QList<QPointF> points;
        for (const QPointF& point : m_data.points(type))
            points.append(point);
        // Replacing the points keeps the series object, with its axes and styling, from one week
        // to the next.
        area->upperSeries()->replace(points);
        // The fill reaches down to 0 under the drawn part of the curve only.
        QList<QPointF> base;
        // Points (0.5, 30) and (1.5, 80) give the base (0.5, 0) and (1.5, 0).
        for (const QPointF& point : points)
            base.append({point.x(), 0});
        if (!area->lowerSeries())
            area->setLowerSeries(new QLineSeries(area));
        area->lowerSeries()->replace(base);
    }
}

}  // namespace velmora
