/*
 * Shows the best times of the selected team in a chart and redraws it when an answer arrives. A
 * selection goes to the model first, then the chart is redrawn without strokes, then a delayed
 * request leaves; the answer is queued to the main thread, checked against the team selected by
 * then, and drawn through reloadData(). The hosting view reads the same model by reference for its
 * hover, so a change of the model needs a redraw to keep both in step. Nothing is drawn until
 * setupGraphHostingView() has made the chart.
 */
#include "ui/stats/besttimesviewwrapper.h"

#include "foundation/clock.h"
#include "foundation/constants.h"
#include "foundation/log.h"
#include "foundation/threadhandover.h"
#include "ui/stats/btgraphhostingview.h"
#include "ui/stats/btgraphhover.h"
#include "ui/stats/statsfont.h"
#include "widgets/loadfailednote.h"

#include <QCategoryAxis>
#include <QCoreApplication>
#include <QLineSeries>
#include <QPointer>
#include <QScatterSeries>
#include <QVBoxLayout>
#include <QValueAxis>

namespace velmora {

BestTimesViewWrapper::BestTimesViewWrapper(Clock& clock, BestTimesRequest request, QWidget* parent)
    : BackgroundView(parent), m_clock(clock), m_request(std::move(request))
{
    m_graphHostingView = new BTGraphHostingView(m_model, m_clock, this);
    m_graphHostingView->graphHoverView = new BTGraphHover(this);
    m_loadFailed = new widgets::LoadFailedNote(tr("The team's best times"), this);
    m_loadFailed->standInFor(m_graphHostingView);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_graphHostingView);
    layout->addWidget(m_loadFailed);
}

// The delayed call holds its own share of this flag, so it can still read it after the view is
// gone.
BestTimesViewWrapper::~BestTimesViewWrapper() { *m_alive = false; }

void BestTimesViewWrapper::setupGraphHostingView()
{
    if (m_xyGraph)
        return;
    m_xyGraph = new QChart;
    m_xyGraph->setBackgroundBrush(Qt::transparent);
    m_xyGraph->setPlotAreaBackgroundVisible(false);
    m_xyGraph->setBackgroundRoundness(0);
    m_xyGraph->setMargins({0, 10, 0, 0});
    m_xyGraph->legend()->hide();
    m_graphHostingView->setChart(m_xyGraph);
    m_graphHostingView->setRenderHint(QPainter::Antialiasing);

    const QPen noLine(Qt::white, 0, Qt::NoPen);
    auto* xAxis = new QCategoryAxis;
    xAxis->setRange(0, BestTimesGraphModel::xLength);
    xAxis->setLinePen(noLine);
    xAxis->setGridLineVisible(false);
    xAxis->setLabelsFont(statsFont(13));
    xAxis->setLabelsColor(Qt::white);
    xAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionCenter);
    const QStringList days{QStringLiteral("Monday"), QStringLiteral("Tuesday"), QStringLiteral("Wednesday"),
                           QStringLiteral("Thursday"), QStringLiteral("Friday")};
    // A category is given by its upper bound: Monday spans 0 to 1, so a point at weekday minus
    // offset falls in its own column.
    for (int day = 0; day < days.size(); ++day)
        xAxis->append(days.at(day), day + 1);
    auto* yAxis = new QValueAxis;
    yAxis->setRange(0, BestTimesGraphModel::yLength);
    yAxis->setLinePen(noLine);
    yAxis->setLabelsVisible(false);
    yAxis->setTickType(QValueAxis::TicksDynamic);
    // Counting in eights down from 23 puts the grid lines at 23, 15 and 7, which are 1:00, 9:00
    // and 17:00.
    yAxis->setTickAnchor(BestTimesGraphModel::yLength);
    yAxis->setTickInterval(8);
    yAxis->setGridLinePen(QPen(QColor(0x8E, 0x8E, 0x93), 1));
    m_xyGraph->addAxis(xAxis, Qt::AlignBottom);
    m_xyGraph->addAxis(yAxis, Qt::AlignLeft);
    reloadData();
}

void BestTimesViewWrapper::reloadData()
{
    if (!m_xyGraph)
        return;
    m_graphHostingView->hideHover();
    m_xyGraph->removeAllSeries();
    // A series can be attached to an axis once both are in the chart, hence the adding first, and
    // the axes before the first reload.
    auto attach = [this](QAbstractSeries* series, GraphType type) {
        series->setName(rawValue(type));
        m_xyGraph->addSeries(series);
        for (QAbstractAxis* axis : m_xyGraph->axes())
            series->attachAxis(axis);
    };
    for (const BestTimesStroke& stroke : m_model.strokes()) {
        auto* line = new QLineSeries;
        line->setPen(QPen(namedColor(stroke.curve->colorName), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        line->append(stroke.x, stroke.endY);
        line->append(stroke.x, stroke.startY);
        attach(line, stroke.curve->type);
    }
    auto* dot = new QScatterSeries;
    const QColor dotColor = namedColor(BestTimesGraphModel::timeNowCurve().colorName);
    dot->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    dot->setMarkerSize(6);
    dot->setColor(dotColor);
    dot->setBorderColor(dotColor);
    // The dot's series goes in even when it has no point, so the chart keeps at least one series
    // for the hosting view's coordinate mapping.
    if (const auto point = m_model.timeNowPoint())
        dot->append(*point);
    attach(dot, GraphType::TimeNowLineGraph);
}

void BestTimesViewWrapper::updateSelectedTeam(const UserTeam& team)
{
    m_selectedTeam = team;
    m_model.select(team.id(), m_clock.nowDateTime());
    LOG_DEBUG(QStringLiteral("Best times: day=%1 and hour=%2").arg(m_model.dayNum()).arg(m_model.hour()));
    reloadData();
    m_loadFailed->loaded();
    scheduleBestTimesRequest();
}

void BestTimesViewWrapper::scheduleBestTimesRequest()
{
    if (!m_selectedTeam || !m_request)
        return;
    const QString teamId = m_selectedTeam->id();
    m_pendingRequest = m_clock.schedule(requestDelay, false, [this, teamId, alive = m_alive] {
        if (!*alive)
            return;
        // The answer may outlast the view. The pointer is tested in the queued call, on the thread
        // that destroys widgets, so the view can't vanish between test and use.
        QPointer<BestTimesViewWrapper> self(this);
        m_request(teamId, [self, teamId](std::optional<BestTimesResponse> reply, std::optional<QString>) {
            // The reply may come on the network's thread: it is drawn on the main thread.
            postQueuedCall(qApp, [self, teamId, reply = std::move(reply)] {
                if (self)
                    self->receive(teamId, reply);
            });
        });
    });
}

void BestTimesViewWrapper::receive(const QString& teamId, const std::optional<BestTimesResponse>& reply)
{
    // An answer for a team left in the meantime is dropped, failures included, so it can't put the
    // note over the new team's graph.
    if (!m_selectedTeam || m_selectedTeam->id() != teamId)
        return;
    if (!reply) {
        // The retry reads the selection when it runs, so it asks for the team shown then.
        m_loadFailed->failed([this] { scheduleBestTimesRequest(); });
        return;
    }
    if (m_model.takeReply(teamId, *reply))
        reloadData();
}

}  // namespace velmora
