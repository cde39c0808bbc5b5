// The best-times graph: which strokes and dot it draws for a reply and a selection time, which replies it
// takes, and what the hover box shows where, offscreen with a manual clock.
#include "foundation/manualclock.h"
#include "ui/stats/besttimesviewwrapper.h"
#include "ui/stats/btgraphhostingview.h"
#include "ui/stats/btgraphhover.h"

#include <QChart>
#include <QLabel>
#include <QLineSeries>
#include <QLocale>
#include <QScatterSeries>
#include <QtTest>

using namespace velmora;

namespace {

// Reads the given date and time as local time, so a test sees the same clock reading in whichever
// zone it runs.
double at(int year, int month, int day, int hour, int minute)
{
    return double(QDateTime(QDate(year, month, day), QTime(hour, minute)).toSecsSinceEpoch());
}

// 2021-03-01 is a Monday.
BestTimes slot(const char* date, double start, double end) { return {QString::fromLatin1(date), start, end, {}}; }

// Fills a successful reply. The lists are taken in the order individual, meeting, available, and
// the last two default to empty, so a test names only those it needs.
BestTimesResponse reply(std::vector<BestTimes> individual, std::vector<BestTimes> meeting = {},
                        std::vector<BestTimes> available = {})
{
    BestTimesResponse response;
    response.success = true;
    response.data = BTData{std::move(individual), std::move(meeting), std::move(available)};
    return response;
}

const UserTeam teamA(QStringLiteral("a"), QStringLiteral("Alpha"));
const UserTeam teamB(QStringLiteral("b"), QStringLiteral("Beta"));

}  // namespace

// Some tests drive a BestTimesGraphModel alone, others open the whole view. The view's requests
// are kept in m_requests instead of being answered, so a test chooses when a reply arrives and in
// which order.
class BestTimesGraphTest : public QObject {
    Q_OBJECT

    struct Pending {
        QString teamId;
        BestTimesViewWrapper::Completion completion;
    };
    ManualClock m_clock{at(2021, 3, 2, 14, 20)};  // a Tuesday
    std::vector<Pending> m_requests;
    // Owns the view: m_view is a plain pointer to a child of this widget and dangles once the
    // container is reset, until open() sets it again.
    std::unique_ptr<QWidget> m_container;
    BestTimesViewWrapper* m_view = nullptr;

    // The completions of an earlier view are dropped first, so none of them can be called for a
    // view that has gone.
    void open()
    {
        m_requests.clear();
        m_container = std::make_unique<QWidget>();
        m_container->resize(700, 320);
        m_view = new BestTimesViewWrapper(
            m_clock, [this](const QString& team, auto completion) { m_requests.push_back({team, completion}); },
            m_container.get());
        m_view->setGeometry(0, 0, 700, 300);
        m_view->setupGraphHostingView();
        m_container->show();
    }
    // The completion stays in the list, so one request can be answered more than once. An empty
    // response plays a failed request; an index that was never requested throws from at().
    void answer(std::size_t request, const std::optional<BestTimesResponse>& response)
    {
        m_requests.at(request).completion(response, std::nullopt);
        QCoreApplication::processEvents();
    }
    // Counts only series that hold points, so a series that stays in the chart after being emptied
    // counts as 0. The cast relies on the chart holding nothing but line and scatter series, which
    // both derive from QXYSeries.
    int seriesNamed(GraphType type) const
    {
        int count = 0;
        for (auto* series : m_view->graphHostingView()->chart()->series())
            count += series->name() == rawValue(type) && static_cast<QXYSeries*>(series)->count() > 0;
        return count;
    }

private slots:
    // Set before the first test, so text formatted with the default locale does not follow the
    // machine's settings.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }
    // Runs after each test, also a failed one; for the tests that use only the model the container
    // is already null.
    void cleanup() { m_container.reset(); }

    void drawsOneStrokePerWeekdaySlot_data()
    {
        QTest::addColumn<int>("slotCount");
        QTest::addColumn<int>("strokes");
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("one") << 1 << 1;
        QTest::newRow("two") << 2 << 2;
        QTest::newRow("three") << 3 << 3;
    }
    void drawsOneStrokePerWeekdaySlot()
    {
        QFETCH(int, slotCount);
        QFETCH(int, strokes);
        std::vector<BestTimes> list;
        // Slot i falls on weekday i + 1 from Monday 1 March and starts an hour later than the one
        // before, so a stroke in the wrong column or at the wrong height shows up.
        for (int i = 0; i < slotCount; ++i)
            list.push_back(slot("2021-03-0" + QByteArray::number(i + 1), 9 + i, 10 + i));
        BestTimesGraphModel model;
        // The selection comes first because a reply is taken for the team selected at that moment.
        model.select(QStringLiteral("a"), m_clock.nowDateTime());
        QVERIFY(model.takeReply(QStringLiteral("a"), reply({}, list)));
        const auto drawn = model.strokes();
        QCOMPARE(int(drawn.size()), strokes);
        for (int i = 0; i < strokes; ++i) {
            // A weekday is one unit wide and a meeting stroke stands 0.35 left of its right edge:
            // Monday at 0.65, Tuesday at 1.65. Heights count down from midnight, so a 9:00 start
            // is at 24 - 9 = 15.
            QCOMPARE(drawn[i].x, i + 1 - 0.35);
            QCOMPARE(drawn[i].startY, 24.0 - (9 + i));
        }
    }

    void placesSlotsAndTheDotOnTheWeekGrid()
    {
        BestTimesGraphModel model;
        model.select(QStringLiteral("a"), m_clock.nowDateTime());
        // Tuesday 14:20 lies in the middle of the second column, at 1.5. Only the whole hour
        // counts for the height: 24 - 14 = 10.
        QCOMPARE(model.timeNowPoint(), QPointF(1.5, 10));
        model.takeReply(QStringLiteral("a"), reply({slot("2021-03-06", 9, 10), slot("03/03/2021", 9, 10)},
                                                   {slot("2021-03-03", 9, 11)},
                                                   {slot("2021-03-05", -2, 30), BestTimes{{}, 9, 10, {}}}));
        const auto drawn = model.strokes();
        QCOMPARE(int(drawn.size()), 2);  // Saturday, an unreadable date and no date draw nothing
        QCOMPARE(drawn[0].curve->type, GraphType::TeamMeetingLineGraph);
        QCOMPARE(drawn[0].x, 2.65);
        QCOMPARE(drawn[0].startY, 15.0);
        QCOMPARE(drawn[0].endY, 13.0);
        QCOMPARE(drawn[1].curve->type, GraphType::TeamBeAvailableLineGraph);
        QCOMPARE(drawn[1].startY, 24.0);  // hours past the day's ends are drawn at the ends
        QCOMPARE(drawn[1].endY, 0.0);

        // Selecting the same team again still drops the reply it had; the dot follows the new
        // selection time.
        model.select(QStringLiteral("a"), QDateTime(QDate(2021, 3, 6), QTime(14, 0)));
        QVERIFY(!model.timeNowPoint());  // Saturday
        QVERIFY(!model.teamsBTData());
        // A Monday, so it is the hour alone that leaves the dot out.
        model.select(QStringLiteral("a"), QDateTime(QDate(2021, 3, 1), QTime(0, 30)));
        QVERIFY(!model.timeNowPoint());  // before one o'clock
    }

    void writesHoursAsClockTimes_data()
    {
        QTest::addColumn<double>("hour");
        QTest::addColumn<QString>("text");
        // The fraction is a part of an hour, not minutes: 9.25 gives 0.25 * 60 = 15, so "9:15".
        // Hours below ten get no leading zero.
        QTest::newRow("whole") << 9.0 << "9:00";
        QTest::newRow("half") << 9.5 << "9:30";
        QTest::newRow("quarter") << 9.25 << "9:15";
        QTest::newRow("evening") << 17.75 << "17:45";
    }
    void writesHoursAsClockTimes()
    {
        QFETCH(double, hour);
        QFETCH(QString, text);
        QCOMPARE(BestTimesGraphModel::clockText(hour), text);
    }

    // Two teams are selected in turn and their replies arrive in the opposite order, so the late
    // one belongs to a team no longer selected.
    void drawsOnlyTheReplyOfTheTeamSelectedNow()
    {
        open();
        m_view->updateSelectedTeam(teamA);
        QCOMPARE(int(m_requests.size()), 0);  // deferred
        // The request is sent only after this delay on the manual clock. Without the step the
        // first selection would have no request to answer late.
        m_clock.advance(BestTimesViewWrapper::requestDelay);
        m_view->updateSelectedTeam(teamB);
        m_clock.advance(BestTimesViewWrapper::requestDelay);
        QCOMPARE(int(m_requests.size()), 2);
        QCOMPARE(m_requests[0].teamId, QStringLiteral("a"));
        answer(1, reply({slot("2021-03-01", 9, 10)}));
        answer(0, reply({slot("2021-03-02", 9, 10), slot("2021-03-03", 9, 10)}));
        QCOMPARE(seriesNamed(GraphType::TeamIndividualWorkLineGraph), 1);
        // Monday's individual stroke is at 0.5, from Beta's reply. Alpha's first slot is on
        // Tuesday and would have put it further right.
        QCOMPARE(m_view->model().strokes().front().x, 0.5);
        answer(1, std::nullopt);  // a failure keeps what is drawn
        QCOMPARE(seriesNamed(GraphType::TeamIndividualWorkLineGraph), 1);
        QCOMPARE(seriesNamed(GraphType::TimeNowLineGraph), 1);
        // The clock is not advanced here, so the old strokes go with the selection itself and not
        // with the next request or its reply.
        m_view->updateSelectedTeam(teamA);
        QCOMPARE(seriesNamed(GraphType::TeamIndividualWorkLineGraph), 0);  // emptied at once
    }

    void hoverShowsTheNearestStrokesHoursOrTheTimeNow()
    {
        m_clock.setNow(at(2021, 3, 3, 14, 5));  // Wednesday 3 March
        open();
        m_view->updateSelectedTeam(teamA);
        m_clock.advance(BestTimesViewWrapper::requestDelay);
        answer(0, reply({}, {slot("2021-03-03", 9, 11)}));
        QApplication::processEvents();
        auto* hosting = m_view->graphHostingView();
        BTGraphHover* box = hosting->graphHoverView;

        // The stroke's top is its start: 9:00 on Wednesday, at x = 3 - 0.35 and y = 24 - 9. The
        // offsets that follow are in view pixels, not chart units: 3 each way still finds the
        // stroke, 20 each way finds nothing and hides the box.
        const QPointF strokeTop = hosting->viewPositionOf({2.65, 15});
        hosting->updateHover(strokeTop + QPointF(3, 3));
        QVERIFY(box->isVisible());
        QCOMPARE(box->graphTitle->text(), QStringLiteral("Team - Meeting"));
        QCOMPARE(box->hoverText->text(), QStringLiteral("9:00 - 11:00"));

        hosting->updateHover(strokeTop + QPointF(20, 20));
        QVERIFY(!box->isVisible());

        // The dot is placed by the whole hour, 24 - 14 = 10, while the box gives the minutes too.
        const QPointF dot = hosting->viewPositionOf({2.5, 10});
        hosting->updateHover(dot);
        QVERIFY(box->isVisible());
        QCOMPARE(box->graphTitle->text(), QStringLiteral("Time now is 03 Mar"));
        QCOMPARE(box->hoverText->text(), QStringLiteral("at 14:05"));
        // The box's position is compared in the container's coordinates, so the pointer is mapped
        // out of the hosting view first.
        QVERIFY(box->x() > hosting->mapTo(m_container.get(), dot.toPoint()).x());
    }

    // No request is answered here: the dot needs only a selection and the clock.
    void hoverBoxOpensLeftOfThePointerAtTheRightEdge()
    {
        m_clock.setNow(at(2021, 3, 5, 14, 5));  // Friday: the dot is near the right edge
        open();
        m_view->updateSelectedTeam(teamA);
        auto* hosting = m_view->graphHostingView();
        const QPointF dot = hosting->viewPositionOf({4.5, 10});
        hosting->updateHover(dot);
        BTGraphHover* box = hosting->graphHoverView;
        QVERIFY(box->isVisible());
        const int pointerX = hosting->mapTo(m_container.get(), dot.toPoint()).x();
        // The box reaches 20 pixels past the pointer on its right side. With the pointer at 600
        // and a box 120 wide it would start at 500 and end at 620, inside the container's 700.
        QCOMPARE(box->x(), pointerX - box->width() + 20);
        QVERIFY(box->geometry().right() <= m_container->width());
    }
};

// Supplies main() with the application object the widgets need. The include after it is required
// because a Q_OBJECT class is declared in a source file.
QTEST_MAIN(BestTimesGraphTest)
#include "besttimesgraph_test.moc"
