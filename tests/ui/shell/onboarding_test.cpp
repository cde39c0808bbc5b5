/*
 * Walks the onboarding window by its buttons and keys, and checks how the status bar controller
 * opens it, ends it and goes on to the master window. makeFlow() builds a flow whose callbacks
 * count tracking starts and quits and record completions in members of the test, which init()
 * clears for each case. A single permission object serves all flows, and the cases switch it
 * between refused and granted. The master window is shared too, so its visibility can carry over
 * from one case to the next.
 */
#include "foundation/manualclock.h"
#include "platform/accessibility.h"
#include "platform/fake/fakesystemtrayhost.h"
#include "platform/fake/fakevirtualdesktops.h"
#include "shelltestsupport.h"
#include "ui/shell/accessibilityhelper.h"
#include "ui/shell/applicationactions.h"
#include "ui/shell/masterwindowcontroller.h"
#include "ui/shell/onboardflowviewcontroller.h"
#include "ui/shell/statusbarcontroller.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace velmora;

namespace {
// There are two ways to grant the permission. Setting trusted is silent, so the flow notices only
// when it asks again; change() also emits the signal, so the flow can react without a click.
class Permission final : public platform::AccessibilityPermission {
public:
    bool trusted = false;
    // Counts over the whole run, since init() does not reset it. A new case that reads it should
    // compare with the value it had before.
    int opened = 0;
    bool isTrusted() const override { return trusted; }
    QString refusalReason() const override { return trusted ? QString() : "Velmora needs an X11 session to track activities."; }
    bool openSettings() override { ++opened; return false; }
    void change(bool granted) { trusted = granted; emit permissionChanged(); }
};
}  // namespace

class OnboardingTest : public QObject {
    Q_OBJECT
    ManualClock m_clock;
    Permission m_permission;
    platform::FakeVirtualDesktops m_desktops;
    platform::FakeSystemTrayHost m_tray;
    std::unique_ptr<test::TemporaryDefaults> m_defaults;
    int m_trackingStarts = 0;
    int m_quits = 0;
    // Keeps every call with its value, so comparing with a list of one element also catches a
    // completion that is reported twice.
    std::vector<bool> m_completions;

    // The callbacks capture the test object, so a flow must not outlive it. The cases with a
    // controller call release() on the result, after which the unique_ptr no longer deletes the
    // window.
    std::unique_ptr<OnboardFlowViewController> makeFlow(bool showDNDSetup = false)
    {
        OnboardFlowViewController::Options options;
        options.showDNDSetup = showDNDSetup;
        options.startEventTracking = [this] { ++m_trackingStarts; };
        options.quit = [this] { ++m_quits; };
        auto flow = std::make_unique<OnboardFlowViewController>(*m_defaults->defaults, m_clock, options);
        flow->completionHandler = [this](bool done) { m_completions.push_back(done); };
        return flow;
    }
    static void click(OnboardFlowViewController& flow, const char* button)
    {
        // The search starts at the current page because several pages have a button of the same
        // name, such as "nextButton"; a search from the flow could hit a page that is not in
        // front.
        auto* page = flow.findChild<QWidget*>(flow.currentPageIdentifier());
        // QVERIFY returns from this helper only. The case that called it is marked as failed but
        // carries on with its next line.
        QVERIFY(page);
        auto* target = page->findChild<QPushButton*>(button);
        QVERIFY2(target, button);
        // click() works on a window that was never shown, so most cases need no visible window. It
        // does nothing on a disabled button.
        target->click();
    }

private slots:
    // Registered once, before any flow is built. The helper gets a plain pointer, so the object
    // has to be a member that lives through all cases.
    void initTestCase() { AccessibilityHelper::setPermission(&m_permission); }
    void init()
    {
        m_defaults = std::make_unique<test::TemporaryDefaults>();
        m_trackingStarts = m_quits = 0;
        m_completions.clear();
        // Set without a signal, as no flow of the coming case exists yet. Cases that need the
        // permission grant it themselves.
        m_permission.trusted = false;
    }

    // Without the permission the forward button on the permission page opens the settings and
    // stays where it is. The read-more page is reached only through its own button, though it is
    // among the four pages counted.
    void fullFlowWithoutTheFocusPageNeedsThePermission()
    {
        auto flow = makeFlow();
        QCOMPARE(flow->pageCount(), 4);
        QCOMPARE(flow->currentPageIdentifier(), QStringLiteral("ActivityOnboardPage"));
        click(*flow, "nextButton");
        QCOMPARE(flow->currentPageIdentifier(), QStringLiteral("PermissionOnboardPage"));
        click(*flow, "nextButton");
        QCOMPARE(flow->currentPageIdentifier(), QStringLiteral("PermissionOnboardPage"));
        QCOMPARE(m_permission.opened, 1);
        click(*flow, "readMoreButton");
        QCOMPARE(flow->currentPageIdentifier(), QStringLiteral("ReadMoreInfoOnboardPage"));
        // No signal goes out here, so the flow moves on only because the click asks for the
        // permission afresh. Passing this point is also what starts the tracking, once.
        m_permission.trusted = true;
        click(*flow, "nextButton");
        QCOMPARE(m_trackingStarts, 1);
        QCOMPARE(flow->currentPageIdentifier(), QStringLiteral("FinishOnboardPage"));
        click(*flow, "nextButton");
        QCOMPARE(m_completions, std::vector<bool>{true});
    }

    void pagesCrossFade()
    {
        auto flow = makeFlow();
        flow->show();
        QVERIFY(QTest::qWaitForWindowExposed(flow.get()));
        click(*flow, "nextButton");
        // The label with the picture exists only while the fade runs, so it is looked up right
        // after the click. The new page is already visible at that time.
        auto* fading = flow->findChild<QLabel*>(OnboardFlowViewController::crossFadeName);
        QVERIFY(fading);
        QVERIFY(fading->isVisible());
        QVERIFY(!fading->pixmap().isNull());
        QVERIFY(flow->findChild<QWidget*>("PermissionOnboardPage")->isVisible());
        // Looks the label up by name on each try instead of using the pointer from above, which is
        // left dangling once the label is deleted.
        QTRY_VERIFY(!flow->findChild<QLabel*>(OnboardFlowViewController::crossFadeName));
    }

    void grantingThePermissionSkipsReadMore()
    {
        auto flow = makeFlow();
        click(*flow, "nextButton");
        m_permission.change(true);
        QCOMPARE(flow->currentPageIdentifier(), QStringLiteral("FinishOnboardPage"));
        // Taking the permission away again does not send the user back from the last page.
        m_permission.change(false);
        QCOMPARE(flow->currentPageIdentifier(), QStringLiteral("FinishOnboardPage"));
    }

    void permissionPageGivesThePlatformsReason()
    {
        // The permission is refused at this point, so refusalReason() gives its text. The page is
        // searched without being opened, which means that the reason is filled in before the user
        // gets there.
        auto flow = makeFlow();
        auto* page = flow->findChild<QWidget*>("PermissionOnboardPage");
        bool found = false;
        for (auto* label : page->findChildren<QLabel*>())
            found |= label->text() == "Velmora needs an X11 session to track activities.";
        QVERIFY(found);
    }

    void quitResetsTheOnboardingKey()
    {
        // Starts from true so that the reset by the quit button shows. The full flow still opens
        // with the key set, because the focus page was not asked for.
        m_defaults->defaults->setValue("HAVE_TRIGGERD_ONBOARD_FLOW", true);
        auto flow = makeFlow();
        click(*flow, "quitButton");
        QCOMPARE(m_quits, 1);
        QCOMPARE(m_defaults->defaults->boolean("HAVE_TRIGGERD_ONBOARD_FLOW"), false);
    }

    // Every page opens with the focus on its forward button: Return and Space move on, and only a deliberate
    // move to Quit ends the program.
    void theKeyboardGoesForwardOnEveryPageAndNeverQuitsByAccident()
    {
        // Granted in advance, so the forward button of the permission page leads straight on. That
        // is why three pages are listed and the read-more page is missing.
        m_permission.trusted = true;
        auto flow = makeFlow();
        flow->show();
        QVERIFY(QTest::qWaitForWindowActive(flow.get()));
        const QStringList pages{"ActivityOnboardPage", "PermissionOnboardPage", "FinishOnboardPage"};
        for (int step = 0; step < pages.size(); ++step) {
            QCOMPARE(flow->currentPageIdentifier(), pages[step]);
            auto* page = flow->findChild<QWidget*>(pages[step]);
            // The focus may arrive only after the page has changed, hence the wait. Sending the
            // key too early would hit the button of the page before, or no widget at all.
            QTRY_COMPARE(QApplication::focusWidget(), page->findChild<QPushButton*>("nextButton"));
            // Both keys are covered in one walk: Return on the first and last page, Space on the
            // permission page.
            QTest::keyClick(QApplication::focusWidget(), step == 1 ? Qt::Key_Space : Qt::Key_Return);
        }
        QCOMPARE(m_completions, std::vector<bool>{true});
        QCOMPARE(m_quits, 0);
        // Walking through the flow does not write the key by itself; presentOnboardFlow() does
        // that, and no controller takes part here.
        QVERIFY(!m_defaults->defaults->contains("HAVE_TRIGGERD_ONBOARD_FLOW"));
    }

    void returnOnTheWindowItselfGoesForward()
    {
        auto flow = makeFlow();
        flow->show();
        QVERIFY(QTest::qWaitForWindowActive(flow.get()));
        // The key goes to the window and not to the focused button, so the window has to handle it
        // itself. Key_Enter is the one on the keypad, Key_Return the one on the main block.
        QTest::keyClick(flow.get(), Qt::Key_Enter);
        QCOMPARE(flow->currentPageIdentifier(), QStringLiteral("PermissionOnboardPage"));
        QCOMPARE(m_quits, 0);
    }

    void everyPageButTheLastOffersQuitAndTheWindowHasOneSize()
    {
        auto flow = makeFlow();
        // Equal minimum and maximum sizes mean that the user cannot resize the window.
        QCOMPARE(flow->minimumSize(), flow->maximumSize());
        for (auto* page : flow->findChildren<OnboardGIFViewController*>()) {
            const bool last = page->objectName() == QStringLiteral("FinishOnboardPage");
            // Checks both directions: the button must be missing on the last page and present on
            // each of the others.
            QCOMPARE(page->findChild<QPushButton*>("quitButton") == nullptr, last);
        }
    }

    void closingTheWindowEndsTheOnboardingAndWithoutATrayOpensTheMasterWindow()
    {
        platform::FakeLocalNotifications poster;
        NotificationService notifications(poster, *m_defaults->defaults);
        // The last argument is a factory: the controller gets its onboarding window from it when
        // the flow is presented.
        StatusBarController controller(m_clock, *m_defaults->defaults, notifications, m_desktops, m_tray, [this] {
            return makeFlow().release();
        });
        QVERIFY(!controller.showTrayIcon());  // offscreen there is no tray
        controller.presentOnboardFlow();
        controller.onboardWindowController()->close();
        QVERIFY(!controller.isOnboardingOpen());
        // The window is the only way back into the program without a tray icon.
        QTRY_VERIFY(controller.isMasterWindowShown());
        // The master window is shared by all controllers, so it is hidden before this one goes
        // away and does not stay open for the next case.
        controller.hideStatusPopover();
    }

    // Done hides the onboarding and opens the master window; until the window has the focus the program
    // counts as inactive for a moment, which used to hide the window at once.
    void theWindowOpenedByTheOnboardingStaysUntilItHasHadTheFocus()
    {
        platform::FakeLocalNotifications poster;
        NotificationService notifications(poster, *m_defaults->defaults);
        StatusBarController controller(m_clock, *m_defaults->defaults, notifications, m_desktops, m_tray, [this] {
            return makeFlow().release();
        });
        // An earlier case may have left the shared window open, and then the check below would
        // pass without the onboarding having opened it.
        MasterWindowController::shared().window()->hide();
        controller.presentOnboardFlow();
        // Calling the handler directly takes the place of clicking through to Done.
        controller.onboardWindowController()->completionHandler(true);
        controller.applicationDeactivated();  // the focus has not reached the new window yet
        // Checked at once, without waiting: a window that was hidden and came back later must not
        // pass.
        QVERIFY(controller.isMasterWindowShown());
        // Escape still hides it.
        controller.hideStatusPopover();
        QVERIFY(!controller.isMasterWindowShown());
    }

    void withoutATrayClosingTheMasterWindowQuits()
    {
        platform::FakeLocalNotifications poster;
        NotificationService notifications(poster, *m_defaults->defaults);
        StatusBarController controller(m_clock, *m_defaults->defaults, notifications, m_desktops, m_tray, [this] {
            return makeFlow().release();
        });
        // Separate from m_quits, which counts the quit button of the flow. Here the request has to
        // come through the application actions.
        int quits = 0;
        ApplicationActions actions(*m_defaults->defaults, m_clock, [] {}, [&quits] { ++quits; });
        controller.setApplicationActions(&actions);
        QVERIFY(!controller.showTrayIcon());  // offscreen there is no tray
        controller.showStatusPopover();
        QTRY_VERIFY(controller.isMasterWindowShown());
        // Opening the window must not ask to quit, so the single quit counted below comes from
        // closing it.
        QCOMPARE(quits, 0);
        MasterWindowController::shared().window()->close();
        QCOMPARE(quits, 1);
        QVERIFY(!controller.isMasterWindowShown());
    }

    void focusOnlyFlowSkipsWithFalse()
    {
        // The one-page flow needs both: the key from an earlier onboarding and the request for the
        // focus page.
        m_defaults->defaults->setValue("HAVE_TRIGGERD_ONBOARD_FLOW", true);
        auto flow = makeFlow(true);
        QVERIFY(flow->onlyShowDNDController());
        QCOMPARE(flow->pageCount(), 1);
        click(*flow, "nextButton");
        QVERIFY(flow->isWatchingForShortcut());
        // A second click neither ends the watching nor moves on. Only the skip button leaves the
        // page, and it reports false, so the completions hold that one value.
        click(*flow, "nextButton");
        QVERIFY(flow->isWatchingForShortcut());
        click(*flow, "skipButton");
        QCOMPARE(m_completions, std::vector<bool>{false});
    }

    void openingTheFlowWritesBothKeys()
    {
        platform::FakeLocalNotifications poster;
        NotificationService notifications(poster, *m_defaults->defaults);
        StatusBarController controller(m_clock, *m_defaults->defaults, notifications, m_desktops, m_tray, [this] {
            return makeFlow().release();
        });
        QVERIFY(!m_defaults->defaults->contains("HAVE_TRIGGERD_ONBOARD_FLOW"));
        controller.presentOnboardFlow();
        QCOMPARE(m_defaults->defaults->boolean("HAVE_TRIGGERD_ONBOARD_FLOW"), true);
        // The date is written when the flow opens, not when it is completed, and it comes from the
        // test's clock. Both sides are compared in whole seconds, as the cast drops any fraction.
        QCOMPARE(m_defaults->defaults->date("ONBOARD_COMPLETED_SINCE")->toSecsSinceEpoch(),
                 qint64(m_clock.now()));
        QVERIFY(controller.isOnboardingOpen());
        QVERIFY(controller.onboardWindowController()->isVisible());
        controller.onboardWindowController()->completionHandler(true);
        QVERIFY(!controller.isOnboardingOpen());
    }
};

QTEST_MAIN(OnboardingTest)
#include "onboarding_test.moc"
