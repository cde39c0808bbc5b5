// The live statistics popover, offscreen, on a source of scores and today's figures set by each test.
#include "foundation/constants.h"
#include "foundation/manualclock.h"
#include "foundation/notificationcenter.h"
#include "foundation/userdefaults.h"
#include "tracking/laststats.h"
#include "ui/stats/productivitystatscontroller.h"
#include "widgets/elidinglabel.h"
#include "widgets/staticprogressbar.h"
#include "widgets/taskiconimageview.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

using namespace velmora;

namespace {

// Drives the popover through a source whose answers are plain fields, then reads back its labels,
// buttons and tooltips. Each test calls popover() for a new controller, changes the source through
// m_source, triggers an update and checks the widgets, or what the service callbacks recorded in
// m_dnd, m_icons and m_feedbackOpened. Time has two origins: m_clock fires the controller's
// timers, while the source's own clock dates workflows. cleanup() destroys the popover and empties
// the records before the next test.
struct FakeSource final : LiveStatsSource {
    StatsMap stats;
    std::optional<ActiveWorkflow> workflow;
    bool userWorkflow = false;
    TodaysPoints points;
    double activeMinutes = 0;
    // Signed out unless a test says otherwise, so do-not-disturb is not switched and completions
    // are counted under the key without a user.
    UserState state = UserState::NoProfile;
    // Independent of m_clock: advancing that one does not move this value. Workflow tests give
    // start times relative to it.
    double clock = 10'000;
    int completions = 0;
    std::optional<double> calculatedAt;

    StatsMap latestStats() override { return stats; }
    std::optional<ActiveWorkflow> activeWorkflow() override { return workflow; }
    bool hasUserWorkflow() override { return userWorkflow; }
    TodaysPoints todaysPoints() override { return points; }
    double todaysActiveMinutes() override { return activeMinutes; }
    void completeTask(int) override { ++completions; }
    UserState userState() override { return state; }
    double now() override { return clock; }
    std::optional<double> lastCalculationTime() override { return calculatedAt; }
};

ProductivityData score(StatsType type, double value, bool rising)
{
    return ProductivityData::make(type, value, rising);
}

}  // namespace

// Qt Test runs the private slots; a slot ending in _data supplies the rows for the slot of the
// same name. cleanup() runs after each row too, so rows share no popover.
class PopoverTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_folder;
    // Declared before m_popover so that it is destroyed after it: the controller goes on using
    // these same settings, which the tests change while it is shown.
    std::unique_ptr<UserDefaults> m_defaults;
    ManualClock m_clock;
    // Not owned: the controller holds the source, so this is valid only while m_popover lives.
    // popover() sets it anew.
    FakeSource* m_source = nullptr;
    std::unique_ptr<ProductivityStatsController> m_popover;
    // Every requested switch in order: {true, false} means turned on, then off.
    std::vector<bool> m_dnd;
    std::function<void(bool)> m_dndAnswer;  // the desktop's answer to the last switch, not given yet
    int m_feedbackOpened = 0;
    // Not reset by cleanup(): the number names the settings file, Velmora-1.conf, then
    // Velmora-2.conf, in one shared folder. Starting again from 1 would let a test read what an
    // earlier one stored.
    int m_opened = 0;
    std::vector<StatsLevel> m_icons;

    // Call it once per test, before touching m_source or m_defaults: it replaces both, and a
    // popover still alive at that moment would lose the settings it uses.
    ProductivityStatsController& popover()
    {
        m_defaults = std::make_unique<UserDefaults>(m_folder.filePath(QStringLiteral("Velmora-%1.conf").arg(++m_opened)));
        auto source = std::make_unique<FakeSource>();
        // Taken before the move below, which leaves the unique_ptr empty.
        m_source = source.get();
        ProductivityStatsController::Services services{std::move(source), *m_defaults, m_clock};
        // Keeps the answer instead of calling it, so a test can look at the popover while the
        // switch is still under way.
        services.setDoNotDisturb = [this](bool on, std::function<void(bool)> turned) {
            m_dnd.push_back(on);
            m_dndAnswer = std::move(turned);
        };
        services.sendDebugLog = [this](QWidget*) { ++m_feedbackOpened; };
        services.showStatusLevel = [this](StatsLevel level) { m_icons.push_back(level); };
        m_popover = std::make_unique<ProductivityStatsController>(std::move(services));
        // The isVisible() checks need a shown parent, and the popover refreshes itself after a
        // calculation only while shown.
        m_popover->show();
        return *m_popover;
    }

private slots:
    void cleanup()
    {
        // Goes first, so that anything the popover reports while being destroyed is cleared with
        // the rest.
        m_popover.reset();
        m_dnd.clear();
        m_dndAnswer = {};
        m_icons.clear();
        m_feedbackOpened = 0;
    }

    void refreshesHalfASecondAfterEachCalculationWhileShown()
    {
        ProductivityStatsController& p = popover();
        m_source->stats = {{StatsType::Activity, score(StatsType::Activity, 55, true)}};
        NotificationCenter::defaultCenter().post(notifications::StatsCalculated);
        // Retries while events run, since the timer need not exist as soon as post() returns.
        QTRY_COMPARE(m_clock.pendingTimers(), 1);
        QCOMPARE(p.refreshCount(), 0);
        m_clock.advance(0.5);
        QTRY_COMPARE(p.refreshCount(), 1);
        QCOMPARE(p.activityValueTextField->text(), QStringLiteral("55%"));

        p.hide();
        // Hidden, the popover still starts its timer, but the timer's end brings no refresh: the
        // count stays at 1.
        NotificationCenter::defaultCenter().post(notifications::StatsCalculated);
        QTRY_COMPARE(m_clock.pendingTimers(), 1);
        m_clock.advance(0.5);
        // Gives a refresh that might be queued the chance to run; otherwise the unchanged count
        // would prove little.
        QApplication::processEvents();
        QCOMPARE(p.refreshCount(), 1);
    }

    void scoresShowRoundedTextArrowAndLiveProductivity_data()
    {
        QTest::addColumn<double>("activity");
        QTest::addColumn<bool>("activityRising");
        QTest::addColumn<QString>("activityText");
        QTest::addColumn<QString>("activityArrow");
        QTest::addColumn<double>("focus");
        QTest::addColumn<bool>("focusRising");
        QTest::addColumn<QString>("focusArrow");
        QTest::addColumn<double>("productivity");
        QTest::addColumn<QString>("live");
        // 0.4 shows as 0% and keeps the arrow up although falling, while a focus of 50 falling
        // points down. The live value rounds halves up: 45.5 gives 46.
        QTest::newRow("small falling activity") << 0.4 << false << "0%" << "arrow-up" << 50.0 << false << "arrow-down"
                                                << 45.5 << "46";
        // Plain rounding would turn -0.6 into -1%; text and bar stop at 0 instead.
        QTest::newRow("negative activity") << -0.6 << false << "0%" << "arrow-up" << 0.0 << false << "arrow-up" << 0.0
                                           << "0";
        QTest::newRow("rising") << 70.5 << true << "71%" << "arrow-up" << 80.0 << true << "arrow-up" << 75.2 << "75";
        QTest::newRow("falling") << 40.0 << false << "40%" << "arrow-down" << 80.0 << false << "arrow-down" << 60.0
                                 << "60";
    }
    void scoresShowRoundedTextArrowAndLiveProductivity()
    {
        QFETCH(double, activity);
        QFETCH(bool, activityRising);
        QFETCH(double, focus);
        QFETCH(bool, focusRising);
        QFETCH(double, productivity);
        ProductivityStatsController& p = popover();
        p.updateActivityStats(score(StatsType::Activity, activity, activityRising));
        p.updateFocusStats(score(StatsType::Focus, focus, focusRising));
        p.updateProductivityStats(score(StatsType::Productivity, productivity, true));
        QTEST(p.activityValueTextField->text(), "activityText");
        QTEST(p.activityArrowImage(), "activityArrow");
        QTEST(p.focusArrowImage(), "focusArrow");
        // The live figure is stored as text without the percent sign.
        QTEST(m_defaults->string(ProductivityStatsController::liveProductivityKey), "live");
        // The bar gets the score unrounded, 70.5 where the text says 71%, and only negatives are
        // raised to 0.
        QCOMPARE(p.activityPorgressBar->progress(), std::max(activity, 0.0));
    }

    // No score is not a score of zero: neither the label nor the stored live value moves from 30.
    void absentScoreKeepsWhatWasShown()
    {
        ProductivityStatsController& p = popover();
        p.updateProductivityStats(score(StatsType::Productivity, 30, true));
        p.updateProductivityStats(std::nullopt);
        QCOMPARE(p.productivityValueTextField->text(), QStringLiteral("30%"));
        QCOMPARE(m_defaults->string(ProductivityStatsController::liveProductivityKey), QStringLiteral("30"));
    }

    void completeTaskButtonFollowsHighFocus()
    {
        ProductivityStatsController& p = popover();
        // Must come first: the falling 70 below changes nothing, so it only tells something once
        // the button is visible.
        p.updateFocusStats(score(StatsType::Focus, 80, true));
        QVERIFY(p.completeTaskButton->isVisible());
        p.updateFocusStats(score(StatsType::Focus, 70, false));  // High and falling: left as it was
        QVERIFY(p.completeTaskButton->isVisible());
        p.updateFocusStats(score(StatsType::Focus, 0, false));
        QVERIFY(!p.completeTaskButton->isVisible());
    }

    void doNotDisturbOnlyForSignedInHighFocusWhenAskedAndOffOnlyWhenSwitchedHere()
    {
        ProductivityStatsController& p = popover();
        // High focus, a signed-in user and the setting are all needed. This call lacks the last
        // two, the next one only the setting, so nothing is requested yet.
        p.updateFocusStats(score(StatsType::Focus, 80, true));  // signed out
        m_source->state = UserState::Authorized;
        p.updateFocusStats(score(StatsType::Focus, 80, true));  // not asked for
        QVERIFY(m_dnd.empty());
        m_defaults->setValue(ProductivityStatsController::autoEnableDndKey, true);
        p.updateFocusStats(score(StatsType::Focus, 80, true));
        p.updateFocusStats(score(StatsType::Focus, 85, true));  // once per High period
        QCOMPARE(m_dnd, std::vector<bool>{true});
        QVERIFY(p.dndEnabledManually());
        // Empties the stored answer before calling it, so each answer is given once and a later
        // one can be told apart.
        std::exchange(m_dndAnswer, {})(true);
        QVERIFY(p.dndEnabledManually());
        // 40 and falling ends the High period, and the popover turns off what it had turned on.
        // The flag drops at once, with no answer given to this second request.
        p.updateFocusStats(score(StatsType::Focus, 40, false));
        QCOMPARE(m_dnd, (std::vector<bool>{true, false}));
        QVERIFY(!p.dndEnabledManually());
    }

    // The desktop's answer comes later; until then the switch may still turn it on, and the quit turns it
    // off. A switch the desktop refused, or did not answer in time, is not on: the quit leaves it, and it is
    // not asked again before the next High period.
    void doNotDisturbIsOnOnlyOnceTheDesktopSaysSo_data()
    {
        QTest::addColumn<bool>("turned");
        QTest::newRow("turned") << true;
        QTest::newRow("refused or no answer") << false;
    }
    void doNotDisturbIsOnOnlyOnceTheDesktopSaysSo()
    {
        QFETCH(bool, turned);
        ProductivityStatsController& p = popover();
        m_source->state = UserState::Authorized;
        m_defaults->setValue(ProductivityStatsController::autoEnableDndKey, true);
        p.updateFocusStats(score(StatsType::Focus, 80, true));
        QCOMPARE(m_dnd, std::vector<bool>{true});
        QVERIFY(p.dndEnabledManually());  // under way
        QVERIFY(m_dndAnswer);
        std::exchange(m_dndAnswer, {})(turned);
        QCOMPARE(p.dndEnabledManually(), turned);
        // Still the same High period: no second request, even after a refusal.
        p.updateFocusStats(score(StatsType::Focus, 85, true));
        QCOMPARE(m_dnd, std::vector<bool>{true});
        p.updateFocusStats(score(StatsType::Focus, 40, false));
        // Only a switch that took effect is undone; after a refusal the list stays at the single
        // true.
        QCOMPARE(m_dnd, turned ? (std::vector<bool>{true, false}) : std::vector<bool>{true});
        p.updateFocusStats(score(StatsType::Focus, 80, true));  // the next High period asks again
        QCOMPARE(m_dnd.back(), true);
    }

    void timeOnWorkflow_data()
    {
        QTest::addColumn<double>("startedAgo");
        QTest::addColumn<double>("inactive");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("seconds") << 42.0 << 0.0 << "Safari" << "42sec in Safari";
        // 90 - 40 leaves 50 active seconds, but past a minute of elapsed time seconds are no
        // longer shown, so the text is 0sec and not 50sec.
        QTest::newRow("over a minute elapsed, under a minute active") << 90.0 << 40.0 << "Mail" << "0sec in Mail";
        // 30 - 40 would be -10 seconds; the text stops at 0.
        QTest::newRow("negative active") << 30.0 << 40.0 << "Mail" << "0sec in Mail";
        QTest::newRow("hour and minutes") << 65.0 * 60 << 0.0 << "Mail" << "1H 5m in Mail";
        // The dwf_ prefix is taken off the shown name.
        QTest::newRow("program's own workflow") << 10.0 << 0.0 << "dwf_Terminal" << "10sec in Terminal";
        QTest::newRow("no name") << 10.0 << 0.0 << "" << "10sec in ";
    }
    void timeOnWorkflow()
    {
        QFETCH(double, startedAgo);
        QFETCH(double, inactive);
        QFETCH(QString, name);
        ProductivityStatsController& p = popover();
        // Counted back from the source's clock, so the elapsed time is exact: 10'000 - 42 starts
        // at 9'958.
        m_source->workflow = ActiveWorkflow{name, m_source->clock - startedAgo, std::nullopt, inactive, {}, {}};
        p.refreshTimeSpentOnWorkflow();
        QTRY_VERIFY(!p.timeSpentOnWorkflowTextField->text().isEmpty());
        QTEST(p.timeSpentOnWorkflowTextField->text(), "text");
    }

    // A long workflow name is cut at the end; the popover (and so the window) keeps its width.
    void aLongWorkflowNameNeverWidensThePopover()
    {
        ProductivityStatsController& p = popover();
        // Measured before the long name arrives, as the width to compare with.
        const int width = p.minimumSizeHint().width();
        const QString name = QStringLiteral("Quarterly report for the board, with every appendix and its sources");
        m_source->workflow = ActiveWorkflow{name, m_source->clock - 42, std::nullopt, 0, {}, {}};
        p.refreshTimeSpentOnWorkflow();
        // text() gives the whole name; the cut affects only what is drawn.
        QTRY_COMPARE(p.timeSpentOnWorkflowTextField->text(), QStringLiteral("42sec in ") + name);
        QVERIFY(p.minimumSizeHint().width() <= qMax(width, 400));
        p.resize(400, p.height());
        // Lets the layout apply the new width before the label's width and elision are read.
        QApplication::processEvents();
        QVERIFY(p.timeSpentOnWorkflowTextField->width() <= p.width());
        // The cast is unchecked: it relies on this field really holding an ElidingLabel.
        QVERIFY(static_cast<widgets::ElidingLabel*>(p.timeSpentOnWorkflowTextField)->isElided());
    }

    void otherApplicationsOfTheWorkflowAndTheRedDot()
    {
        ProductivityStatsController& p = popover();
        // Two other applications for four icon places: the first two show, the rest stay hidden.
        m_source->workflow = ActiveWorkflow{"Writing", m_source->clock - 5, std::nullopt, 0, {}, {{"a"}, {"b"}}};
        p.refreshStats();
        QCOMPARE(p.wfAppIconImageViews.size(), size_t(4));
        const std::vector<bool> shown{true, true, false, false};
        for (size_t i = 0; i < 4; ++i)
            QCOMPARE(p.wfAppIconImageViews[i]->isVisible(), bool(shown[i]));
        QVERIFY(p.redDot->isVisible());
        // The dot shows while hasUserWorkflow() answers false and is gone once it answers true;
        // the active workflow is dropped in the same step, which also empties the text and the
        // icons.
        m_source->userWorkflow = true;
        m_source->workflow.reset();
        p.refreshStats();
        QVERIFY(!p.redDot->isVisible());
        QVERIFY(p.timeSpentOnWorkflowTextField->text().isEmpty());
        for (auto* icon : p.wfAppIconImageViews)
            QVERIFY(!icon->isVisible());
    }

    void todaysPoints_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("bonus");
        QTest::addColumn<double>("minutes");
        QTest::addColumn<QString>("bonusText");
        QTest::addColumn<QString>("summary");
        // Minutes are rounded before being split: 89.5 becomes 90, hence 1H 30m. Without a bonus
        // its label is empty.
        QTest::newRow("no bonus") << 25 << 0 << 89.5 << "" << "25 points and 1H 30m of activity today!";
        QTest::newRow("bonus") << 25 << 10 << 0.0 << "+10 Points" << "35 points and 0m of activity today!";
        // Singular or plural is chosen separately for the bonus and for the total, here 0 + 1 = 1.
        QTest::newRow("one of each") << 0 << 1 << 1.0 << "+1 Point" << "1 point and 1m of activity today!";
    }
    void todaysPoints()
    {
        QFETCH(int, points);
        QFETCH(int, bonus);
        QFETCH(double, minutes);
        ProductivityStatsController& p = popover();
        m_source->points = {points, bonus};
        m_source->activeMinutes = minutes;
        p.updateTodaysPoints();
        QTEST(p.bonusPointsTextField->text(), "bonusText");
        QTEST(p.efficientWorkInfoTextField->text(), "summary");
    }

    void theFiguresSayWhenTheyWereCalculated()
    {
        ProductivityStatsController& p = popover();
        // With no calculation time there is no tooltip.
        p.refreshStats();
        QCOMPARE(p.focusValueTextField->toolTip(), QString());
        // Built from local time, so the popover shows 10:05 again whatever the machine's time
        // zone.
        m_source->calculatedAt = double(QDateTime(QDate(2026, 3, 4), QTime(10, 5)).toSecsSinceEpoch());
        p.refreshStats();
        // Formatted with the default locale, so the check holds for 12-hour and 24-hour clocks
        // alike.
        const QString expected = "Calculated at " + QLocale().toString(QTime(10, 5), QLocale::ShortFormat);
        QCOMPARE(p.activityValueTextField->toolTip(), expected);
        QCOMPARE(p.focusValueTextField->toolTip(), expected);
        QCOMPARE(p.productivityValueTextField->toolTip(), expected);
        QCOMPARE(p.efficientWorkInfoTextField->toolTip(), expected);
    }

    void completingTasksCountsPerUserAndAsksForFeedbackOnTheSixth()
    {
        ProductivityStatsController& p = popover();
        // Stored only to see that completing a task removes it.
        m_defaults->setValue(laststats::FocusKey, QByteArray("{}"));
        p.completeTaskButtonClickedOnMainView();  // confirmation first
        QVERIFY(p.completeTaskAlertView->isVisible());
        QCOMPARE(m_source->completions, 0);
        p.markCompleteAndAddBonusPoints();
        QVERIFY(!p.completeTaskAlertView->isVisible());
        QCOMPARE(m_source->completions, 1);
        QCOMPARE(m_icons, std::vector<StatsLevel>{StatsLevel::Low});
        QVERIFY(!m_defaults->contains(laststats::FocusKey));

        // With the alert switched off, a click completes the task directly.
        m_defaults->setValue(ProductivityStatsController::dontShowCompleteTaskAlertKey, true);
        // One completion before and six here make 7, past the sixth, yet feedback has opened only
        // once.
        for (int i = 0; i < 6; ++i)
            p.completeTaskButtonClickedOnMainView();
        QCOMPARE(m_defaults->integer(ProductivityStatsController::completionsKey), 7);
        QCOMPARE(m_feedbackOpened, 1);

        // A signed-in user has a separate count under the key ending in the identifier, so it
        // starts at 1 and not at 8.
        m_source->state = UserState::Authorized;
        m_defaults->setValue("USER_ID", "u1");
        p.completeTaskButtonClickedOnMainView();
        QCOMPARE(m_defaults->integer(ProductivityStatsController::completionsKey + "_u1"), 1);
    }

    void staysOnTaskAndRestoresItsContent()
    {
        ProductivityStatsController& p = popover();
        p.completeTaskButtonClickedOnMainView();
        QVERIFY(p.completeTaskAlertView->isVisible());
        p.stayOnCurrentTaskButtonClicked();
        QVERIFY(!p.completeTaskAlertView->isVisible());
        p.restoreMainContentView();
        QVERIFY(p.allowsArrowKeyTabSwitch());
        QVERIFY(p.workFlowButton->isVisible());
    }

    void rendersOffscreen()
    {
        ProductivityStatsController& p = popover();
        m_source->stats = {{StatsType::Activity, score(StatsType::Activity, 72, true)},
                           {StatsType::Focus, score(StatsType::Focus, 40, false)},
                           {StatsType::Productivity, score(StatsType::Productivity, 56, true)}};
        m_source->points = {120, 10};
        m_source->activeMinutes = 200;
        p.refreshStats();
        const QImage image = p.grab().toImage();
        // grab() yields device pixels: at a ratio of 2 the image is 800 by 1120.
        QCOMPARE(image.size(), QSize(400, 560) * image.devicePixelRatio());
        QCOMPARE(p.focusValueTextField->text(), QStringLiteral("40%"));
        // 120 + 10 points, and 200 minutes as 3 hours 20.
        QCOMPARE(p.efficientWorkInfoTextField->text(), QStringLiteral("130 points and 3H 20m of activity today!"));
        // Writes a picture only when the variable names a folder; an ordinary run leaves no file.
        if (const QByteArray out = qgetenv("VELMORA_SCREENSHOTS"); !out.isEmpty())
            image.save(QString::fromLocal8Bit(out) + "/live-stats.png");
    }
};

// Supplies main() with the application object that widgets need. The include after it brings in
// the moc code for a Q_OBJECT class declared in a .cpp file; without it the test does not link.
QTEST_MAIN(PopoverTest)
#include "popover_test.moc"
