// The personal weekly statistics screen and its graphs, offscreen, on the hand-worked fixture database.
#include "foundation/constants.h"
#include "foundation/notificationcenter.h"
#include "statstestsupport.h"
#include "support/focusmark.h"
#include "ui/stats/graphhover.h"
#include "ui/stats/graphscontainerview.h"
#include "ui/shell/screenfactories.h"
#include "foundation/userdefaults.h"
#include "ui/stats/personalstatsviewcontroller.h"
#include "ui/stats/productivitystatscontroller.h"
#include "ui/stats/statsscreens.h"
#include "ui/stats/velmoragraphhostingview.h"
#include "widgets/focusmarkstyle.h"
#include "support/buttonkeys.h"
#include "widgets/presshandling.h"
#include "widgets/readablecolour.h"
#include "widgets/screenpanel.h"
#include "widgets/starsearnedview.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QScatterSeries>
#include <QtTest>

using namespace velmora;
using namespace velmora::testing;

class WeeklyScreenTest : public QObject {
    Q_OBJECT

    std::unique_ptr<StatsDatabase> m_db;
    std::unique_ptr<PersonalStatsViewController> m_screen;

    PersonalStatsViewController& open(double now = at(2026, 3, 18))
    {
        m_db = std::make_unique<StatsDatabase>();
        m_db->fillFixture();
        m_db->clock.setNow(now);
        m_screen = std::make_unique<PersonalStatsViewController>([this]() -> DBManager& { return *m_db->db; },
                                                                 m_db->clock);
        m_screen->resize(720, 600);
        m_screen->show();
        return *m_screen;
    }

private slots:
    void cleanup()
    {
        m_screen.reset();
        m_db.reset();
    }

    void pagesThroughTheWeeksAcrossAYearTurn()
    {
        PersonalStatsViewController& s = open();
        s.screenDidAppear();
        QCOMPARE(s.weekTitleInfoField->text(), QStringLiteral("This week"));
        QVERIFY(!s.nextButton->isEnabled());
        QVERIFY(s.backButton->isEnabled());
        // From week 12 back to week 1 of 2026 and into the last week of 2025, then forward again.
        const struct {
            bool back;
            int week, year;
            QString title;
            bool backEnabled, nextEnabled;
        } steps[] = {
            {true, 11, 2026, "Last week", true, true},    {true, 10, 2026, "Mar 02-08", true, true},
            {true, 9, 2026, "Feb 23-01", true, true},     {true, 8, 2026, "Feb 16-22", true, true},
            {true, 7, 2026, "Feb 09-15", true, true},     {true, 6, 2026, "Feb 02-08", true, true},
            {true, 5, 2026, "Jan 26-01", true, true},     {true, 4, 2026, "Jan 19-25", true, true},
            {true, 3, 2026, "Jan 12-18", true, true},     {true, 2, 2026, "Jan 05-11", true, true},
            {true, 1, 2026, "Dec 29-04", true, true},     {true, 52, 2025, "Dec 22-28", false, true},
            {false, 1, 2026, "Dec 29-04", true, true},
        };
        for (const auto& step : steps) {
            s.weekDidChange(step.back ? s.backButton : s.nextButton);
            QCOMPARE(*s.weekInUse(), (WeekDetails{step.week, step.year}));
            QCOMPARE(s.weekTitleInfoField->text(), step.title);
            QCOMPARE(s.backButton->isEnabled(), step.backEnabled);
            QCOMPARE(s.nextButton->isEnabled(), step.nextEnabled);
        }
    }

    void summaryLinesShowTheWeekAndItsChange()
    {
        PersonalStatsViewController& s = open();
        s.loadDetailsForWeek({10, 2026});
        // The levels' colours in the shades that read on the panel.
        const QString rise = widgets::readableShade(highValueBarColor(), widgets::ScreenPanel::backgroundColor()).name();
        const QString fall = widgets::readableShade(lowValueBarColor(), widgets::ScreenPanel::backgroundColor()).name();
        QVERIFY(s.averageProdInfoTextField->text().contains("49% </span>"));
        QVERIFY(s.averageProdInfoTextField->text().contains(fall + "\">-7%"));
        QVERIFY(s.pointsInfoTextField->text().contains(rise + "\">+ 60"));
        QVERIFY(s.activeTimeInfoField->text().contains("1H 50m </span>"));
        QVERIFY(s.activeTimeInfoField->text().contains(rise + "\">+ 1H 5m"));
        QVERIFY(s.longestTimeInfoField->text().contains("50m </span>"));
        QCOMPARE(s.startsEarnedView->earnedStars(), 0);

        // An empty week: no stars, empty lines, the title from the week.
        s.loadDetailsForWeek({11, 2026});
        QCOMPARE(s.weekTitleInfoField->text(), QStringLiteral("Last week"));
        QVERIFY(s.pointsInfoTextField->text().isEmpty());
        QVERIFY(s.averageProdInfoTextField->text().isEmpty());
    }

    void pagingBeforeAnyWeekLoadedLoadsTheCurrentWeek()
    {
        PersonalStatsViewController& s = open();
        QVERIFY(!s.weekInUse());
        s.weekDidChange(s.backButton);
        QCOMPARE(*s.weekInUse(), (WeekDetails{12, 2026}));
        QVERIFY(s.backButton->isEnabled());
    }

    // A user signed in a moment ago has no row this week until the first calculation writes one: the shown
    // week fills in when that calculation ends, without waiting for the tab to be opened again.
    void theShownWeekFillsInWhenACalculationEnds()
    {
        PersonalStatsViewController& s = open();
        m_db->signIn(QStringLiteral("u2"));
        s.screenDidAppear();
        QCOMPARE(s.weekTitleInfoField->text(), QStringLiteral("This week"));
        QVERIFY(s.pointsInfoTextField->text().isEmpty());

        m_db->points("2026-03-18", 12, 2026, 0, 0, 0, QStringLiteral("u2"));
        NotificationCenter::defaultCenter().post(notifications::StatsCalculated);
        QTRY_VERIFY(s.pointsInfoTextField->text().contains("0 </span>"));
        QVERIFY(s.averageProdInfoTextField->text().contains("0% </span>"));
        QVERIFY(s.activeTimeInfoField->text().contains("0m </span>"));
        QCOMPARE(s.weekTitleInfoField->text(), QStringLiteral("This week"));
    }

    // The week a user paged to is theirs: whoever signs in next starts at the current week.
    void anotherUserSignedInStartsAtTheCurrentWeek()
    {
        PersonalStatsViewController& s = open();
        m_db->signIn(QStringLiteral("u1"));
        s.screenDidAppear();
        s.weekDidChange(s.backButton);
        s.weekDidChange(s.backButton);
        QCOMPARE(*s.weekInUse(), (WeekDetails{10, 2026}));
        QVERIFY(s.pointsInfoTextField->text().contains("70 </span>"));

        m_db->signIn(QStringLiteral("u2"));
        m_db->points("2026-03-16", 12, 2026, 7, 0, 0, QStringLiteral("u2"));
        s.screenDidAppear();
        QCOMPARE(*s.weekInUse(), (WeekDetails{12, 2026}));
        QCOMPARE(s.weekTitleInfoField->text(), QStringLiteral("This week"));
        QVERIFY(s.pointsInfoTextField->text().contains("7 </span>"));
        QVERIFY(!s.nextButton->isEnabled());
    }

    void failedLoadShowsNoDataAndKeepsTheWeek()
    {
        PersonalStatsViewController& s = open();
        s.screenDidAppear();
        m_db->signedIn->set(UserState::Authorized, std::nullopt);  // signed in without an identifier
        s.weekDidChange(s.backButton);
        QCOMPARE(s.weekTitleInfoField->text(), QStringLiteral("No data"));
        QCOMPARE(*s.weekInUse(), (WeekDetails{12, 2026}));
        QVERIFY(!s.backButton->isEnabled());
        // Not the figures of the week shown before.
        for (QLabel* line : {s.averageProdInfoTextField, s.pointsInfoTextField, s.activeTimeInfoField, s.longestTimeInfoField})
            QCOMPARE(line->text(), QStringLiteral("—"));
    }

    void graphsRenderTheWeekOffscreen()
    {
        PersonalStatsViewController& s = open();
        s.loadDetailsForWeek({10, 2026});
        GraphsContainerView* graphs = s.graphContrainerView;
        QCOMPARE(graphs->xyGraph()->series().size(), 3);
        for (GraphType plot : {GraphType::ActiveTimeGraph, GraphType::PointsGraph, GraphType::ProductivityGraph}) {
            QCOMPARE(graphs->plot(plot)->name(), rawValue(plot));
            QCOMPARE(graphs->plot(plot)->upperSeries()->count(), 9);
        }
        // Tuesday (record 2) at its values, Monday drawn at 0.
        QCOMPARE(graphs->plot(GraphType::ActiveTimeGraph)->upperSeries()->at(2), QPointF(1.5, 70));
        QCOMPARE(graphs->plot(GraphType::PointsGraph)->upperSeries()->at(1), QPointF(0.5, 0));
        auto* days = qobject_cast<QCategoryAxis*>(graphs->xyGraph()->axes(Qt::Horizontal).front());
        // At 720 px the chart would cut "Wednesday": the short names fit.
        QCOMPARE(days->categoriesLabels(), GraphsContainerView::shortDayLabels);
        QCOMPARE(days->titleText(), QStringLiteral("Days"));

        const QImage image = s.grab().toImage();
        QCOMPARE(image.size(), QSize(720, 600) * image.devicePixelRatio());
        QVERIFY(graphs->height() >= 300);
        if (const QByteArray out = qgetenv("VELMORA_SCREENSHOTS"); !out.isEmpty())
            image.save(QString::fromLocal8Bit(out) + "/personal-stats-week.png");

        // The current week draws no point after its last day with a row.
        s.loadDetailsForWeek({12, 2026});
        QCOMPARE(graphs->plot(GraphType::ActiveTimeGraph)->upperSeries()->count(), 2);  // records 0 and 1
    }

    void statisticsScreensFillTheirTabs()
    {
        m_db = std::make_unique<StatsDatabase>();
        UserDefaults defaults(m_db->folder.filePath(QStringLiteral("Velmora.conf")));
        ScreenFactories factories;
        registerStatsScreens(factories, StatsScreenServices{[] { return nullptr; },
                                                            [this]() -> DBManager& { return *m_db->db; },
                                                            [] { return UserState::NoProfile; },
                                                            [] { return nullptr; }, [](StatsLevel) {},
                                                            [] { return nullptr; }, defaults, m_db->clock});
        std::unique_ptr<StatsScreen> live(factories.createStatsScreen());
        std::unique_ptr<BaseViewController> weekly(factories.create(TabIdentifier::PersonalStatsTabID));
        QVERIFY(dynamic_cast<ProductivityStatsController*>(live.get()));
        auto* personal = dynamic_cast<PersonalStatsViewController*>(weekly.get());
        QVERIFY(personal);
        personal->screenDidAppear();
        QCOMPARE(personal->weekTitleInfoField->text(), QStringLiteral("This week"));
    }

    // Every stop of the week has a name for screen readers and shows the focus: the week's buttons, never the
    // chart, which answers the pointer only.
    void everyFocusStopIsNamedAndShowsTheFocus()
    {
        PersonalStatsViewController& s = open();
        s.loadDetailsForWeek({10, 2026});
        s.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&s));
        const QStringList faults = testsupport::focusMarkFaults(&s);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        // The arrows are read by what they do, not as "less than" and "greater than".
        QCOMPARE(QAccessible::queryAccessibleInterface(s.backButton)->text(QAccessible::Name), QStringLiteral("Previous week"));
        QCOMPARE(QAccessible::queryAccessibleInterface(s.nextButton)->text(QAccessible::Name), QStringLiteral("Next week"));
    }

    // An arrow pressed by keys keeps them, or hands them to the other arrow when it goes off at the first or
    // the current week: they never go on to the tab bar that follows the screen.
    void theArrowsKeepTheKeys_data()
    {
        QTest::addColumn<int>("weekNumber");
        QTest::addColumn<int>("year");
        QTest::addColumn<bool>("back");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("keysOnBack");
        QTest::addColumn<int>("weekShown");
        const std::pair<const char*, Qt::Key> keys[] = {{"Space", Qt::Key_Space}, {"Return", Qt::Key_Return}};
        for (const auto& [name, key] : keys) {
            const auto row = [name](const char* what) -> QTestData& {
                const QString row = QStringLiteral("%1, %2").arg(QLatin1String(what), QLatin1String(name));
                return QTest::newRow(qPrintable(row));
            };
            row("back from this week") << 12 << 2026 << true << int(key) << true << 11;
            row("next from an earlier week") << 10 << 2026 << false << int(key) << false << 11;
            row("next to this week") << 11 << 2026 << false << int(key) << true << 12;
            row("back to the first week") << 1 << 2026 << true << int(key) << false << 52;
        }
    }
    void theArrowsKeepTheKeys()
    {
        QFETCH(int, weekNumber);
        QFETCH(int, year);
        QFETCH(bool, back);
        QFETCH(int, key);
        QFETCH(bool, keysOnBack);
        QFETCH(int, weekShown);
        PersonalStatsViewController& s = open();
        // The next stop of the window after the screen, as the tab bar's first button is in the master window.
        auto* tabBar = new QPushButton(QStringLiteral("Stats"), &s);
        tabBar->setObjectName(QStringLiteral("tabBar"));
        tabBar->show();
        s.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&s));
        s.loadDetailsForWeek({weekNumber, year});

        QAbstractButton* arrow = back ? s.backButton : s.nextButton;
        QVERIFY(arrow->isEnabled());
        arrow->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(arrow->hasFocus());
        QTest::keyClick(arrow, Qt::Key(key));
        QCOMPARE(s.weekInUse()->weekNumber, weekShown);
        QCOMPARE(QApplication::focusWidget(), keysOnBack ? s.backButton : s.nextButton);
        QVERIFY(QApplication::focusWidget()->isEnabled());
    }

    void hoverBoxSitsBesideTheDayAndSaysWhenAValueIsHeld()
    {
        PersonalStatsViewController& s = open();
        m_db->points("2026-03-07", 10, 2026, 250, 0, 15000);
        m_db->execution("2026-03-07", 10, 2026, 250 * 60, 0);
        s.loadDetailsForWeek({10, 2026});
        QApplication::processEvents();
        VelmoraGraphHostingView* view = s.graphContrainerView->graphHostingView();

        view->showHover(2);  // Tuesday: box to the right
        QVERIFY(view->graphHoverView->isVisible());
        QCOMPARE(view->graphHoverView->monthInfoField->text(), QStringLiteral("Mar 03"));
        QCOMPARE(view->graphHoverView->activeTimeInfoField->text(), QStringLiteral("1H 10m "));
        QCOMPARE(view->graphHoverView->prodInfoField->text(), QStringLiteral("42%"));
        QCOMPARE(view->annotations().size(), size_t(3));
        const int tuesdayX = view->graphHoverView->x();

        view->showHover(6);  // Saturday: 250 minutes held at 200, box to the left
        QCOMPARE(view->graphHoverView->activeTimeInfoField->text(), QStringLiteral("4H 10m  (maxed out)"));
        QCOMPARE(view->graphHoverView->pointsInfoField->text(), QStringLiteral("250  (maxed out)"));
        QCOMPARE(view->graphHoverView->width(), 130);
        QVERIFY(view->graphHoverView->x() > tuesdayX);
        QCOMPARE(view->annotationLinePlot()->at(1), QPointF(5.5, 200));

        view->showHover(1);  // Monday has no row: the no-data box and one dot
        QVERIFY(view->noDataHoverView->isVisible());
        QVERIFY(!view->graphHoverView->isVisible());
        QCOMPARE(view->annotations().size(), size_t(1));

        view->hideHover();
        QCOMPARE(view->lastFoundIndex(), -1);
        QVERIFY(!view->noDataHoverView->isVisible());
        QVERIFY(view->annotations().empty());
    }
};

// In the program's style, which rings the control that has the focus.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    widgets::installFocusMarks();
    widgets::installPressHandling(testsupport::deliberatePresses());
    WeeklyScreenTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "weeklyscreen_test.moc"
