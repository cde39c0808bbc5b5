// The settings menu with in-memory account, requests and desktop services; Open at Login also with the real
// autostart entry under a temporary configuration folder.
#include "profilefakes.h"

#include "foundation/constants.h"
#include "foundation/notificationcenter.h"
#include "foundation/userdefaults.h"
#include "platform/fake/fakedonotdisturb.h"
#include "platform/fake/fakeloginitems.h"
#include "platform/fake/fakeupdatechecker.h"
#include "platform/linux/xdgloginitems.h"
#include "ui/profile/settingsmenu.h"
#include "ui/shell/appdelegate.h"
#include "widgets/errormessageview.h"
#include "widgets/readablecolour.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace velmora;
using namespace velmora::profile;
using namespace velmora::profile::testing;

namespace {

// Stands in for a login item that cannot be written: each call is counted in the counter inherited
// from the fake and then reported as failed, whatever was asked for. A test can so tell "tried and
// failed" (count 1) from "never tried" (count 0).
class FailingLoginItems final : public platform::FakeLoginItems {
public:
    bool setEnabled(const QString&, bool) override
    {
        ++setEnabledCalls;
        return false;
    }
};

// Everything one menu needs, built afresh in each test so that no setting or count carries over. A
// test first sets the fields, then calls make(), then triggers items and reads the recorded
// strings and counters. The callbacks given to the menu capture this, so a harness must stay where
// it was built.
struct Harness {
    // Comes first because defaults and suite build their file paths from it, and members are
    // initialised in the order of declaration.
    QTemporaryDir folder;
    UserDefaults defaults{folder.filePath(QStringLiteral("Velmora.conf"))};
    // Held by pointer so that a test can put another suite in its place. make() dereferences it,
    // so the exchange has to come before that call and the pointer may not be null.
    std::unique_ptr<UserDefaults> suite =
        std::make_unique<UserDefaults>(folder.filePath(QStringLiteral("group.org.velmora.Velmora.share.conf")));
    NotificationCenter notifications;
    FakeProfileAccount account;
    FakeProfileRequests requests;
    platform::FakeLoginItems fakeLoginItems;
    // Not owned. It points at the fake above unless a test aims it at its own object, which must
    // happen before make() since the pointer is followed there.
    platform::LoginItems* loginItems = &fakeLoginItems;
    platform::FakeDoNotDisturb doNotDisturb;
    platform::FakeUpdateChecker updateChecker;
    int feedbackOpenings = 0;
    int aboutOpenings = 0;
    int quits = 0;
    // Read through a callback each time the menu asks, so changing it after make() takes effect on
    // the next click.
    bool serverConfigured = true;
    QStringList alerts;
    QStringList confirmations;
    bool confirmAnswer = true;
    bool programQuestions = false;  // the menu asks with the program's own questions, not the test's
    // Last, so it is destroyed first, while the services and counters its callbacks reach still
    // exist.
    std::unique_ptr<SettingsMenu> menu;

    // Builds the menu from the current fields and routes its messages into the lists. A second
    // call would destroy the first menu and leave earlier references dangling.
    SettingsMenu& make()
    {
        menu = std::make_unique<SettingsMenu>(SettingsMenuServices{
            account, requests, defaults, *suite, notifications, *loginItems, doNotDisturb, updateChecker,
            [this](QWidget*) { ++feedbackOpenings; }, [this](QWidget*) { ++aboutOpenings; }, [this] { ++quits; },
            [this] { return serverConfigured; }});
        // Alerts are recorded even when the program's own questions are in use, because this runs
        // before the early return.
        menu->setAlert([this](const QString& title, const QString& text) { alerts << title + '|' + text; });
        if (programQuestions)
            return *menu;
        // The answer is given inside the call, before it returns, so a test needs no event loop
        // between triggering an item and checking what followed. Title, text and both button
        // labels are kept as one string, which lets a single comparison cover the whole question.
        menu->setConfirmation([this](const QString& title, const QString& text, const QString& first,
                                     const QString& second, std::function<void(bool)> done) {
            confirmations << QStringList{title, text, first, second}.join('|');
            done(confirmAnswer);
        });
        return *menu;
    }
};

}  // namespace

class SettingsMenuTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and each data row. The banner is shared by all
    // of them, so without clearing it a message from one test would spoil the next one's check for
    // an empty banner.
    void init() { testBanner().clear(); }
    void refreshFollowsTheStoredValuesAndTheUserState_data()
    {
        QTest::addColumn<UserState>("state");
        QTest::addColumn<bool>("openAtLogin");
        QTest::addColumn<bool>("dnd");
        QTest::addColumn<QString>("signInOut");
        QTest::addColumn<bool>("authorizedItems");
        QTest::newRow("signed out") << UserState::NoProfile << true << true << "Sign In" << false;
        // The profile shows these users by name: the menu offers to sign them out, not in.
        QTest::newRow("waiting for activation") << UserState::PendingActivation << false << true << "Sign Out" << false;
        QTest::newRow("unauthorized") << UserState::Unauthorized << true << false << "Sign Out" << false;
        // The two authorized rows hold opposite values for Open at Login and Do Not Disturb, so an
        // item that read the other one's key would fail in both.
        QTest::newRow("authorized, dnd on") << UserState::Authorized << false << true << "Sign Out" << true;
        QTest::newRow("authorized, dnd off") << UserState::Authorized << true << false << "Sign Out" << true;
    }
    void refreshFollowsTheStoredValuesAndTheUserState()
    {
        QFETCH(UserState, state);
        QFETCH(bool, openAtLogin);
        QFETCH(bool, dnd);
        QFETCH(QString, signInOut);
        QFETCH(bool, authorizedItems);
        Harness h;
        // The two settings live in different stores: Open at Login in the suite, the Do Not
        // Disturb choice in the ordinary defaults.
        h.suite->setValue(kOpenAtLoginKey, openAtLogin);
        h.defaults.setValue(kAutoEnableDndKey, dnd);
        h.account.state = state;
        SettingsMenu& menu = h.make();
        // Emitted by hand in place of opening the menu, so no popup has to appear on screen for
        // the refresh to be tested.
        Q_EMIT menu.aboutToShow();
        QCOMPARE(menu.openAtLoginItem()->isChecked(), openAtLogin);
        QCOMPARE(menu.signInOutItem()->text(), signInOut);
        QCOMPARE(menu.changePasswordItem()->isVisible(), authorizedItems);
        QCOMPARE(menu.dndItem()->isVisible(), authorizedItems);
        if (authorizedItems)
            QCOMPARE(menu.dndItem()->isChecked(), dnd);
        // Every other item is always there.
        for (QAction* item : {menu.aboutItem(), menu.contactItem(), menu.feedbackItem(), menu.updatesItem(), menu.quitItem()})
            QVERIFY(item->isVisible() && item->isEnabled());
    }

    void openAtLoginTwiceWritesTheSuiteAndTheAutostartEntryAndTakesThemBack()
    {
        Harness h;
        QTemporaryDir config;
        // A variable that is not set comes back as a null array, one set to nothing as an empty
        // one. The restore at the end relies on this difference to unset the variable or put its
        // old value back.
        const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
        // Set before the real login items are built and used, so that the entry lands in the
        // temporary folder and not in the autostart folder of whoever runs the test.
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        platform::XdgLoginItems real(h.folder.filePath(QStringLiteral("velmora-launcher")));
        h.loginItems = &real;
        SettingsMenu& menu = h.make();
        const QString entry = config.filePath(QStringLiteral("autostart/org.velmora.Velmora.launcher.desktop"));

        menu.openAtLoginItem()->trigger();
        // Read through a second object on the same path, so the value must be visible outside the
        // object the menu wrote with.
        QCOMPARE(UserDefaults(h.suite->filePath()).boolean(kOpenAtLoginKey), true);
        QVERIFY(menu.openAtLoginItem()->isChecked());
        QVERIFY(QFile::exists(entry));
        QProcess validate;
        validate.start(QStringLiteral("desktop-file-validate"), {entry});
        // Also fails when the validator is not installed, since a process that never started
        // cannot finish. The test therefore needs that tool on the machine.
        QVERIFY(validate.waitForFinished(60'000));
        QVERIFY2(validate.exitCode() == 0, validate.readAllStandardOutput().constData());

        menu.openAtLoginItem()->trigger();
        QCOMPARE(UserDefaults(h.suite->filePath()).boolean(kOpenAtLoginKey), false);
        QVERIFY(!menu.openAtLoginItem()->isChecked());
        QVERIFY(!QFile::exists(entry));
        QCOMPARE(bannerText(), QString());
        if (previous.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", previous);
    }

    void openAtLoginChangesNothingWhenTheSuiteCannotBeWritten()
    {
        Harness h;
        // A folder that is a file: the suite can be read (as empty) but never written.
        QFile blocker(h.folder.filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The path goes through a regular file as if it were a folder, so creating the suite fails
        // even for root, which would get past a mere permission bit.
        h.suite = std::make_unique<UserDefaults>(h.folder.filePath(QStringLiteral("blocker/suite.conf")));
        SettingsMenu& menu = h.make();
        menu.openAtLoginItem()->trigger();
        QCOMPARE(bannerText(), QStringLiteral("Velmora could not save the Open at Login setting."));
        // Triggering a checkable action flips its tick before the handlers run, so an unticked
        // item here means the menu took the tick back.
        QVERIFY(!menu.openAtLoginItem()->isChecked());
        QVERIFY(!h.suite->boolean(kOpenAtLoginKey));
        // Zero calls shows the order of work: the suite is written first, and a failure there
        // stops the menu before it touches the login item.
        QCOMPARE(h.fakeLoginItems.setEnabledCalls, 0);
    }

    void openAtLoginKeepsTheKeyWhenTheLoginItemCannotBeWritten()
    {
        Harness h;
        FailingLoginItems failing;
        h.loginItems = &failing;
        SettingsMenu& menu = h.make();
        menu.openAtLoginItem()->trigger();
        QCOMPARE(failing.setEnabledCalls, 1);
        // Unlike a failed suite write, a failed login item does not undo the choice: the key and
        // the tick both stay on, and only the banner tells of the failure.
        QVERIFY(h.suite->boolean(kOpenAtLoginKey));
        QVERIFY(menu.openAtLoginItem()->isChecked());
        QCOMPARE(bannerText(), QStringLiteral("Velmora could not change its login item."));
    }

    void doNotDisturbFlipsOnlyWhereTheDesktopHasASwitch()
    {
        // The supported round has to come first. The banner is cleared per test function, not per
        // round, and the unsupported round leaves its reason there, which would break the check
        // for an empty banner.
        for (const bool supported : {true, false}) {
            Harness h;
            h.doNotDisturb.supported = supported;
            h.account.state = UserState::Authorized;
            SettingsMenu& menu = h.make();
            Q_EMIT menu.aboutToShow();
            menu.dndItem()->trigger();
            // With a switch the key goes true, then false on the second trigger; without one it is
            // false after both.
            QCOMPARE(h.defaults.boolean(kAutoEnableDndKey), supported);
            QCOMPARE(menu.dndItem()->isChecked(), supported);
            QCOMPARE(bannerText(), supported ? QString() : h.doNotDisturb.unsupportedReason());
            menu.dndItem()->trigger();
            QCOMPARE(h.defaults.boolean(kAutoEnableDndKey), false);
            // The item only stores the preference: in neither round is the desktop's own switch
            // turned on or off.
            QCOMPARE(h.doNotDisturb.enableCalls + h.doNotDisturb.disableCalls, 0);
        }
    }

    void changePasswordAsksFirstAndSendsTheSignedInAddress_data()
    {
        QTest::addColumn<bool>("online");
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("asked");
        const QString offline = QStringLiteral("Failed. The Internet connection appears to be offline.");
        QTest::newRow("sent") << true << "ada@example.test" << true << true << "password ada@example.test"
                              << "An email now has been sent with change password link." << 1;
        QTest::newRow("refused") << true << "ada@example.test" << true << false << "password ada@example.test"
                                 << "Something went wrong, please try again." << 1;
        QTest::newRow("cancelled") << true << "ada@example.test" << false << true << "" << "" << 1;
        // Read with the row below, this fixes the order of the checks: being offline is noticed
        // before the question (asked 0), a bad address only after it (asked 1).
        QTest::newRow("offline: banner only, no sheet") << false << "ada@example.test" << true << true << "" << offline << 0;
        QTest::newRow("not one address") << true << "Ada <ada@example.test>" << true << true << ""
                                         << "Invalid email address!" << 1;
    }
    void changePasswordAsksFirstAndSendsTheSignedInAddress()
    {
        QFETCH(bool, online);
        QFETCH(QString, email);
        QFETCH(bool, confirm);
        QFETCH(bool, success);
        QFETCH(QString, sent);
        QFETCH(QString, shown);
        QFETCH(int, asked);
        Harness h;
        h.account.state = UserState::Authorized;
        h.account.user = user(email);
        h.requests.online = online;
        h.confirmAnswer = confirm;
        // Only the failing row queues an answer; the others leave the queue empty and get the
        // fake's own reply.
        if (!success)
            h.requests.answers.push_back({false, QStringLiteral("Something went wrong, please try again.")});
        SettingsMenu& menu = h.make();
        menu.changePasswordItem()->trigger();
        QCOMPARE(h.confirmations.size(), asked);
        // Guards first(), which may not be called on an empty list, as it is in the offline row.
        if (asked)
            QCOMPARE(h.confirmations.first(),
                     QStringLiteral("Change Password|An email containing link will be sent on your registered email "
                                    "address, please follow to change the password.|Send Now|Cancel"));
        QCOMPARE(h.requests.sent.join(';'), sent);
        QCOMPARE(bannerText(), shown);
    }

    // While the link is on its way, Change password asks nothing and sends nothing; once answered, it may again.
    void changePasswordSendsOneRequestAtATime()
    {
        Harness h;
        h.account.state = UserState::Authorized;
        h.account.user = user(QStringLiteral("ada@example.test"));
        h.requests.hold = true;
        SettingsMenu& menu = h.make();
        menu.changePasswordItem()->trigger();
        menu.changePasswordItem()->trigger();
        QCOMPARE(h.confirmations.size(), 1);
        QCOMPARE(h.requests.sent.size(), 1);
        // The held callbacks are moved out before one is called, so the fake's list is already
        // empty if the callback leads to a new request. The first request is answered as a success
        // without a message.
        std::exchange(h.requests.held, {}).front()({true, {}});
        menu.changePasswordItem()->trigger();
        // Holding is still on, so this second request stays unanswered; what matters is that it
        // was asked for and sent at all.
        QCOMPARE(h.confirmations.size(), 2);
        QCOMPARE(h.requests.sent.size(), 2);
    }

    // The question opens on Cancel: Return pressed once more, as a quick double press on the item does,
    // sends nothing; Send Now is one arrow away.
    void changePasswordAsksOpeningOnCancel_data()
    {
        QTest::addColumn<bool>("toSendNow");
        QTest::addColumn<QString>("sent");
        QTest::newRow("Return") << false << "";
        QTest::newRow("an arrow to Send Now, Return") << true << "password ada@example.test";
    }
    void changePasswordAsksOpeningOnCancel()
    {
        QFETCH(bool, toSendNow);
        QFETCH(QString, sent);
        Harness h;
        // Has to be set before make(), which otherwise installs the recording confirmation and no
        // message box would open.
        h.programQuestions = true;
        h.account.state = UserState::Authorized;
        h.account.user = user(QStringLiteral("ada@example.test"));
        SettingsMenu& menu = h.make();
        menu.changePasswordItem()->trigger();
        QMessageBox* question = nullptr;
        // Runs the event loop until the box is up. This depends on the trigger above returning
        // while the question is still open; a question that blocked there would never let the test
        // reach this line.
        QTRY_VERIFY((question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())));
        QCOMPARE(question->informativeText(),
                 QStringLiteral("An email containing link will be sent on your registered email address, please "
                                "follow to change the password."));
        QVERIFY(question->focusWidget());
        if (toSendNow) {
            QAbstractButton* sendNow = question->buttons().at(0);
            QCOMPARE(sendNow->text(), QStringLiteral("Send Now"));
            // Button order differs between desktop styles, so the arrow is chosen by position:
            // with Send Now at x 10 and the focused Cancel at x 100 it is Left, the other way
            // round Right.
            QTest::keyClick(question->focusWidget(), sendNow->x() < question->focusWidget()->x() ? Qt::Key_Left : Qt::Key_Right);
        }
        // The focus is asked for again because the arrow may have moved it; Return then presses
        // whichever button holds it.
        QTest::keyClick(question->focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(h.requests.sent.join(';'), sent);
    }

    void theOtherItemsRunTheirActions()
    {
        Harness h;
        PostedCount posted(h.notifications);
        SettingsMenu& menu = h.make();
        menu.contactItem()->trigger();
        // Stored after the menu was built, so the second click passes only if the address is
        // looked up at the time of the click.
        h.defaults.setValue(kSupportEmailKey, QStringLiteral("help@velmora.example"));
        menu.contactItem()->trigger();
        QCOMPARE(h.alerts, (QStringList{"Contact us|No support e-mail address is configured.",
                                        "Contact us|Please send us an email describing your issue or suggestion at - "
                                        "help@velmora.example. Thanks!!"}));
        menu.aboutItem()->trigger();
        menu.quitItem()->trigger();
        menu.signInOutItem()->trigger();
        QCOMPARE(h.aboutOpenings, 1);
        QCOMPARE(h.quits, 1);
        QCOMPARE(posted.count, 1);
    }

    // The master window signs out only an authorized user; anyone else the profile shows by name is signed
    // out by the menu itself before the sign-in screens are asked for.
    void signOutForgetsEveryUserTheProfileShows_data()
    {
        QTest::addColumn<UserState>("state");
        QTest::addColumn<bool>("forgottenHere");
        QTest::newRow("signed out") << UserState::NoProfile << false;
        QTest::newRow("waiting for activation") << UserState::PendingActivation << true;
        QTest::newRow("unauthorized") << UserState::Unauthorized << true;
        QTest::newRow("authorized: the master window does it") << UserState::Authorized << false;
    }
    void signOutForgetsEveryUserTheProfileShows()
    {
        QFETCH(UserState, state);
        QFETCH(bool, forgottenHere);
        Harness h;
        PostedCount posted(h.notifications);
        h.account.state = state;
        // Set in every row, even the signed out one, so that an empty user afterwards can only
        // mean that the menu forgot it.
        h.account.user = user(QStringLiteral("cleo@example.test"));
        SettingsMenu& menu = h.make();
        menu.signInOutItem()->trigger();
        // No master window exists in this test, so the authorized user is still there after the
        // click. The notification is posted once in each row all the same.
        QCOMPARE(h.account.user.has_value(), !forgottenHere);
        QCOMPARE(posted.count, 1);
    }

    void feedbackIsRefusedOfflineOnlyWhenAProductServerIsConfigured()
    {
        Harness h;
        h.requests.online = false;
        SettingsMenu& menu = h.make();
        menu.feedbackItem()->trigger();
        QCOMPARE(h.feedbackOpenings, 0);
        QCOMPARE(bannerText(), QStringLiteral("Failed. The Internet connection appears to be offline."));
        // Still offline, but without a product server the connection no longer matters and the
        // form opens. The count goes 0, 1, 2 over the three clicks.
        h.serverConfigured = false;
        menu.feedbackItem()->trigger();
        QCOMPARE(h.feedbackOpenings, 1);
        h.requests.online = true;
        h.serverConfigured = true;
        menu.feedbackItem()->trigger();
        QCOMPARE(h.feedbackOpenings, 2);
    }

    void updateCheckShowsTheCheckersMessage()
    {
        using Outcome = platform::UpdateCheckResult::Outcome;
        Harness h;
        SettingsMenu& menu = h.make();
        h.updateChecker.nextResult = {Outcome::Failed, {}, {}, QStringLiteral("The update feed could not be read.")};
        menu.updatesItem()->trigger();
        // The text is awaited for up to ten seconds, and must be there before the colour is
        // compared, as that check is made only once.
        QTRY_COMPARE_WITH_TIMEOUT(testBanner().textField()->text(), QStringLiteral("The update feed could not be read."), 10'000);
        // The expected colour is computed from the banner's own background rather than written
        // down, so the check holds under light and dark palettes alike.
        QCOMPARE(testBanner().textField()->palette().color(QPalette::WindowText),
                 widgets::readableShade(widgets::ErrorMessageView::textColor(MessageType::Error),
                                        testBanner().palette().color(QPalette::Window)));
        h.updateChecker.nextResult = {Outcome::UpToDate, "1.0", {}, QStringLiteral("Velmora 1.0 is up to date.")};
        menu.updatesItem()->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(testBanner().textField()->text(), QStringLiteral("Velmora 1.0 is up to date."), 10'000);
        QCOMPARE(h.updateChecker.checks, 2);
    }

private:
    // Counts the logout notifications posted while it lives. Its callback captures this, so it
    // must not be copied or moved, and the tests declare it after the harness so that it is gone
    // before the notification centre.
    struct PostedCount {
        explicit PostedCount(NotificationCenter& center)
            : observer(center, center.addObserver(notifications::UserDidLogout, nullptr, nullptr,
                                                  [this](const Notification&) { ++count; }))
        {
        }
        // Declared ahead of the observer so that it is zero before the callback is registered, and
        // outlives the observer on destruction.
        int count = 0;
        ScopedObserver observer;
    };
};

// Supplies main() with a QApplication, which the menu, the banner and the message box need as
// widgets. The generated moc file is included after it because the Q_OBJECT class is declared in a
// source file, not a header.
QTEST_MAIN(SettingsMenuTest)
#include "settingsmenu_test.moc"
