/*
 * Drives the tray icon from focus readings and simulated time, with fakes for the tray, the
 * virtual desktops and the notifications. The updater reads the current focus score through a
 * callback and tells the controller which level to show; the tests then compare the controller's
 * image name. One controller serves the whole run, so its icon and its selected tab carry over
 * from test to test. The tests that need a known start call reset(), which puts the icon back to
 * Low and makes a new updater.
 */
#include "foundation/manualclock.h"
#include "platform/fake/fakesystemtrayhost.h"
#include "platform/fake/fakevirtualdesktops.h"
#include "shelltestsupport.h"
#include "ui/shell/masterviewcontroller.h"
#include "ui/shell/masterwindowcontroller.h"
#include "ui/shell/onboardflowviewcontroller.h"
#include "ui/shell/placeholders/placeholderscreen.h"
#include "ui/shell/screenfactories.h"
#include "ui/shell/shellimages.h"
#include "ui/shell/statusbarcontroller.h"
#include "ui/shell/statusbarupdater.h"

#include <QApplication>
#include <QPainter>

#include <cmath>
#include <QTest>

using namespace velmora;

// Lets StatsLevel be stored in a QVariant, which the data columns and QFETCH below rely on. The
// macro has to stand outside any namespace, hence the qualified name.
Q_DECLARE_METATYPE(velmora::StatsLevel)

class StatusIconTest : public QObject {
    Q_OBJECT
    ManualClock m_clock;
    test::TemporaryDefaults m_defaults;
    platform::FakeLocalNotifications m_poster;
    platform::FakeVirtualDesktops m_desktops;
    platform::FakeSystemTrayHost m_tray;
    // The order of these members matters: they are destroyed from last to first, so the updater
    // goes before the controller it refers to, and both go before the clock, the settings and the
    // fakes.
    std::unique_ptr<NotificationService> m_notifications;
    std::unique_ptr<StatusBarController> m_controller;
    // Read by the updater's callback at the time of the call; an empty value means that there is
    // no focus score.
    std::optional<FocusReading> m_focus;
    std::unique_ptr<StatusBarUpdater> m_updater;

    void reset(std::optional<FocusReading> focus)
    {
        m_focus = focus;
        // Set directly, because updateStatusItemIcon() leaves an inactive icon in place and could
        // not bring it back to Low.
        m_controller->setDisplayedStatsLevel(StatsLevel::Low);
        m_updater = std::make_unique<StatusBarUpdater>(m_clock, [this] { return m_focus; }, *m_controller);
        // Empties the list of posted notifications, so that a later takeShown() returns what the
        // current test caused.
        test::takeShown(m_poster);
    }

private slots:
    void initTestCase()
    {
        // Has to come before the controller is made, whose statistics screen is later cast to the
        // placeholder class.
        installPlaceholderScreens(ScreenFactories::shared());
        m_notifications = std::make_unique<NotificationService>(m_poster, *m_defaults.defaults);
        m_controller = std::make_unique<StatusBarController>(m_clock, *m_defaults.defaults, *m_notifications, m_desktops, m_tray,
                                                             [] { return nullptr; });
    }

    // Qt Test runs the slots in the order of their declaration. This one looks at the controller's
    // starting state, so it must stay ahead of the tests that change the icon or the tab.
    void firstIconIsLowOnTheWorkflowsTabBeforeOnboarding()
    {
        QCOMPARE(m_controller->currentImageName(), QStringLiteral("low.prod.statusbar.icon"));
        QCOMPARE(StatusBarController::imagesFor(StatsLevel::Low).alternateImage, QStringLiteral("statusbar.highlight.icon"));
        QCOMPARE(m_controller->masterController->currentTabID(), TabIdentifier::WorkFlowTabID);
    }

    void everyTrayIconStandsOutOnLightAndDarkPanels_data()
    {
        QTest::addColumn<StatsLevel>("level");
        for (StatsLevel level : {StatsLevel::Low, StatsLevel::Inactive, StatsLevel::High, StatsLevel::Level_Up,
                                 StatsLevel::Level_Down, StatsLevel::High_75, StatsLevel::High_50,
                                 StatsLevel::High_25, StatsLevel::High_Red})
            QTest::newRow(qPrintable(StatusBarController::imagesFor(level).image)) << level;
    }
    void everyTrayIconStandsOutOnLightAndDarkPanels()
    {
        QFETCH(StatsLevel, level);
        // Relative luminance as WCAG defines it: each channel is made linear, then weighted by how
        // bright it looks. Black gives 0 and white gives 1.
        auto luminance = [](QColor c) {
            auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
            return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
        };
        const QPixmap icon = ShellImages::pixmap(StatusBarController::imagesFor(level).image, QSize(24, 24));
        for (const QColor panel : {QColor(0xEF, 0xEF, 0xEF), QColor(0x8A, 0x8F, 0x98), QColor(0x2B, 0x34, 0x40)}) {
            QImage shown(24, 24, QImage::Format_RGB32);
            shown.fill(panel);
            // The painter is a temporary that ends with this statement, so the image is finished
            // before its pixels are read.
            QPainter(&shown).drawPixmap(0, 0, icon);
            int standingOut = 0;
            for (int y = 0; y < 24; ++y)
                for (int x = 0; x < 24; ++x) {
                    const double a = luminance(shown.pixelColor(x, y)), b = luminance(panel);
                    // Adds 1 for a pixel whose contrast with the bare panel is at least 3 to 1. On
                    // the lightest panel, with a luminance of about 0.86, that takes a pixel of
                    // about 0.25 or darker.
                    standingOut += (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05) >= 3.0;
                }
            QVERIFY2(standingOut >= 40, qPrintable(QStringLiteral("only %1 pixels stand out on %2")
                                                       .arg(standingOut)
                                                       .arg(panel.name())));
        }
    }

    void iconLevelFromTheFocusScore_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<StatsLevel>("level");
        QTest::addColumn<bool>("rising");
        QTest::addColumn<QString>("image");
        QTest::newRow("high and rising") << 80.0 << StatsLevel::High << true << "high-prod-status-bar-icon";
        QTest::newRow("high, falling") << 80.0 << StatsLevel::High << false << "focus.down";
        QTest::newRow("medium, rising") << 50.0 << StatsLevel::Medium << true << "focus.up";
        QTest::newRow("low, falling") << 20.0 << StatsLevel::Low << false << "focus.down";
        // Both small scores are falling, yet they show different images: 0.4 rounds to 0 and gets
        // the upward icon, while 0.5 rounds to 1 and follows its direction downwards.
        QTest::newRow("0.4 rounds to 0") << 0.4 << StatsLevel::Low << false << "focus.up";
        QTest::newRow("0.5 rounds to 1") << 0.5 << StatsLevel::Low << false << "focus.down";
    }
    void iconLevelFromTheFocusScore()
    {
        QFETCH(double, value);
        QFETCH(StatsLevel, level);
        QFETCH(bool, rising);
        QFETCH(QString, image);
        reset(FocusReading{value, level, rising});
        m_updater->updateStatusBarIcon();
        QCOMPARE(m_controller->currentImageName(), image);
    }

    void focusCountdownStepsDownToLow()
    {
        reset(FocusReading{90, StatsLevel::High, true});
        m_controller->updateStatusItemIcon(StatsLevel::High);
        m_updater->activeAppChanged();
        // Seconds since the switch, each with the image due at that moment. The values 14.9 and
        // 61.9 sit just before a change and pin the steps at 15 and 62.
        const std::vector<std::pair<double, QString>> steps{
            {14.9, "high-prod-status-bar-icon"}, {15, "focus.high_75"}, {30, "focus.high_50"},
            {45, "focus.high_25"}, {57, "focus.red"}, {61.9, "focus.red"}, {62, "low.prod.statusbar.icon"}};
        double elapsed = 0;
        for (const auto& [at, image] : steps) {
            m_clock.advance(at - elapsed);
            elapsed = at;
            QCOMPARE(m_controller->currentImageName(), image);
        }
        // The whole list is compared, so the countdown must post this warning once and nothing
        // else.
        QCOMPARE(test::takeShown(m_poster),
                 QStringList{"Go back to your task or press `Task complete` in the app. | You are about to lose your focus! | AccountConfirmed"});
        QCOMPARE(m_controller->masterController->currentTabID(), TabIdentifier::StatsTabID);
        // The fired final timer still holds the icon at Low.
        m_updater->updateStatusBarIcon();
        // The reading is still 90 and rising, which would otherwise bring the high icon back.
        QCOMPARE(m_controller->currentImageName(), QStringLiteral("low.prod.statusbar.icon"));
    }

    void returningToTheWorkflowStopsTheCountdown()
    {
        reset(FocusReading{90, StatsLevel::High, true});
        m_updater->activeAppChanged();
        m_clock.advance(40);
        QCOMPARE(m_controller->currentImageName(), QStringLiteral("focus.high_50"));
        m_updater->userSwitchedToSameApp();
        QCOMPARE(m_controller->currentImageName(), QStringLiteral("high-prod-status-bar-icon"));
        // Now 100 seconds after the switch, well past the 62 at which a countdown still running
        // would have shown Low.
        m_clock.advance(60);
        QCOMPARE(m_controller->currentImageName(), QStringLiteral("high-prod-status-bar-icon"));
    }

    void aSecondSwitchRestartsTheCountdown()
    {
        reset(FocusReading{90, StatsLevel::High, true});
        m_updater->activeAppChanged();
        m_clock.advance(20);
        m_updater->activeAppChanged();
        // 34 seconds after the first switch but 14 after the second: the first countdown would
        // have reached its step at 30, the new one has not reached its step at 15.
        m_clock.advance(14);
        QCOMPARE(m_updater->secondsSpent(), 0);
        m_clock.advance(1);
        QCOMPARE(m_controller->currentImageName(), QStringLiteral("focus.high_75"));
    }

    void aSwitchAtMediumFocusSetsTheIconAtOnce()
    {
        reset(FocusReading{50, StatsLevel::Medium, false});
        m_updater->activeAppChanged();
        // The countdown is for high focus; at a medium reading the icon follows the score
        // directly.
        QVERIFY(!m_updater->isCountdownHeld());
        QCOMPARE(m_controller->currentImageName(), QStringLiteral("focus.down"));
    }

    void withoutAFocusScoreNothingChanges()
    {
        reset(std::nullopt);
        m_controller->updateStatusItemIcon(StatsLevel::Level_Up);
        m_updater->activeAppChanged();
        m_updater->updateStatusBarIcon();
        m_updater->userSwitchedToSameApp();
        QVERIFY(!m_updater->isCountdownHeld());
        QCOMPARE(m_controller->currentImageName(), QStringLiteral("focus.up"));
    }

    void inactiveIconStaysUntilInput()
    {
        reset(FocusReading{50, StatsLevel::Medium, true});
        m_controller->updateStatusItemIcon(StatsLevel::Inactive);
        m_controller->updateStatusItemIcon(StatsLevel::High);
        QCOMPARE(m_controller->currentImageName(), QStringLiteral("focus.inactive"));
        // Input ends the inactive state, and the icon comes from the reading, medium and rising,
        // not from the High asked for in between.
        m_updater->userActivityDetected();
        QCOMPARE(m_controller->currentImageName(), QStringLiteral("focus.up"));
    }

    void refreshRunsOnceASecondOnlyWhileTheWindowIsShown()
    {
        auto* stats = dynamic_cast<PlaceholderStatsScreen*>(m_controller->productivityStatsViewController);
        QVERIFY(stats);
        m_controller->showStatusPopover();
        QVERIFY(m_controller->isMasterWindowShown());
        // The refresh starts once the desktop has the window on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(m_controller->masterWindowController->window()));
        m_clock.advance(3);
        QTRY_COMPARE(stats->refreshCount(), 3);
        m_controller->hideStatusPopover();
        m_clock.advance(5);
        // Waits until the queue has done what it was given before, so a refresh still pending
        // after the window was hidden would be in the count.
        stats->statsRefreshQueue().sync([] {});
        QCOMPARE(stats->refreshCount(), 3);
    }
};

QTEST_MAIN(StatusIconTest)
#include "statusicon_test.moc"
