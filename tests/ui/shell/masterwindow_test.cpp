/*
 * Runs two Qt Test classes: one drives the program's shared master window through tab switches,
 * sign-in, keys and sizes, the other checks the placement arithmetic on plain rectangles. Most
 * window tests set the state of one global account, then act on the master view controller
 * directly or post a notification, and read back the current tab, title, size, checked button or
 * focused widget. The window, its screens and the account live on from one test to the next, so
 * tests run in the order they are declared and later ones meet what earlier ones left behind.
 * Tests that need particular geometry build a window of their own.
 */
#include "foundation/constants.h"
#include "foundation/notificationcenter.h"
#include "ui/shell/baseviewcontroller.h"
#include "ui/shell/confirmationpopup.h"
#include "ui/shell/masterviewcontroller.h"
#include "ui/shell/masterwindowcontroller.h"
#include "ui/shell/placeholders/placeholderscreen.h"
#include "ui/shell/screenfactories.h"
#include "ui/shell/shellports.h"
#include "ui/shell/windowplacement.h"
#include "widgets/errormessageview.h"
#include "widgets/focusmarkstyle.h"
#include "widgets/hoverableimagebutton.h"
#include "widgets/presshandling.h"

#include "support/buttonkeys.h"
#include "support/focusmark.h"

#include <QAbstractButton>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTest>

using namespace velmora;

namespace {
// The account as the master window sees it. Tests write state directly, usually just before
// posting a notification, because where the window goes next depends on the state found then.
class TestAccount final : public AccountPort {
public:
    UserState state = UserState::NoProfile;
    // Counts over the whole run and is never reset, so the logout test's expected 1 also says that
    // no earlier test reached clearLocalUser().
    int cleared = 0;
    UserState getUserState() const override { return state; }
    // Dropping to NoProfile matters to the logout test: its second UserDidLogout then meets a
    // visitor instead of an authorized user and leads to another tab.
    void clearLocalUser() override { ++cleared; state = UserState::NoProfile; }
    void setupCountry() override {}
    void loadVelmoraUserIfPresentOnAppStart() override {}
};

// Static, because its address is handed to the window controller in initTestCase() and has to stay
// valid for as long as the shared window may ask it.
TestAccount g_account;

// A screen's stand-in with one control that takes the keys, named after the screen: "Store/control".
template <class Screen>
Screen* withControl(Screen* screen)
{
    // The screen must already have a layout and its object name when it gets here: the layout is
    // used unchecked, and the control's name, by which the focus tests find it, is built from the
    // screen's.
    auto* control = new QPushButton(QStringLiteral("Control"), screen);
    control->setObjectName(screen->objectName() + QStringLiteral("/control"));
    screen->layout()->addWidget(control);
    return screen;
}

void installScreensWithControls(ScreenFactories& factories)
{
    // In the pairs the literals decay to const char*, which gives the four elements the single
    // type a braced list needs. The lambda copies tab and title into captures of its own, since it
    // is called long after this loop has ended, and builds a new screen at each call.
    for (auto [tab, title] : {std::pair(TabIdentifier::StoreTabID, "Store"),
                              std::pair(TabIdentifier::TeamsTabID, "Teams"),
                              std::pair(TabIdentifier::UserLoginTabID, "Sign in"),
                              std::pair(TabIdentifier::WorkFlowTabID, "Workflows")})
        factories.setFactory(tab, [tab = tab, title = QString::fromLatin1(title)] {
            return withControl(new PlaceholderScreen(title, ScreenFactories::tabSize(tab)));
        });
    factories.setStatsFactory([] {
        return withControl(new PlaceholderStatsScreen(QStringLiteral("Statistics"),
                                                      ScreenFactories::tabSize(TabIdentifier::StatsTabID)));
    });
}

// The program's arrow keys as its local key monitor and tracker give them: in the master window they switch
// the tab while the screen shown allows it and no question asks, and go no further.
class ArrowKeysSwitchTabs : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // An application-wide filter sees the same key press more than once, first at the window
        // and then at the focused widget and perhaps its parents. Acting only at the focused
        // widget makes one press move one tab.
        if (event->type() != QEvent::KeyPress || watched != QApplication::focusWidget())
            return false;
        // The KeyPress check above is what permits this cast: Qt delivers that event type as a
        // QKeyEvent.
        const int key = static_cast<QKeyEvent*>(event)->key();
        MasterViewController* master = MasterWindowController::shared().contentViewController();
        if ((key != Qt::Key_Left && key != Qt::Key_Right) || QApplication::activeWindow() != master->window()
            || !master->arrowsSwitchTabs())
            return false;
        master->switchToAdjacentTab(key == Qt::Key_Left);
        // Swallows the key even when the tab had no neighbour to go to, so the focused button or
        // control never handles the arrow as well.
        return true;
    }
};
}  // namespace

// Qt Test calls the private slots in declaration order, initTestCase() once before the others, and
// repeats a test for each row of the function of the same name ending in _data. Moving a test can
// change the tab, account state or window size that the next one starts from.
class MasterWindowTest : public QObject {
    Q_OBJECT
    MasterViewController* master() { return MasterWindowController::shared().contentViewController(); }
    // The master window shown and active, taking the keys.
    bool showActiveWindow()
    {
        QWidget* window = master()->window();
        window->show();
        // A widget's hasFocus() is true only in the active window, so the tests about keys need
        // activation and not just a visible window. If it does not come in time the result is
        // false, and the callers stop there.
        window->activateWindow();
        return QTest::qWaitForWindowActive(window);
    }

private slots:
    void initTestCase()
    {
        // These go in first, and the placeholder call after them must leave them in place: the
        // focus tests look up names such as "Store/control", which only these factories give.
        installScreensWithControls(ScreenFactories::shared());
        installPlaceholderScreens(ScreenFactories::shared());
        // The account is set before the run's first call of MasterWindowController::shared(), so
        // the shared window has it from the start.
        MasterWindowController::setAccount(&g_account);
        auto* master = MasterWindowController::shared().contentViewController();
        // Only the two statistics tabs are added ahead of use. The next test counts on that: it
        // expects the other tabs to have no screen until they are selected.
        master->addTab(ScreenFactories::shared().createStatsScreen(), TabIdentifier::StatsTabID);
        master->addTab(ScreenFactories::shared().create(TabIdentifier::PersonalStatsTabID),
                       TabIdentifier::PersonalStatsTabID);
        master->selectTab(TabIdentifier::StatsTabID);
    }

    // Has to stay the first test after the set-up. It checks that a tab has no entry in
    // viewControllers before it is selected, and an entry outlives the visit, so a test placed
    // before this one that opened the Store would make it fail.
    void everyTabButSettingsGetsItsScreenAndSizeWhenFirstSelected()
    {
        for (auto tab : {TabIdentifier::StoreTabID, TabIdentifier::UserProfileTabID,
                         TabIdentifier::UserRegistrationTabID, TabIdentifier::UserLoginTabID, TabIdentifier::TeamsTabID,
                         TabIdentifier::WorkFlowTabID}) {
            QVERIFY2(!master()->viewControllers.count(rawValue(tab)), qPrintable(rawValue(tab)));
            master()->selectTab(tab);
            QCOMPARE(master()->currentTabID(), tab);
            QVERIFY(master()->viewControllers.count(rawValue(tab)));
            QVERIFY(master()->viewControllerSizes.contains(rawValue(tab)));
        }
        // The named members must point at the very screens held in the map, not at second copies,
        // since other code reaches the screens by either way.
        QVERIFY(master()->teamsViewController == master()->viewControllers[rawValue(TabIdentifier::TeamsTabID)]);
        QVERIFY(master()->profileScreen == master()->viewControllers[rawValue(TabIdentifier::UserProfileTabID)]);
        for (auto tab : {TabIdentifier::StatsTabID, TabIdentifier::PersonalStatsTabID})
            QVERIFY(master()->viewControllers.count(rawValue(tab)));
        // Selecting Settings makes no screen and does not move the window: the current tab is
        // still the last one of the loop above, the workflows.
        master()->selectTab(TabIdentifier::SettingsTabID);
        QVERIFY(!master()->viewControllers.count(rawValue(TabIdentifier::SettingsTabID)));
        QCOMPARE(master()->currentTabID(), TabIdentifier::WorkFlowTabID);
        QVERIFY(master()->teamAlertViewController);
        master()->selectTab(TabIdentifier::StatsTabID);
    }

    void tabButtonsSelectTheirTabAndSizeTheWindow_data()
    {
        // The tag picks the button, while shown is the raw name of the tab that ends up open. The
        // two need not belong together, as the signed-out row has it.
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("title");
        QTest::newRow("stats") << 500 << "StatsTabID" << "Velmora — Statistics";
        QTest::newRow("store") << 200 << "StoreTabID" << "Velmora — Store";
        QTest::newRow("teams") << 300 << "TeamsTabID" << "Velmora — Teams";
        // Depends on g_account still being NoProfile, its initial value, which none of the earlier
        // tests changes. An authorized user would get the week from the same button.
        QTest::newRow("personal stats, signed out") << 250 << "UserRegistrationTabID" << "Velmora — Create your account";
        QTest::newRow("profile") << 150 << "UserProfileTabID" << "Velmora — Profile";
    }
    void tabButtonsSelectTheirTabAndSizeTheWindow()
    {
        QFETCH(int, tag);
        QFETCH(QString, shown);
        QFETCH(QString, title);
        master()->changeTab(master()->tabButton(tag));
        QCOMPARE(rawValue(master()->currentTabID()), shown);
        QCOMPARE(master()->window()->windowTitle(), title);
        // The optional is dereferenced unchecked, so each row's shown must be a valid raw name of
        // a tab.
        QCOMPARE(master()->window()->size(), ScreenFactories::tabSize(*fromRawValue<TabIdentifier>(shown)));
        // Exactly the pressed button is on. For tag 250 and a visitor that is the Week button,
        // although title and size are those of the registration screen.
        for (auto* button : master()->tabIconButtons())
            QCOMPARE(button->isChecked(), button == master()->tabButton(tag));
        QVERIFY(master()->visibleViewController == master()->viewControllers[shown]);
    }

    void personalStatsLeadsToSignInAfterTheRegistrationScreensButton()
    {
        master()->changeTab(master()->tabButton(250));
        QCOMPARE(master()->currentTabID(), TabIdentifier::UserRegistrationTabID);
        // Whether the tab changes during the post or later from the event loop, QTRY_COMPARE copes
        // with both: it keeps processing events until the value fits or the time is up. A plain
        // QCOMPARE would tie the test to an immediate switch.
        NotificationCenter::defaultCenter().post(notifications::RegisterScreenLoginWithEmailButtonPressed);
        QTRY_COMPARE(master()->currentTabID(), TabIdentifier::UserLoginTabID);
        QCOMPARE(master()->window()->windowTitle(), "Velmora — Sign in");
        NotificationCenter::defaultCenter().post(notifications::LoginScreenBackButtonPressed);
        QTRY_COMPARE(master()->currentTabID(), TabIdentifier::UserRegistrationTabID);
        // Set before the post, because the notification carries no outcome here: the window reads
        // the account to choose between week, confirmation and registration. The test ends with
        // the user still authorized, so the next one resets it.
        g_account.state = UserState::Authorized;
        NotificationCenter::defaultCenter().post(notifications::EmailVerificationSuccessful);
        QTRY_COMPARE(master()->currentTabID(), TabIdentifier::PersonalStatsTabID);
        QCOMPARE(master()->window()->windowTitle(), "Velmora — Week");
    }

    // Signed in from the sign-in screen, an account that waits for its confirmation is shown the confirmation
    // (on the registration screen) at once, not the sign-in screen again.
    void aWaitingAccountSignedInLandsOnTheConfirmation()
    {
        // The previous test left an authorized user, for whom button 250 opens the week and not
        // the registration screen this test starts from.
        g_account.state = UserState::NoProfile;
        master()->changeTab(master()->tabButton(250));
        NotificationCenter::defaultCenter().post(notifications::RegisterScreenLoginWithEmailButtonPressed);
        QTRY_COMPARE(master()->currentTabID(), TabIdentifier::UserLoginTabID);
        g_account.state = UserState::PendingActivation;
        NotificationCenter::defaultCenter().post(notifications::EmailVerificationSuccessful);
        QTRY_COMPARE(master()->currentTabID(), TabIdentifier::UserRegistrationTabID);
        // Being on the right tab is not enough. Were the flag still up, a later visit to the Week
        // tab could bring back the sign-in screen although the sign-in is over.
        QVERIFY(!master()->isShowingLoginView);
        g_account.state = UserState::NoProfile;
    }

    // However the sign-in or registration screen was reached, and whichever tab button was on meanwhile (none
    // at the start), leaving it goes on to the Week tab, with its button on, as the user's state now has it: a
    // finished sign-in to the week, an account waiting for its confirmation to the confirmation, Back to the
    // registration screen a visitor finds there.
    void leavingTheSignInScreensGoesOnToTheWeekTab_data()
    {
        // The texts in wayIn and wayOut are matched literally by the test body. A wayIn it does
        // not know posts nothing, and a wayOut other than "back" and "waiting" counts as a
        // finished sign-in, so a misspelt one passes for "signed in".
        QTest::addColumn<QString>("wayIn");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("wayOut");
        QTest::addColumn<QString>("to");
        const QString signIn = "UserLoginTabID", registration = "UserRegistrationTabID", week = "PersonalStatsTabID";
        QTest::newRow("the start, signed in") << "start" << signIn << "signed in" << week;
        QTest::newRow("the start, waiting for the confirmation") << "start" << signIn << "waiting" << registration;
        QTest::newRow("the start, Back") << "start" << signIn << "back" << registration;
        QTest::newRow("a refusal on the Store, signed in") << "refusal on the Store" << signIn << "signed in" << week;
        QTest::newRow("a refusal on the Store, Back") << "refusal on the Store" << signIn << "back" << registration;
        QTest::newRow("the Teams tab's prompt, signed in") << "Teams prompt" << signIn << "signed in" << week;
        QTest::newRow("the Profile menu, signed in with LinkedIn")
            << "Profile menu" << registration << "signed in" << week;
        QTest::newRow("Alt+S, signed in") << "Alt+S" << signIn << "signed in" << week;
    }
    void leavingTheSignInScreensGoesOnToTheWeekTab()
    {
        QFETCH(QString, wayIn);
        QFETCH(QString, screen);
        QFETCH(QString, wayOut);
        QFETCH(QString, to);
        auto& center = NotificationCenter::defaultCenter();
        // A failed check in Qt Test returns from the function at once. The guard puts state and
        // flag back on that path too, so one failing row does not upset the rows and tests after
        // it.
        const auto restore = qScopeGuard([this] {
            g_account.state = UserState::NoProfile;
            master()->isShowingLoginView = false;
        });
        master()->isShowingLoginView = false;
        g_account.state = UserState::NoProfile;
        // What the program shows at its start: the statistics, with no button on.
        master()->clickTab(TabIdentifier::WorkFlowTabID);
        // Uses selectTab() and not clickTab(), since the statistics are wanted with their button
        // still off.
        master()->selectTab(TabIdentifier::StatsTabID);

        if (wayIn == "start") {
            // The stored sign-in had ended: the user is kept and the account service asks for the sign-in screen.
            g_account.state = UserState::Unauthorized;
            center.post(notifications::RegisterScreenLoginWithEmailButtonPressed);
        } else if (wayIn == "refusal on the Store") {
            master()->clickTab(TabIdentifier::StoreTabID);
            // The state changes only after the click, so the Store is open with its button on when
            // the refusal arrives. Leaving the sign-in screen must then move the button to Week
            // and not return to the Store.
            g_account.state = UserState::Unauthorized;
            center.post(notifications::RegisterScreenLoginWithEmailButtonPressed);
        } else if (wayIn == "Teams prompt") {
            g_account.state = UserState::Unauthorized;
            master()->isShowingLoginView = true;  // the refusal that kept the user asked for the sign-in screen
            master()->clickTab(TabIdentifier::TeamsTabID);
            // With a kept but unauthorized user and the flag up, UserDidLogout leads to the
            // sign-in screen. In the Profile menu branch the same notification, with no profile
            // and the flag down, leads to registration, and for an authorized user it signs out
            // and shows the statistics.
            center.post(notifications::UserDidLogout);
        } else if (wayIn == "Profile menu") {
            master()->clickTab(TabIdentifier::UserProfileTabID);
            center.post(notifications::UserDidLogout);
        } else if (wayIn == "Alt+S") {
            master()->clickTab(TabIdentifier::PersonalStatsTabID);
            QCOMPARE(master()->currentTabID(), TabIdentifier::UserRegistrationTabID);
            center.post(notifications::RegisterScreenLoginWithEmailButtonPressed);
        }
        // The way in must have finished before the way out begins. Otherwise the next post could
        // act on the starting tab, and the row would not test leaving the screen it names.
        QTRY_COMPARE(rawValue(master()->currentTabID()), screen);

        if (wayOut == "back") {
            center.post(notifications::LoginScreenBackButtonPressed);
        } else {
            g_account.state = wayOut == "waiting" ? UserState::PendingActivation : UserState::Authorized;
            center.post(notifications::EmailVerificationSuccessful);
        }
        QTRY_COMPARE(rawValue(master()->currentTabID()), to);
        QCOMPARE(master()->window()->windowTitle(), MasterViewController::windowTitle(*fromRawValue<TabIdentifier>(to)));
        // Compares with the Week button whatever the row's destination, because the registration
        // and confirmation screens are also shown under it.
        for (auto* button : master()->tabIconButtons())
            QCOMPARE(button->isChecked(), button == master()->tabButton(MasterViewController::personalStatsTag));
    }

    // Covers both meanings of UserDidLogout in turn: the first post finds an authorized user and
    // clears it, the second finds nobody signed in and offers registration instead.
    void logoutSignsAnAuthorizedUserOutAndShowsStats()
    {
        g_account.state = UserState::Authorized;
        // Opens Teams by its button so that one button is on beforehand; otherwise the check below
        // that none is on could pass without the logout having done anything.
        master()->changeTab(master()->tabButton(300));
        NotificationCenter::defaultCenter().post(notifications::UserDidLogout);
        QTRY_COMPARE(master()->currentTabID(), TabIdentifier::StatsTabID);
        // Exactly one clearing in the whole run up to here: the logouts posted earlier, for a
        // visitor and for an unauthorized user, must not have cleared anything.
        QCOMPARE(g_account.cleared, 1);
        for (auto* button : master()->tabIconButtons())
            QVERIFY(!button->isChecked());
        NotificationCenter::defaultCenter().post(notifications::UserDidLogout);
        QTRY_COMPARE(master()->currentTabID(), TabIdentifier::UserRegistrationTabID);
    }

    void workflowDoneLandsOnStatsWithItsButtonPressed()
    {
        master()->selectTab(TabIdentifier::WorkFlowTabID);
        QCOMPARE(master()->window()->windowTitle(), "Velmora — Workflows");
        NotificationCenter::defaultCenter().post(notifications::UserDidDoneWorkflow);
        QTRY_COMPARE(master()->currentTabID(), TabIdentifier::StatsTabID);
        // Unlike after a logout, which also lands on the statistics but with no button on, the
        // Stats button has to be on here.
        QVERIFY(master()->tabButton(500)->isChecked());
    }

    void arrowKeysMoveAlongTheButtonRowWithoutWrapping_data()
    {
        // Taken with the rows of the focus test below, these give the order Stats, Store, Teams,
        // Week, with Profile at the right end. It does not follow the tags, which run 500, 200,
        // 300, 250.
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("toLeft");
        QTest::addColumn<QString>("to");
        QTest::newRow("left on stats") << "StatsTabID" << true << "StatsTabID";
        QTest::newRow("right on profile") << "UserProfileTabID" << false << "UserProfileTabID";
        QTest::newRow("left on teams") << "TeamsTabID" << true << "StoreTabID";
        QTest::newRow("right on store") << "StoreTabID" << false << "TeamsTabID";
        // The workflows and sign-in tabs have no place of their own in the row, hence no
        // neighbour, and a move in either direction leaves them shown.
        QTest::newRow("workflows stay") << "WorkFlowTabID" << true << "WorkFlowTabID";
        QTest::newRow("sign-in stays") << "UserLoginTabID" << false << "UserLoginTabID";
    }
    void arrowKeysMoveAlongTheButtonRowWithoutWrapping()
    {
        QFETCH(QString, from);
        QFETCH(bool, toLeft);
        QFETCH(QString, to);
        // Calls the controller directly, without a key event or the event filter, so this tests
        // the choice of neighbour alone. The path from a real key is left to the next test.
        master()->selectTab(*fromRawValue<TabIdentifier>(from));
        master()->switchToAdjacentTab(toLeft);
        QCOMPARE(rawValue(master()->currentTabID()), to);
    }

    // Whatever switches the tab, keys on the tab bar or in the screen that goes end on the button of the tab
    // now shown, as along any tab bar: not on another tab's button, where the next Return or Space would
    // switch again, nor on whichever control of the screen that comes Qt would pick.
    void theKeysGoToTheButtonOfTheTabShown_data()
    {
        // Both focused and keysOn are object names: "tabButton" and the tag for a button, the
        // screen's name and "/control" for the control added by withControl().
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("focused");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("keysOn");
        const QString stats = "tabButton500", store = "tabButton200", teams = "tabButton300", week = "tabButton250";
        QTest::newRow("Right on Stats") << "StatsTabID" << stats << "Right" << "StoreTabID" << store;
        QTest::newRow("Right on Teams") << "TeamsTabID" << teams << "Right" << "PersonalStatsTabID" << week;
        QTest::newRow("Left on Teams") << "TeamsTabID" << teams << "Left" << "StoreTabID" << store;
        QTest::newRow("Right in the store") << "StoreTabID" << "Store/control" << "Right" << "TeamsTabID" << teams;
        QTest::newRow("Left in the store") << "StoreTabID" << "Store/control" << "Left" << "StatsTabID" << stats;
        QTest::newRow("Left in the teams") << "TeamsTabID" << "Teams/control" << "Left" << "StoreTabID" << store;
        QTest::newRow("Week from a notification")
            << "StoreTabID" << "Store/control" << "week notification" << "PersonalStatsTabID" << week;
        QTest::newRow("signed in")
            << "UserLoginTabID" << "Sign in/control" << "signed in" << "PersonalStatsTabID" << week;
        // The workflows tab has no button of its own, so the keys are expected on Stats, the
        // button that was on when it was opened.
        QTest::newRow("workflows opened")
            << "StatsTabID" << "Statistics/control" << "workflows" << "WorkFlowTabID" << stats;
        QTest::newRow("workflows done")
            << "WorkFlowTabID" << "Workflows/control" << "workflows done" << "StatsTabID" << stats;
    }
    void theKeysGoToTheButtonOfTheTabShown()
    {
        QFETCH(QString, from);
        QFETCH(QString, focused);
        QFETCH(QString, action);
        QFETCH(QString, to);
        QFETCH(QString, keysOn);
        QVERIFY(showActiveWindow());
        ArrowKeysSwitchTabs arrows;
        qApp->installEventFilter(&arrows);
        // Declared after arrows and therefore run before it is destroyed. A filter left on the
        // application would go on switching tabs in later tests.
        const auto restore = qScopeGuard([&] {
            qApp->removeEventFilter(&arrows);
            g_account.state = UserState::NoProfile;
        });
        auto& center = NotificationCenter::defaultCenter();

        // The sign-in screen is reached as a user reaches it, through Week and the registration
        // screen, so that the Week button is on by then. That needs a visitor, hence the state set
        // first.
        if (from == "UserLoginTabID") {
            g_account.state = UserState::NoProfile;
            master()->clickTab(TabIdentifier::PersonalStatsTabID);
            center.post(notifications::RegisterScreenLoginWithEmailButtonPressed);
        } else if (from == "WorkFlowTabID") {
            // Presses Stats before opening the workflows, so that its button is the one on, as
            // when the program opens them from there.
            master()->clickTab(TabIdentifier::StatsTabID);
            master()->selectTab(TabIdentifier::WorkFlowTabID);
        } else {
            master()->clickTab(*fromRawValue<TabIdentifier>(from));
        }
        QTRY_COMPARE(rawValue(master()->currentTabID()), from);
        // Looked up only now because screens are made on first selection: before the tab was open,
        // its control might not exist.
        auto* start = master()->window()->findChild<QWidget*>(focused);
        QVERIFY(start);
        start->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(start->hasFocus());

        // Comes after the starting tab is reached, since an authorized user would not have been
        // shown the sign-in screen. From here Week means the week itself: Right on Teams ends on
        // PersonalStatsTabID and not on registration.
        g_account.state = UserState::Authorized;
        if (action == "Right" || action == "Left")
            QTest::keyClick(start, action == "Left" ? Qt::Key_Left : Qt::Key_Right);
        else if (action == "week notification")
            master()->showPersonalStatsTab();
        else if (action == "signed in")
            center.post(notifications::EmailVerificationSuccessful);
        else if (action == "workflows")
            master()->selectTab(TabIdentifier::WorkFlowTabID);
        else if (action == "workflows done")
            center.post(notifications::UserDidDoneWorkflow);
        QTRY_COMPARE(rawValue(master()->currentTabID()), to);
        // With no focused widget this gives "nothing", so lost focus shows up as a readable
        // mismatch and not as a null pointer being used.
        const auto keys = [] {
            return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QStringLiteral("nothing");
        };
        // Checked without waiting: once the tab has changed, the focus must have moved with it,
        // leaving no moment in which a key reaches the wrong button.
        QCOMPARE(keys(), keysOn);
    }

    // While the confirmation popup asks, Left and Right move between its two answers and no further: the tab
    // stays, and so does the question.
    void theArrowsMoveBetweenTheAnswersOfAQuestion_data()
    {
        // The question opens with the keys on keepButton, and deleteButton is to its right. Right
        // twice still ends on deleteButton and Left at once on keepButton, so the arrows neither
        // wrap round nor leave the popup.
        QTest::addColumn<QStringList>("arrows");
        QTest::addColumn<QString>("keysOn");
        QTest::newRow("Right") << QStringList{"Right"} << "deleteButton";
        QTest::newRow("Right twice") << QStringList{"Right", "Right"} << "deleteButton";
        QTest::newRow("Right, Left") << QStringList{"Right", "Left"} << "keepButton";
        QTest::newRow("Left") << QStringList{"Left"} << "keepButton";
        QTest::newRow("Down, Up") << QStringList{"Down", "Up"} << "keepButton";
    }
    void theArrowsMoveBetweenTheAnswersOfAQuestion()
    {
        QFETCH(QStringList, arrows);
        QFETCH(QString, keysOn);
        QVERIFY(showActiveWindow());
        ArrowKeysSwitchTabs tabArrows;
        // The tab-switching filter is active on purpose. It sees each arrow before the popup does,
        // so the test passes only if arrowsSwitchTabs() is false while the question is open.
        qApp->installEventFilter(&tabArrows);
        const auto restore = qScopeGuard([&] { qApp->removeEventFilter(&tabArrows); });
        master()->clickTab(TabIdentifier::TeamsTabID);
        ConfirmationPopup* popup = master()->confirmationPopup();
        QVERIFY(popup);
        popup->present({QStringLiteral("Remove this member?"), QStringLiteral("Remove"), QStringLiteral("Keep"), [] {}},
                       master()->teamsViewController);
        QTRY_VERIFY(popup->cancelButton()->hasFocus());
        // The popup belongs to the shared window. Left open after a failed check, it would hold
        // back the arrows and keep the focus in the tests that follow.
        const auto dismiss = qScopeGuard([popup] { popup->dismiss(); });
        for (const QString& arrow : arrows) {
            const Qt::Key key = arrow == "Right" ? Qt::Key_Right
                                : arrow == "Left" ? Qt::Key_Left
                                : arrow == "Up"   ? Qt::Key_Up
                                                  : Qt::Key_Down;
            // Asks for the focus widget again at each step, because the arrow before may have
            // moved it. Sending both keys of "Right, Left" to the first button would not follow
            // the path a user takes.
            QTest::keyClick(QApplication::focusWidget(), key);
        }
        QCOMPARE(rawValue(master()->currentTabID()), QStringLiteral("TeamsTabID"));
        QVERIFY(popup->isShowing());
        QCOMPARE(QApplication::focusWidget()->objectName(), keysOn);
    }

    void selectingStatsRestoresItsMainContent()
    {
        auto* stats = dynamic_cast<PlaceholderStatsScreen*>(master()->viewControllers["StatsTabID"]);
        QVERIFY(stats);
        // Compares with the count before and not with a fixed number, since earlier tests have
        // already selected Stats many times.
        const int before = stats->restoreCount();
        master()->selectTab(TabIdentifier::StatsTabID);
        QCOMPARE(stats->restoreCount(), before + 1);
    }

    void updateWindowSizeOnlyResizesTheShownTab()
    {
        master()->selectTab(TabIdentifier::StatsTabID);
        const QSize before = master()->window()->size();
        // The tab named in the call decides, not the screen it is made on: Stats is shown, so a
        // size for Teams must change nothing, while the same call naming Stats resizes the window.
        master()->viewControllers["StatsTabID"]->updateWindowSize(false, TabIdentifier::TeamsTabID, 300, 300);
        QCOMPARE(master()->window()->size(), before);
        master()->viewControllers["StatsTabID"]->updateWindowSize(false, TabIdentifier::StatsTabID, 380, 420);
        QCOMPARE(master()->window()->size(), QSize(380, 420));
    }

    void aPopoverStaysCentredOnItsIconWhateverTheTabsSize()
    {
        MasterWindow popover;
        popover.setPopoverMode(true);
        popover.resize(400, 500);
        // QRect::bottom() is the last row inside the rectangle, here 0 + 24 - 1 = 23, so a popover
        // that touches the icon has its top at bottom() + 1 = 24.
        const QRect icon(500, 0, 24, 24);
        popover.placeAt(icon);
        // The sizes follow one another on the same window, narrower, wider and narrower again, so
        // a drift would add up. At 400 wide the left edge is 512 - 200 = 312; keeping that edge at
        // 300 wide would put the centre some 50 pixels off. The tolerance of 1 allows for integer
        // rounding.
        for (const QSize size : {QSize(300, 560), QSize(460, 400), QSize(200, 300)}) {
            popover.resizeKeepingTrayEdge(size, false);
            QCOMPARE(popover.size(), size);
            QCOMPARE(popover.geometry().top(), icon.bottom() + 1);
            QVERIFY2(qAbs(popover.geometry().center().x() - icon.center().x()) <= 1,
                     qPrintable(QStringLiteral("window centred at %1").arg(popover.geometry().center().x())));
        }
    }

    // A screen whose layout needs more room than its tab asked for (a child screen, an error line) grows
    // the window past the tab's size; the window still ends inside the available area.
    void theWindowStaysInsideTheAvailableAreaWhateverGrowsIt_data()
    {
        QTest::addColumn<bool>("popover");
        QTest::newRow("popover over a bottom tray") << true;
        QTest::newRow("ordinary window") << false;
    }
    void theWindowStaysInsideTheAvailableAreaWhateverGrowsIt()
    {
        QFETCH(bool, popover);
        MasterWindow window;
        window.setPopoverMode(popover);
        window.resize(720, 400);
        const QRect available = window.availableArea();
        // An icon at the lower edge of the available area leaves no room below it, so a popover
        // has to sit above it and grow upwards.
        window.placeAt(QRect(available.center().x(), available.bottom() - 24, 24, 24));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.resizeKeepingTrayEdge(QSize(720, 400), false);
        QVERIFY(available.contains(window.frameGeometry()));
        // Grows the window without going through resizeKeepingTrayEdge(), as a layout that needs
        // more room does. The window has to correct its position by itself, perhaps only after
        // some events, hence the waiting check below.
        window.setMinimumHeight(available.height() - 40);
        QTRY_VERIFY2(available.contains(window.frameGeometry()),
                     qPrintable(QStringLiteral("%1,%2 %3x%4").arg(window.x()).arg(window.y()).arg(window.width()).arg(window.height())));
        // Staying inside must not be bought by shrinking: the full height asked for is still
        // there. The 40 pixels left over are what a title bar and frame may take, as
        // frameGeometry() counts them and height() does not.
        QCOMPARE(window.height(), available.height() - 40);
    }

    // A screen that asks for more room than the screen has (a description of many lines, a name of one long
    // word, written by someone else), or a banner with such a message from the server: the window stays
    // inside the available area, in width as in height, and so does its tab bar inside the window.
    void aScreenLargerThanTheScreenKeepsTheWindowAndItsTabBarOnTheScreen_data()
    {
        QTest::addColumn<bool>("popover");
        QTest::addColumn<QSize>("timesTheScreen");
        QTest::addColumn<QString>("banner");
        // One word with no place to break, so wrapping at spaces cannot make it narrower. The 40
        // lines below try the other direction, height.
        const QString word(200, QLatin1Char('W'));
        QStringList lines;
        for (int line = 1; line <= 40; ++line)
            lines << QStringLiteral("Line %1 of what the server said.").arg(line);
        for (const bool popover : {true, false}) {
            const char* kind = popover ? "popover over a bottom tray" : "ordinary window";
            // The factors multiply the available width and height. On an area of 1280 by 800,
            // QSize(0, 2) asks for a minimum of 0 by 1600: twice the height, with no demand on the
            // width.
            QTest::addRow("taller, %s", kind) << popover << QSize(0, 2) << QString();
            QTest::addRow("wider, %s", kind) << popover << QSize(2, 0) << QString();
            QTest::addRow("a banner of one long word, %s", kind) << popover << QSize() << word;
            QTest::addRow("a banner of 40 lines, %s", kind) << popover << QSize() << lines.join(QLatin1Char('\n'));
        }
    }
    void aScreenLargerThanTheScreenKeepsTheWindowAndItsTabBarOnTheScreen()
    {
        QFETCH(bool, popover);
        QFETCH(QSize, timesTheScreen);
        QFETCH(QString, banner);
        MasterWindow window;
        window.setPopoverMode(popover);
        // A window and content of its own, so that the oversized screen is not added to the shared
        // master window, where it would stay for the later tests.
        MasterViewController* content = window.createContent(g_account);
        const QRect available = window.availableArea();
        auto* screen = new PlaceholderScreen(QStringLiteral("Teams"), QSize(720, 620));
        auto* large = new QWidget;
        large->setMinimumSize(available.width() * timesTheScreen.width(), available.height() * timesTheScreen.height());
        // Adding it to the layout also makes the screen its parent, which then deletes it; nothing
        // here has to.
        screen->layout()->addWidget(large);
        content->addTab(screen, TabIdentifier::TeamsTabID);
        window.placeAt(QRect(available.center().x(), available.bottom() - 24, 24, 24));
        content->selectTab(TabIdentifier::TeamsTabID);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (!banner.isEmpty()) {
            content->errorMessageView->show(banner, MessageType::Error, widgets::ErrorMessageView::untilReplaced);
            // text() must give the whole message even though the banner draws a shortened one, so
            // that a screen reader or a copy gets every word.
            QTRY_COMPARE(content->errorMessageView->textField()->text(), banner);
            QTRY_VERIFY(content->errorMessageView->textField()->height() > 0);
            // Shortened to the banner's lines; whole for whoever reads the label.
            QVERIFY2(content->errorMessageView->height() < 6 * content->errorMessageView->fontMetrics().lineSpacing(),
                     qPrintable(QString::number(content->errorMessageView->height())));
        }
        QTRY_VERIFY2(available.contains(window.frameGeometry()),
                     qPrintable(QStringLiteral("%1,%2 %3x%4").arg(window.x()).arg(window.y()).arg(window.width()).arg(window.height())));
        // The check above puts the window inside the available area and this one puts each button
        // inside the window; only together do they show that the tab bar can be reached. mapTo()
        // brings the button's corner into the window's coordinates first.
        for (QAbstractButton* button : content->tabIconButtons()) {
            const QRect inWindow(button->mapTo(&window, QPoint(0, 0)), button->size());
            QVERIFY2(window.rect().contains(inWindow), qPrintable(button->accessibleName()));
        }
    }

    void mascotFollowsTheProductivityLevel_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("image");
        QTest::newRow("low") << int(StatsLevel::Low) << "mascot.low.prod";
        QTest::newRow("medium") << int(StatsLevel::Medium) << "mascot.medium.prod";
        QTest::newRow("high") << int(StatsLevel::High) << "mascot.good.prod";
        // A level that picks no image of its own. The test body sets High first, and the image
        // from that must still be there afterwards.
        QTest::newRow("countdown level keeps it") << int(StatsLevel::High_50) << "mascot.good.prod";
    }
    void mascotFollowsTheProductivityLevel()
    {
        QFETCH(int, level);
        QFETCH(QString, image);
        // Each run ends on the low image, so without this step the countdown row would have the
        // low image to keep and could not match the expected one.
        if (level == int(StatsLevel::High_50))
            master()->updateMascotImage(std::map<StatsType, StatsLevel>{
                {StatsType::Activity, StatsLevel::Low}, {StatsType::Focus, StatsLevel::Low},
                {StatsType::Productivity, StatsLevel::High}});
        // Activity and Focus stay Low in every row, so the medium and high rows would fail if the
        // mascot followed either of them instead of Productivity.
        master()->updateMascotImage(std::map<StatsType, StatsLevel>{
            {StatsType::Activity, StatsLevel::Low}, {StatsType::Focus, StatsLevel::Low},
            {StatsType::Productivity, StatsLevel(level)}});
        QCOMPARE(master()->mascotImageName(), image);
        // No levels at all falls back to the low image. It also gives the next row a known start,
        // so its expected image cannot be a leftover.
        master()->updateMascotImage(std::nullopt);
        QCOMPARE(master()->mascotImageName(), QStringLiteral("mascot.low.prod"));
    }

    void tabButtonsShowHoverAndSelectedImages()
    {
        auto* teams = qobject_cast<widgets::HoverableImageButton*>(master()->tabButton(300));
        auto* store = qobject_cast<widgets::HoverableImageButton*>(master()->tabButton(200));
        QVERIFY(teams && store && teams->hoverImage());
        // Pressing Store takes Teams out of the selected state, which its plain and hover images
        // need.
        master()->changeTab(store);
        // A QIcon and its copies share one cacheKey(), so equal keys mean that the button shows
        // that very image, with no need to compare pixels.
        const qint64 plain = teams->originalImage->cacheKey();
        QCOMPARE(teams->icon().cacheKey(), plain);
        QVERIFY(teams->hoverImage()->cacheKey() != plain);

        // Sent straight to the button, so the test needs neither a real pointer nor the button
        // under it.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QCoreApplication::sendEvent(teams, &enter);
        QCOMPARE(teams->icon().cacheKey(), teams->hoverImage()->cacheKey());
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(teams, &leave);
        QCOMPARE(teams->icon().cacheKey(), plain);

        master()->changeTab(teams);
        QCOMPARE(teams->icon().cacheKey(), teams->originalAlternateImage->cacheKey());
        // Hovering over the selected button must not change it: the selected image wins over the
        // hover image.
        QCoreApplication::sendEvent(teams, &enter);
        QCOMPARE(teams->icon().cacheKey(), teams->originalAlternateImage->cacheKey());
        master()->changeTab(store);
        // No Leave has been sent since the last Enter, yet the plain image is expected: losing the
        // selection does not bring the hover image up.
        QCOMPARE(teams->icon().cacheKey(), plain);
        QCOMPARE(store->icon().cacheKey(), store->originalAlternateImage->cacheKey());
    }

    // Return and keypad Enter press a focused tab button as Space does: its tab opens.
    void returnAndEnterPressAFocusedTabButton_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("shown");
        // Taken by reference because the row stores the key's index, worked out as the distance of
        // its address from the start of the array: 0 for the first, 1 for the second. A copy would
        // have an address outside the array.
        for (const testsupport::PressKey& key : testsupport::returnAndEnter) {
            QTest::addRow("store, %s", key.name) << 200 << int(&key - testsupport::returnAndEnter) << "StoreTabID";
            QTest::addRow("teams, %s", key.name) << 300 << int(&key - testsupport::returnAndEnter) << "TeamsTabID";
        }
    }
    void returnAndEnterPressAFocusedTabButton()
    {
        QFETCH(int, tag);
        QFETCH(int, key);
        QFETCH(QString, shown);
        QVERIFY(showActiveWindow());
        // Starts on Stats, which is neither of the tabs the rows expect, so a key that does
        // nothing cannot pass.
        master()->selectTab(TabIdentifier::StatsTabID);
        // Exactly one click: 0 would mean that the key is ignored, 2 that it is handled twice.
        QCOMPARE(testsupport::clicksOnKey(master()->tabButton(tag), testsupport::returnAndEnter[key]), 1);
        QCOMPARE(rawValue(master()->currentTabID()), shown);
    }

    void everyTabButtonShowsWhenItHasTheFocus()
    {
        // The marks depend on real focus, which the buttons can have only in an active window.
        QVERIFY(showActiveWindow());
        // The selected tab and the others, focused as the program focuses them (not by Tab).
        const QStringList faults = testsupport::focusMarkFaults(master()->buttonsWrapperView);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

// Works on rectangles alone, without a window or the screen of the machine, so the expected
// numbers hold on any platform.
class WindowPlacementTest : public QObject {
    Q_OBJECT
private slots:
    void popoverHangsFromTheTrayIconInsideTheScreen_data()
    {
        QTest::addColumn<QRect>("anchor");
        QTest::addColumn<QRect>("expected");
        // The icon's middle is 1000 + 12 = 1012 and half the width is 200, so the left edge is
        // 812. The top is where the icon ends, 0 + 24.
        QTest::newRow("top tray") << QRect(1000, 0, 24, 24) << QRect(812, 24, 400, 500);
        // Centred, it would start at 1262 - 200 = 1062 and end at 1462, past the area's 1280, so
        // it is pushed left to 1280 - 400 = 880 and is no longer centred.
        QTest::newRow("top tray at the right edge") << QRect(1250, 0, 24, 24) << QRect(880, 24, 400, 500);
        // The area runs from y 24 to 776, where the icon begins, so the popover stands on the
        // icon: 776 - 500 = 276.
        QTest::newRow("bottom tray") << QRect(600, 776, 24, 24) << QRect(412, 276, 400, 500);
    }
    void popoverHangsFromTheTrayIconInsideTheScreen()
    {
        QFETCH(QRect, anchor);
        QFETCH(QRect, expected);
        QCOMPARE(WindowPlacement::popoverFrame(anchor, QSize(400, 500), QRect(0, 24, 1280, 752)), expected);
    }

    void resizeKeepsTheEdgeFacingTheTray()
    {
        const QRect available(0, 0, 1280, 800);
        // With true the top edge is the one that stays, at 24, and the extra 100 pixels go
        // downwards. The left edge stays at 800 as well; keeping a popover centred on its icon is
        // tested on MasterWindow.
        QCOMPARE(WindowPlacement::resizedFrame(QRect(800, 24, 400, 500), QSize(300, 600), available, true),
                 QRect(800, 24, 300, 600));
        // With false the lower edge stays, at 276 + 500 = 776, so a height of 600 moves the top up
        // to 176.
        QCOMPARE(WindowPlacement::resizedFrame(QRect(800, 276, 400, 500), QSize(300, 600), available, false),
                 QRect(800, 176, 300, 600));
        // Keeping the left edge at 1000 would end the frame at 1400, so it moves left to 1280 -
        // 400 = 880.
        QCOMPARE(WindowPlacement::resizedFrame(QRect(1000, 24, 200, 500), QSize(400, 500), available, true),
                 QRect(880, 24, 400, 500));
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Both installers need the QApplication above and come before the first window, so that every
    // button the tests create is covered by them.
    widgets::installFocusMarks();
    widgets::installPressHandling(testsupport::deliberatePresses());
    int status = 0;
    {
        MasterWindowTest test;
        // qExec() gives 0 only when nothing failed. Joining the results with | keeps a failure of
        // either class in the exit status and still lets the second class run; the value is not a
        // count of failures, as 1 | 1 is 1.
        status |= QTest::qExec(&test, argc, argv);
    }
    {
        WindowPlacementTest test;
        status |= QTest::qExec(&test, argc, argv);
    }
    return status;
}

#include "masterwindow_test.moc"
