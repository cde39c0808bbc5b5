// The sign-in screen with the account service, against the product-server double.
#include "signintestsupport.h"

#include "support/buttonkeys.h"
#include "support/focusmark.h"
#include "support/logcapture.h"

#include "account/sessionkeys.h"
#include "server/connectionfailure.h"
#include "ui/shell/masterviewcontroller.h"
#include "ui/shell/placeholders/placeholderscreen.h"
#include "ui/shell/shellports.h"
#include "ui/signin/signinscreen.h"
#include "widgets/messagelabel.h"
#include "widgets/screencheck.h"
#include "widgets/screenpanel.h"
#include "widgets/spinner.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace velmora;
using namespace velmora::signin::testing;

// Drives a SignInScreen through its fields, buttons and key events, then compares what it shows
// with what the account service holds and which requests reached the server double. The base wire
// supplies the services, the screen is built on them, and a typical test fills the fields, presses
// Continue or Return, waits for the attempt to end and reads the button's line and the request
// journal. Both steps of the screen report through that same button. Tests about focus must first
// show and activate the window. Two later fixtures build on this one to replay sign-ins that the
// server has ended.
class SignInScreenTest : public SignInWire {
protected:
    void SetUp() override
    {
        // The wire comes up first, because services() is asked for only once its parts exist.
        SignInWire::SetUp();
        screen = std::make_unique<SignInScreen>(services());
        // No master window announces the screen here, so the call is made by hand. The widget
        // itself is still not shown; a test that needs focus or layout shows it.
        screen->screenDidAppear();
    }

    QLineEdit* email() const { return screen->usernameView()->emailTextField(); }
    QLineEdit* password() const { return screen->passwordTextField(); }
    // Reads the button's caption and its messages alike: "Continue" at rest, the refusal or the
    // confirmation after an attempt, on the sign-in step and on the reset step.
    QString line() const { return screen->loginButton()->line(); }

    // Fills the two sign-in fields without key events and sends nothing by itself. The reset step
    // has an address field of its own, which this leaves alone.
    void type(const QString& address, const QString& secret)
    {
        email()->setText(address);
        password()->setText(secret);
    }
    // Waits until the sign-in has ended, with the account service's work done.
    bool settled()
    {
        // The account service is settled on each poll, so its work moves on while the test waits.
        // Both signs are needed: the service must be idle and the loader at rest. The wait knows
        // only that nothing is running, so an attempt has to be started before it, and callers
        // assert the result.
        return spinUntil([this] {
            account.settle();
            return !account.service->isLoginOrRegisterInProgress() && !screen->loaderView()->animate();
        });
    }

    std::unique_ptr<SignInScreen> screen;
};

TEST_F(SignInScreenTest, refusesAnythingButOneAddressWithoutSending)
{
    // A domain without a dot, an address with words around it, and an empty field. The second
    // shows that the whole text is judged, not whether an address can be found somewhere in it.
    for (const char* typed : {"ada@example", "hello ada@example.test bye", ""}) {
        SCOPED_TRACE(typed);
        // The password is a right one, so only the address can be the reason for the refusal.
        type(QString::fromUtf8(typed), fixture::adaPassword);
        screen->loginButton()->click();
        EXPECT_EQ(line(), "Invalid email address!");
        EXPECT_TRUE(screen->loginButton()->showsError());
    }
    // Checked once after the loop, so it covers the presses of all three rounds.
    EXPECT_TRUE(allRequests().empty());
}

TEST_F(SignInScreenTest, returnWithABadAddressRefusesItInPlaceOfTheLastMessage)
{
    screen->show();
    screen->activateWindow();
    // A widget gets the keyboard focus only in an active window, so the focus checks below would
    // mean nothing without this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    for (const char* typed : {"ada@", "nobody"}) {
        SCOPED_TRACE(typed);
        // The button is already in its error state before the press, so showsError() alone would
        // prove nothing; the changed text shows that the new refusal took the place of the old
        // one.
        screen->loginButton()->showError(QStringLiteral("Your account has been blocked by an administrator"));
        type(QString::fromUtf8(typed), fixture::adaPassword);
        // The keys start on the password, so finding them on the address afterwards shows that
        // they were moved.
        password()->setFocus();
        QTest::keyClick(password(), Qt::Key_Return);
        EXPECT_EQ(line(), "Invalid email address!");
        EXPECT_TRUE(screen->loginButton()->showsError());
        // The keys go back to the address, where the mistake is.
        EXPECT_TRUE(spinUntil([this] { return email()->hasFocus(); }));
        EXPECT_FALSE(account.service->isLoginOrRegisterInProgress());
    }
    EXPECT_TRUE(allRequests().empty());
}

TEST_F(SignInScreenTest, everyControlShowsWhenItHasTheFocus)
{
    // The panel's look is put on before the screen is shown, so the focus marks are judged in that
    // look.
    widgets::ScreenPanel::applyPanelLook(screen.get());
    screen->show();
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    // The faults are joined and compared with an empty text instead of being counted, so a failure
    // prints what is wrong with which control.
    EXPECT_EQ(testsupport::focusMarkFaults(screen.get()).join(QLatin1Char('\n')).toStdString(), "");
    // The reset step shows other controls, so the check is made again there.
    screen->resetPasswordButton()->click();
    EXPECT_EQ(testsupport::focusMarkFaults(screen.get()).join(QLatin1Char('\n')).toStdString(), "") << "reset step";
}

// Return and keypad Enter press the focused link-style buttons of both steps, as every focused button:
// the step is reached again before each key, since a press may leave it.
TEST_F(SignInScreenTest, returnAndEnterPressTheFocusedLinkButtons)
{
    screen->show();
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    const auto showReset = [this](bool shown) {
        // Clicks only when the step has to change. Without the test, a Back click on the sign-in
        // step would ask to leave the screen instead of doing nothing.
        if (screen->isShowingResetStep() != shown)
            (shown ? screen->resetPasswordButton() : screen->backButton())->click();
    };
    // Back is on both steps and so is listed twice; the reset button is hidden on the reset step
    // and is listed once.
    const struct {
        bool resetStep;
        QPushButton* button;
    } cases[] = {{false, screen->backButton()}, {false, screen->resetPasswordButton()}, {true, screen->backButton()}};
    for (const auto& row : cases) {
        for (const testsupport::PressKey& key : testsupport::returnAndEnter) {
            showReset(row.resetStep);
            ASSERT_EQ(screen->isShowingResetStep(), row.resetStep);
            // Exactly one click is wanted: 0 would mean that the key is ignored, 2 that it is
            // handled twice.
            EXPECT_EQ(testsupport::clicksOnKey(row.button, key), 1)
                << (row.resetStep ? "reset step, " : "sign-in step, ") << row.button->accessibleName().toStdString()
                << ", " << key.name;
        }
    }
}

// Tab goes through either step as it is laid out: its fields, Continue, then the links beneath it.
TEST_F(SignInScreenTest, tabFollowsTheLayoutOnBothSteps)
{
    // The walk begins at a button placed after the screen, so the list starts with the screen's
    // first stop, wherever the keys were before.
    QPushButton* after = addStopAfter(screen.get());
    screen->show();
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    EXPECT_EQ(tabStopsAfter(after).join(", "), "E-mail, Password, Continue, Back, Forgot password?");
    screen->resetPasswordButton()->click();
    // Password and "Forgot password?" drop out of the list, which leaves three of the five stops:
    // a hidden control must not take a Tab.
    EXPECT_EQ(tabStopsAfter(after).join(", "), "E-mail, Continue, Back");
}

TEST_F(SignInScreenTest, aSuccessfulSignInStoresTheSessionAndEmptiesThePassword)
{
    // Has to exist before the sign-in starts, or the notification would go by uncounted.
    velmora::testing::PostedNotifications posted({notifications::EmailVerificationSuccessful});
    // The spaces around the address are deliberate: the button must still be ready, and the
    // request must carry the plain address.
    type(QStringLiteral(" ada@example.test "), fixture::adaPassword);
    EXPECT_TRUE(screen->loginButton()->isReady());
    QTest::keyClick(password(), Qt::Key_Enter);  // keypad Enter counts as Return
    ASSERT_TRUE(settled());
    // at(0) throws when nothing was recorded, so a request that was never sent fails the test
    // here.
    const json entry = journal("^/auth/local$").at(0);
    EXPECT_EQ(entry.at("body").at("json").at("identifier"), fixture::adaEmail);
    EXPECT_EQ(account.service->getUserState(), UserState::Authorized);
    EXPECT_EQ(account.storedToken(), fixture::adaJwt);
    EXPECT_EQ(posted.count(notifications::EmailVerificationSuccessful), 1);
    EXPECT_TRUE(password()->text().isEmpty());
    EXPECT_FALSE(masterLoader);
    QFile file(settings().filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The raw bytes of the settings file are searched, not the values read through the settings.
    // The token can be read back with storedToken(), yet neither it nor the password may stand in
    // the file as plain text.
    const QByteArray stored = file.readAll();
    EXPECT_FALSE(stored.contains(fixture::adaJwt));
    EXPECT_FALSE(stored.contains(fixture::adaPassword));
}

TEST_F(SignInScreenTest, aRefusalShowsTheServersTextAndEndsTheAttempt)
{
    struct Case {
        const char* name;
        json fault;
        QString expected;
    };
    // A null fault leaves the server double to its own answer to a wrong password. The empty body
    // gives an error state with an empty line. A dropped connection has no fixed text, so its
    // expected value is not used.
    const Case cases[] = {
        {"wrong password", nullptr, "Identifier or password invalid."},
        {"empty message", {{"status", 400}, {"body", json::object()}}, ""},
        {"dropped", {{"drop", "reset"}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.fault.is_null())
            armFault(server(), c.fault, "base", "^/auth/local$");
        // Cases with a fault use the right password, so that the fault alone makes the sign-in
        // fail.
        type(fixture::adaEmail, c.fault.is_null() ? QStringLiteral("wrong") : QString(fixture::adaPassword));
        screen->loginButton()->click();
        ASSERT_TRUE(settled());
        EXPECT_TRUE(screen->loginButton()->showsError());
        // contains() is false for a null value too, so the wrong-password case goes to the exact
        // comparison below.
        if (c.fault.contains("drop")) {
            EXPECT_FALSE(line().isEmpty());
        } else {
            EXPECT_EQ(line(), c.expected);
        }
        EXPECT_FALSE(masterLoader);
        EXPECT_EQ(account.service->getUserState(), UserState::NoProfile);
    }
}

// A refusal of any length or shape, on either step, stays under Continue in at most three lines: the screen
// keeps its width, nothing moves over the fields, the line ends with an ellipsis when some of the refusal is
// left out, and the whole refusal is read by screen readers and written, redacted, in the log.
TEST_F(SignInScreenTest, aLongRefusalKeepsToThreeLinesUnderContinue)
{
    QStringList forty;
    for (int i = 1; i <= 40; ++i)
        forty << QStringLiteral("Refused, line %1").arg(i);
    struct Case {
        const char* name;
        QString text;
        bool shortened;
    };
    // The first text has no place to break and the second has far too many lines, so both must be
    // shortened. The third has exactly three lines and just fits. The markup must come out letter
    // for letter, as text and not as formatting.
    const Case cases[] = {
        {"one word of 200 letters", QString(200, QLatin1Char('W')), true},
        {"forty lines", forty.join(QLatin1Char('\n')), true},
        {"line breaks", QStringLiteral("Identifier\nor password\ninvalid."), false},
        {"markup", QStringLiteral("<b>Refused</b> <a href=\"https://evil.example\">see here</a>"), false},
    };
    // A fixed, narrow width, compared again after each refusal: a long word that pushed the window
    // wider would show at once.
    constexpr int width = 400;
    screen->resize(width, 560);
    screen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    widgets::MessageLabel* message = screen->loginButton()->messageLine();
    // Both edges are mapped into the screen's coordinates, since the widgets may have different
    // parents. Touching counts as below: an upper widget at y 100 with height 40 ends at 140, and
    // a lower one starting at 140 passes.
    const auto below = [&](const QWidget* lower, const QWidget* upper) {
        return lower->mapTo(screen.get(), QPoint(0, 0)).y() >= upper->mapTo(screen.get(), QPoint(0, upper->height())).y();
    };
    for (const bool reset : {false, true}) {
        if (reset) {
            screen->resetPasswordButton()->click();
            ASSERT_TRUE(screen->isShowingResetStep());
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(reset ? "reset: " : "sign-in: ") + c.name);
            // The text sits two levels down, in the first entry of "messages" inside the first
            // group, and the same group is sent as both "message" and "data".
            const json group = json::array({{{"messages", json::array({{{"id", "Auth.form.error.invalid"},
                                                                         {"message", c.text.toStdString()}}})}}});
            const json refusal = {{"statusCode", 400}, {"error", "Bad Request"}, {"message", group}, {"data", group}};
            armFault(server(), {{"status", 400}, {"body", refusal}}, "base",
                     reset ? "^/auth/forgot-password$" : "^/auth/local$");
            // Capturing starts before the press, so the log holds the whole attempt.
            testsupport::LogCapture log;
            if (reset) {
                screen->resetPasswordView()->emailField()->setText(fixture::adaEmail);
                QTest::keyClick(screen->resetPasswordView()->emailField(), Qt::Key_Return);
                // Waits for the text as well as for the loader, because a loader that has not
                // started yet looks the same as one that has finished.
                ASSERT_TRUE(spinUntil([&] { return line() == c.text && !screen->loaderView()->animate(); })) << line().toStdString();
            } else {
                type(fixture::adaEmail, fixture::adaPassword);
                screen->loginButton()->click();
                ASSERT_TRUE(settled());
                ASSERT_EQ(line(), c.text);
            }
            EXPECT_EQ(message->accessibleName(), c.text);
            // The layout catches up only while events run. The label must first be as tall as its
            // text needs at this width; the limit checked next would otherwise pass on a label
            // that is merely squeezed.
            EXPECT_TRUE(spinUntil([&] {
                return screen->width() == width && message->height() >= message->heightForWidth(message->width());
            })) << "the screen is " << screen->width() << " px wide";
            // The limit in pixels follows the font: three lines with a spacing of 16 px may take
            // 48 px.
            EXPECT_LE(message->height(), widgets::MessageLabel::maximumLines * message->fontMetrics().lineSpacing());
            EXPECT_EQ(message->isElided(), c.shortened);
            // The button is held against the last field of the current step, then the message
            // against the button, which fixes the order field, Continue, message.
            EXPECT_TRUE(below(screen->loginButton(), reset ? static_cast<QWidget*>(screen->resetPasswordView()->emailField())
                                                           : password()));
            EXPECT_TRUE(below(message, screen->loginButton()));
            // Only faults about text or widgets running out of their space are kept; other
            // findings of the check are not this test's concern.
            const QStringList faults = ScreenCheck::faults(screen.get()).filter(QRegularExpression("reaches past|cut off"));
            EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
            const std::string logged = log.stop();
            const QString firstLine = c.text.section(QLatin1Char('\n'), 0, 0);
            EXPECT_NE(logged.find(("Sign-in screen: " + firstLine).toStdString()), std::string::npos) << logged;
        }
    }
}

TEST_F(SignInScreenTest, aSecondPressDuringASlowAnswerSendsNothing)
{
    // The answer is held for two seconds, long enough for both further presses to fall inside the
    // wait. The delay applies once, so a second request would be answered without it and counted
    // below.
    server().addFault({{"match", {{"service", "base"}, {"path", "^/auth/local$"}}}, {"delayMs", 2000}, {"times", 1}});
    type(fixture::adaEmail, fixture::adaPassword);
    screen->loginButton()->click();
    screen->loginButton()->click();
    QTest::keyClick(password(), Qt::Key_Return);
    ASSERT_TRUE(settled());
    // Counted after the attempt has ended, so it also shows that the extra presses were not kept
    // and sent afterwards.
    EXPECT_EQ(allRequests().size(), 1u);
    EXPECT_EQ(account.service->getUserState(), UserState::Authorized);
}

// Return pressed twice in a field of either step sends one request: the second press is dropped while the
// answer is awaited, wherever the first moved the keys, and also when the answer came first, since it
// followed the first closer than a deliberate second press; so is each further press of that burst. One a
// moment later is the user's: it sends again. A refused sign-in hands the keys back to the password.
TEST_F(SignInScreenTest, aQuickSecondReturnSendsNothingMore)
{
    struct Case {
        const char* name;
        bool resetStep;
        bool answeredBetween;  // the answer comes between the presses
        int gapMs;
        std::size_t sent;
        // Two presses unless a case says otherwise; it stands last so that the other rows can
        // leave it out.
        int presses = 2;
    };
    // With four presses 250 ms apart, the last comes 750 ms after the first and still belongs to
    // the burst. A gap of 1000 ms makes the second press a new request, hence the count of 2.
    const Case cases[] = {
        {"sign-in, awaited", false, false, 50, 1u},
        {"sign-in, refused between", false, true, 50, 1u},
        {"sign-in, refused between, four presses 250 ms apart", false, true, 250, 1u, 4},
        {"sign-in, refused, then again a moment later", false, true, 1000, 2u},
        {"reset, awaited", true, false, 50, 1u},
        {"reset, sent between", true, true, 50, 1u},
        {"reset, sent, then again a moment later", true, true, 1000, 2u},
    };
    screen->show();
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    // A clock of the test's own. The presses carry their times from it, so the gaps do not depend
    // on how fast the test runs. It only moves forward, across all cases.
    quint64 at = 100'000;
    const auto pressReturn = [&at](int afterMs) {
        at += quint64(afterMs);
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent key(type, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            key.setTimestamp(at);
            // Sent to whichever widget has the keys at that moment, as a real key would be, since
            // the first press may have moved them away from the field.
            QApplication::sendEvent(QApplication::focusWidget(), &key);
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the journal, so that sent() counts the requests of this case alone.
        server().reset();
        const std::string path = c.resetStep ? "^/auth/forgot-password$" : "^/auth/local$";
        const auto sent = [&path] { return server().requests({"base", "", path}).size(); };
        // Holding the answer for 1.5 seconds keeps the first attempt open while the second press
        // arrives.
        if (!c.answeredBetween)
            armFault(server(), {{"delayMs", 1500}}, "base", path);
        if (screen->isShowingResetStep() != c.resetStep)
            (c.resetStep ? screen->resetPasswordButton() : screen->backButton())->click();
        QLineEdit* field = c.resetStep ? screen->resetPasswordView()->emailField() : password();
        // The wrong password makes the server double refuse, so the sign-in cases end with the
        // screen still in use and can be tried again.
        type(fixture::adaEmail, QStringLiteral("wrong"));
        screen->resetPasswordView()->emailField()->setText(fixture::adaEmail);
        field->setFocus();
        ASSERT_TRUE(spinUntil([field] { return field->hasFocus(); }));
        const auto answered = [&] {
            // At least one request must have arrived as well; otherwise an idle loader before the
            // sending would be taken for the answer.
            return settleUntil([&] { return !screen->loaderView()->animate() && sent() > 0; });
        };
        // A full second after the last press of the case before, so this one is never taken for
        // part of that burst. In the first case the presses stand at 101000 and 101050.
        pressReturn(1000);
        if (c.answeredBetween)
            ASSERT_TRUE(answered());
        for (int press = 1; press < c.presses; ++press)
            pressReturn(c.gapMs);
        ASSERT_TRUE(answered());
        ASSERT_TRUE(settled());
        // Gives a request sent late the time to show up before the count is taken.
        QTest::qWait(300);
        EXPECT_EQ(sent(), c.sent);
        if (!c.resetStep)
            EXPECT_TRUE(password()->hasFocus()) << "the keys are on " << focusName().toStdString();
    }
}

TEST_F(SignInScreenTest, withoutAServerItSaysSoAndSendsNothing)
{
    // The address is cleared after the screen was built, so the screen has to notice a setting
    // that changes under it.
    settings().setValues({{server::settingkeys::kServerBaseUrl, QString()}});
    type(fixture::adaEmail, fixture::adaPassword);
    screen->loginButton()->click();
    EXPECT_EQ(line(), kServerNotSetUp);
    // Read without any wait: the refusal is made during the click, and no attempt may have begun.
    EXPECT_FALSE(account.service->isLoginOrRegisterInProgress());
    screen->resetPasswordButton()->click();
    screen->resetPasswordView()->emailField()->setText(fixture::adaEmail);
    // Continue serves the reset step too, so the same refusal must appear there.
    screen->loginButton()->click();
    EXPECT_EQ(line(), kServerNotSetUp);
    EXPECT_TRUE(allRequests().empty());
}

TEST_F(SignInScreenTest, theResetRequestReportsOnTheButton)
{
    struct Case {
        const char* name;
        QString deviceToken;
        json fault;
        QString expected;
        bool done;
    };
    const QString wrong = QStringLiteral("Something went wrong, please try again.");
    // The token case and the tokenless case differ only in the body sent. An answer with ok set to
    // false counts as a failure although the server did reply. After a dropped connection the text
    // must say that the outcome is unconfirmed.
    const Case cases[] = {
        {"sent, with a device token", "devtok-0001", nullptr, "An email now has been sent with reset link.", true},
        {"sent, without a device token", "", nullptr, "An email now has been sent with reset link.", true},
        {"not ok", "", {{"body", {{"ok", false}}}}, wrong, false},
        {"dropped after the server read it", "", {{"drop", "close"}}, server::RestError::unconfirmed(0).description,
         false},
    };
    screen->resetPasswordButton()->click();
    ASSERT_TRUE(screen->isShowingResetStep());
    EXPECT_TRUE(screen->resetPasswordButton()->isHidden());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server().reset();
        // Set after the screen was built, so the request has to take the token as it is when sent.
        deviceToken = c.deviceToken;
        if (!c.fault.is_null()) {
            // The table is constant, so the match and the limit are added to a copy.
            json fault = c.fault;
            fault["match"] = {{"service", "base"}, {"path", "^/auth/forgot-password$"}};
            if (!fault.contains("drop"))  // a drop stays in force: nothing may send the request again
                fault["times"] = 1;
            server().addFault(fault);
        }
        screen->resetPasswordView()->emailField()->setText(fixture::adaEmail);
        QTest::keyClick(screen->resetPasswordView()->emailField(), Qt::Key_Return);
        // "Continue" is the caption at rest, so any other line with the loader stopped is an
        // answer.
        ASSERT_TRUE(spinUntil([&] { return line() != "Continue" && !screen->loaderView()->animate(); }));
        EXPECT_EQ(line(), c.expected);
        EXPECT_EQ(screen->loginButton()->isReady(), c.done);
        // The whole body is compared, so without a device token the key must be absent; sending it
        // empty would fail as well.
        json expectedBody = {{"email", fixture::adaEmail}};
        if (!c.deviceToken.isEmpty())
            expectedBody["accessToken"] = c.deviceToken.toStdString();
        EXPECT_EQ(journal("^/auth/forgot-password$").at(0).at("body").at("json"), expectedBody);
        // A repeat of the request would come after the answer, so the count is taken only after a
        // short wait.
        QTest::qWait(300);
        EXPECT_EQ(server().requests({"base", "", "^/auth/forgot-password$"}).size(), 1u);
        // Even a sent request leaves the user on this step; only Back leads away from it.
        EXPECT_TRUE(screen->isShowingResetStep());
    }
}

TEST_F(SignInScreenTest, backLeavesTheResetStepQuietlyAndTheScreenWithANotification)
{
    velmora::testing::PostedNotifications posted({notifications::LoginScreenBackButtonPressed});
    screen->resetPasswordButton()->click();
    screen->backButton()->click();
    EXPECT_FALSE(screen->isShowingResetStep());
    EXPECT_FALSE(screen->resetPasswordButton()->isHidden());
    // The count adds up over the test, so 0 here and 1 after the next press show that only Back on
    // the sign-in step posts the notification.
    EXPECT_EQ(posted.count(notifications::LoginScreenBackButtonPressed), 0);
    screen->backButton()->click();
    EXPECT_EQ(posted.count(notifications::LoginScreenBackButtonPressed), 1);
}

TEST_F(SignInScreenTest, thePasswordIsExactlyWhatTheFieldHolds)
{
    // The text is edited with keys and the clipboard rather than set in one go, so each way of
    // changing it has to reach the field's value.
    QLineEdit* field = password();
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("Secret"));
    // The cursor stands after "Se", so the typed x gives "Sexcret", and the paste at the end makes
    // it "SexcretPQ".
    field->setCursorPosition(2);
    QTest::keyClicks(field, QStringLiteral("x"));  // typed in the middle
    QApplication::clipboard()->setText(QStringLiteral("PQ"));
    field->end(false);
    QTest::keySequence(field, QKeySequence::Paste);
    EXPECT_EQ(field->text(), "SexcretPQ");
    // Three characters from position 1 are "exc"; deleting them leaves "SretPQ".
    field->setSelection(1, 3);
    QTest::keyClick(field, Qt::Key_Delete);
    EXPECT_EQ(field->text(), "SretPQ");
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);
    // The clipboard still holds the text pasted above, so it is overwritten first; whatever is
    // found later was put there by the copy or the cut.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    field->selectAll();
    QTest::keySequence(field, QKeySequence::Copy);
    QTest::keySequence(field, QKeySequence::Cut);
    // A cut of a masked field deletes the selection but copies nothing.
    EXPECT_FALSE(QApplication::clipboard()->text().contains(QStringLiteral("Sret")));
}

TEST_F(SignInScreenTest, returnInThePasswordFieldSignsInAndMovesTheFocusToTheButton)
{
    screen->show();
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    type(fixture::adaEmail, QStringLiteral("wrong"));
    password()->setFocus();
    ASSERT_TRUE(spinUntil([this] { return password()->hasFocus(); }));
    QTest::keyClick(password(), Qt::Key_Return);
    // Read before the answer is awaited, because a refusal hands the keys back to the password.
    EXPECT_TRUE(screen->loginButton()->hasFocus());
    ASSERT_TRUE(settled());
    // The focus moves to the button during the key press, and that same press must not also click
    // it: one Return, one request.
    EXPECT_EQ(journal("^/auth/local$").size(), 1u);
}

namespace {
// Gives a master window the account state it asks for and nothing more: it reports no profile
// throughout and ignores every call. The window is thus independent of the account service that
// the sign-in screen talks to.
class StateOnlyAccount final : public AccountPort {
public:
    UserState getUserState() const override { return UserState::NoProfile; }
    void clearLocalUser() override {}
    void setupCountry() override {}
    void loadVelmoraUserIfPresentOnAppStart() override {}
};

// The master window's sign-in tab, shown, beside a Profile tab to leave it for.
SignInScreen* addSignInAndProfileTabs(MasterViewController& master, SignInServices services)
{
    // The returned pointer is for use while the master window lives; the callers never delete it.
    auto* login = new SignInScreen(std::move(services));
    master.addTab(login, TabIdentifier::UserLoginTabID);
    master.addTab(new PlaceholderScreen(QStringLiteral("Profile"), QSize(300, 400)), TabIdentifier::UserProfileTabID);
    // Selected last, so both tests start on the sign-in tab.
    master.selectTab(TabIdentifier::UserLoginTabID);
    return login;
}
}  // namespace

// Leaving either step by a tab button, the keys stay on that button: the screen left behind, which goes back
// to its sign-in step for the next visit, takes none.
TEST_F(SignInScreenTest, aTabButtonThatLeavesTheScreenKeepsTheKeys)
{
    // Declared before the window that is given it, so it is destroyed after it.
    StateOnlyAccount state;
    MasterViewController master(state);
    SignInScreen* login = addSignInAndProfileTabs(master, services());
    master.show();
    master.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&master));
    QAbstractButton* profileTab = master.tabButton(MasterViewController::profileTag);
    const std::pair<const char*, Qt::Key> keys[] = {{"Return", Qt::Key_Return}, {"Space", Qt::Key_Space}};
    for (const bool resetStep : {false, true}) {
        for (const auto& [keyName, key] : keys) {
            // The round before ended on the Profile tab, so each one starts by coming back.
            master.selectTab(TabIdentifier::UserLoginTabID);
            ASSERT_TRUE(afterPendingTimers());  // the address field takes the keys a moment after the screen shows
            ASSERT_TRUE(login->usernameView()->emailTextField()->hasFocus());
            if (resetStep)
                login->resetPasswordButton()->click();
            ASSERT_EQ(login->isShowingResetStep(), resetStep);
            profileTab->setFocus(Qt::OtherFocusReason);
            // The key must not be sent before the button really has the focus, or the test would
            // not be about leaving by that button.
            ASSERT_TRUE(spinUntil([&] { return profileTab->hasFocus(); }));
            QTest::keyClick(profileTab, key);
            ASSERT_EQ(master.currentTabID(), TabIdentifier::UserProfileTabID);
            // The screen takes the focus from a timer after it appears. Letting the timers run out
            // first catches one that fires after the screen was left and pulls the keys away.
            ASSERT_TRUE(afterPendingTimers());
            EXPECT_EQ(QApplication::focusWidget(), profileTab)
                << (resetStep ? "reset step, " : "sign-in step, ") << keyName << ": the keys are on "
                << focusName().toStdString()
                << (QApplication::focusWidget() && !QApplication::focusWidget()->isVisible() ? ", hidden" : "");
            // Holds after every round, so a visit that ended on the reset step leaves no trace for
            // the next one.
            EXPECT_FALSE(login->isShowingResetStep());
        }
    }
}

TEST_F(SignInScreenTest, aSignInScreenOpenedAnewStartsClean)
{
    StateOnlyAccount state;
    MasterViewController master(state);
    SignInScreen* login = addSignInAndProfileTabs(master, services());

    login->usernameView()->emailTextField()->setText(QString::fromLatin1(fixture::adaEmail));
    login->passwordTextField()->setText(QStringLiteral("wrong"));
    login->loginButton()->click();
    // settled() watches the fixture's own screen, not this one, so the wait is written out for the
    // screen in the tab. The error state marks the end of the refused attempt.
    ASSERT_TRUE(spinUntil([&] {
        account.settle();
        return !account.service->isLoginOrRegisterInProgress() && login->loginButton()->showsError();
    }));
    login->resetPasswordButtonClicked();
    // A half-typed address on the reset step, so that both steps have something left over to
    // clear.
    login->resetPasswordView()->emailField()->setText(QStringLiteral("ada@"));

    // Away to the profile and back, as "Create Account" there leads: nothing of the last visit is left.
    master.selectTab(TabIdentifier::UserProfileTabID);
    master.selectTab(TabIdentifier::UserLoginTabID);
    EXPECT_FALSE(login->isShowingResetStep());
    EXPECT_TRUE(login->usernameView()->emailTextField()->text().isEmpty());
    EXPECT_TRUE(login->passwordTextField()->text().isEmpty());
    EXPECT_TRUE(login->resetPasswordView()->emailField()->text().isEmpty());
    EXPECT_EQ(login->loginButton()->line(), "Continue");
    EXPECT_FALSE(login->loginButton()->showsError());
}

// A sign-in the server stopped taking is said where the user signs in again; when the refusal met a change
// the user asked for (a purchase, say), the screen says too that it was not done.
struct EndedSignInCase {
    const char* name;
    // Chooses whether the account is also told that a requested change was refused, before it
    // hears that the token was.
    bool actionRefused;
    QString line;
};

// GoogleTest prints a parameter through this function when a case fails. It is found by the type
// of its argument, so it has to stay in the same namespace as the struct.
void PrintTo(const EndedSignInCase& c, std::ostream* out) { *out << c.name; }

// Adds only the parameter; each case gets a fresh screen and account from the fixture.
class EndedSignInAnswer : public SignInScreenTest, public ::testing::WithParamInterface<EndedSignInCase> {};

TEST_P(EndedSignInAnswer, saysWhetherWhatWasAskedForWasDone)
{
    type(QStringLiteral("ada@example.test"), fixture::adaPassword);
    screen->loginButton()->click();
    ASSERT_TRUE(settled());
    ASSERT_EQ(account.service->getUserState(), UserState::Authorized);
    // Both refusals below name the token now in use, the one this sign-in has just stored.
    const QString token = account.storedToken();
    if (GetParam().actionRefused)
        account.service->snapshot()->actionRefused(token);
    account.service->snapshot()->tokenRefused(token, "{}");
    ASSERT_TRUE(settleUntil([this] { return account.service->signInEnded(); }));
    // The line is read after the screen appears again, as for a user who comes back to it once the
    // sign-in has ended.
    screen->screenDidAppear();
    EXPECT_EQ(line(), GetParam().line);
}

// The names become part of the test names, where GoogleTest allows no spaces, unlike the free text
// in the tables of the other tests.
INSTANTIATE_TEST_SUITE_P(Cases, EndedSignInAnswer,
                         ::testing::Values(EndedSignInCase{"aRead", false, server::kSignInEnded},
                                           EndedSignInCase{"aChange", true, kSignInEndedActionNotDone}),
                         [](const auto& info) { return std::string(info.param.name); });

// The server ended ada's sign-in and kept her (an expired token): the sign-in screen says so and leads to a
// sign-in that works, sent without the refused token; a Sign Out instead starts the screen afresh.
class EndedKeepingTheUser : public SignInScreenTest {
protected:
    // The e-mail sign-in goes through a client that reads the account's own sign-in, as in the program.
    void SetUp() override
    {
        // The wire's own setup is called, not that of the screen fixture, because the screen must
        // be built only after the e-mail calls have been replaced.
        SignInWire::SetUp();
        accountClient = std::make_unique<server::RestClient>(network, settings(), *account.service->snapshot(), *utilities);
        emailAccount = std::make_unique<EmailAccountCalls>(*accountClient, settings(), *accountCalls);
        screen = std::make_unique<SignInScreen>(services());
        screen->screenDidAppear();
    }
    void TearDown() override
    {
        // The network is stopped before anything that uses it goes, then the screen, then the
        // calls it was built on.
        network.stop();
        screen.reset();
        // These calls hold on to accountClient, a member of this class, which is destroyed before
        // the members of the base classes. Left to the destructors, they would outlive their
        // client.
        emailAccount.reset();
        SignInScreenTest::TearDown();
    }

    void signInAndEnd()
    {
        type(QStringLiteral("ada@example.test"), fixture::adaPassword);
        screen->loginButton()->click();
        ASSERT_TRUE(settled());
        ASSERT_EQ(account.service->getUserState(), UserState::Authorized);
        // Kept before the end of the sign-in, so that later tests can tell a new token from this
        // one.
        refused = account.storedToken();
        // The server double drops the token too, so both sides agree that it no longer works.
        server().userHook(fixture::adaId, "revoke-token");
        account.service->snapshot()->tokenRefused(
            refused, R"({"statusCode":401,"error":"Unauthorized","message":"Token expired."})");
        ASSERT_TRUE(settleUntil([this] { return account.service->signInEnded(); }));
        ASSERT_TRUE(account.service->activeUser()) << "the user was not kept";
        // Every tab asks to sign in again, as after any ended sign-in.
        EXPECT_EQ(account.service->getUserState(), UserState::Unauthorized);
        // The notice belongs to the next appearance of the screen, so the screen is brought up
        // again before the line is read.
        screen->screenDidAppear();
        EXPECT_EQ(line(), server::kSignInEnded);
    }
    QString refused;
    std::unique_ptr<server::RestClient> accountClient;
};

TEST_F(EndedKeepingTheUser, aSignInFromTheScreenIsSentWithoutTheRefusedTokenAndWorks)
{
    signInAndEnd();
    // The journal already holds the sign-in made by signInAndEnd(), so the new one is counted from
    // here: 1 before must become 2.
    const auto signInsBefore = server().requests({"base", "", "^/auth/local$"}).size();
    type(QStringLiteral("ada@example.test"), fixture::adaPassword);
    screen->loginButton()->click();
    ASSERT_TRUE(settled());

    EXPECT_EQ(account.service->getUserState(), UserState::Authorized);
    EXPECT_FALSE(account.service->signInEnded());
    EXPECT_NE(account.storedToken(), refused);
    const nlohmann::json signIns = server().requests({"base", "", "^/auth/local$"});
    ASSERT_EQ(signIns.size(), signInsBefore + 1) << "the sign-in was not sent";
    // Each raw header is a pair with the name first. Names are compared in lower case, since HTTP
    // does not distinguish case in them, and back() picks the latest sign-in.
    for (const auto& header : signIns.back().at("rawHeaders"))
        EXPECT_NE(QString::fromStdString(header[0].get<std::string>()).toLower(), QStringLiteral("authorization"));
}

TEST_F(EndedKeepingTheUser, aSignOutStartsTheScreenAfresh)
{
    signInAndEnd();
    // Stands for the Sign Out: it forgets the kept user, and with her the note that the sign-in
    // was ended.
    account.service->clearLocalUser();
    account.settle();
    EXPECT_FALSE(account.service->signInEnded());
    screen->screenDidAppear();
    // Only the absence of the notice is asked for, after a fresh appearance that would have shown
    // it.
    EXPECT_NE(line(), server::kSignInEnded);
}
