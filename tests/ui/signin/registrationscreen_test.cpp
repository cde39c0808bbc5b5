// The registration screen and its finished view with the account service, against the product-server double.
#include "signintestsupport.h"

#include "support/buttonkeys.h"
#include "support/focusmark.h"

#include "account/sessionkeys.h"
#include "account/socialloginproviderbase.h"
#include "foundation/constants.h"
#include "ui/shell/aboutwindow.h"
#include "ui/signin/registrationscreen.h"
#include "widgets/errormessageview.h"
#include "widgets/imageview.h"
#include "widgets/screenpanel.h"
#include "widgets/spinner.h"
#include "widgets/useravatarview.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using namespace velmora;
using namespace velmora::signin::testing;

// Gives each test a registration screen that has just appeared, wired to the account service and
// the server double. The question asked before starting over is answered from a field here,
// without a dialog. Several tests replace the screen, because settings such as the LinkedIn keys
// and the legal addresses are put in place before a screen is built.
class RegistrationScreenTest : public SignInWire {
protected:
    void SetUp() override
    {
        // The base comes first: the account with its clock and the services used below belong to
        // it.
        SignInWire::SetUp();
        banner = std::make_unique<widgets::ErrorMessageView>(account.clock);
        // Registers a plain pointer to the banner, which the fixture goes on owning.
        widgets::setSharedErrorMessageView(banner.get());
        // Stands in for the question box: it counts the question and answers at once with the
        // current value of startOver.
        screen = std::make_unique<RegistrationScreen>(services(), [this](QWidget*, std::function<void(bool)> answer) {
            ++questions;
            answer(startOver);
        });
        screen->screenDidAppear();
    }
    void TearDown() override
    {
        SignInWire::TearDown();
        screen.reset();
        // The banner is destroyed with the fixture, after this, so the shared pointer is cleared
        // while the banner still exists.
        widgets::setSharedErrorMessageView(nullptr);
    }

    // The title "Continue" while there is nothing to say, otherwise the message. The button's own
    // text stays "Continue" even while a message shows.
    QString line() const { return screen->signupButton()->line(); }
    void press() { screen->signupButton()->click(); }
    QLineEdit* emailField() const { return screen->usernameView()->emailTextField(); }
    QLineEdit* nameField() const { return screen->fullnameView()->commonTextField(); }
    QLineEdit* passwordField() const { return screen->passwordView()->passwordTextField(); }
    // Both conditions are needed: during a LinkedIn attempt the service is busy while the screen's
    // own loader stands still.
    bool idle()
    {
        return settleUntil([this] {
            return !screen->loaderView()->animate() && !account.service->isLoginOrRegisterInProgress();
        });
    }
    // The banner clears on the main thread; the next message must not be read from the old text.
    void clearBanner()
    {
        banner->clear();
        ASSERT_TRUE(spinUntil([this] { return banner->textField()->text().isEmpty(); }));
    }
    // Gives the banner up to five seconds to show something. If nothing comes, the text returned
    // is empty and the caller's comparison fails on it.
    QString bannerText()
    {
        spinUntil([this] { return !banner->textField()->text().isEmpty(); }, std::chrono::seconds(5));
        return banner->textField()->text();
    }

    // The account registered and waiting for its confirmation, the screen on its finished view.
    void registerToTheFinishedView()
    {
        walkToPicture();
        press();
        ASSERT_TRUE(settleUntil([this] { return screen->visibleView() == screen->registrationDoneView(); }));
    }

    // The screen on the picture step for new@example.test.
    void walkToPicture(const QString& password = QStringLiteral("Abcdefg1!"))
    {
        // The screen must be on its e-mail step when this is called. The steps are left in three
        // ways on purpose: Return, keypad Enter and a click on Continue.
        emailField()->setText(QStringLiteral("new@example.test"));
        QTest::keyClick(emailField(), Qt::Key_Return);
        // The address is checked by the server, so this move has to be waited for; the name and
        // password steps are checked in place and move on at once. An ASSERT in a helper ends the
        // helper alone, not the test that called it.
        ASSERT_TRUE(settleUntil([this] { return screen->visibleView() == screen->fullnameView(); }));
        nameField()->setText(QStringLiteral("Zoë Example"));
        QTest::keyClick(nameField(), Qt::Key_Enter);
        ASSERT_EQ(screen->visibleView(), screen->passwordView());
        passwordField()->setText(password);
        press();
        ASSERT_EQ(screen->visibleView(), screen->profilePictureView());
    }

    std::unique_ptr<widgets::ErrorMessageView> banner;
    std::unique_ptr<RegistrationScreen> screen;
    // The answer given to the question about starting over: true goes ahead, false keeps the
    // account.
    bool startOver = true;
    int questions = 0;
};

TEST_F(RegistrationScreenTest, theEmailStepAcceptsOneFreeAddress)
{
    // One typed address, the line it must lead to, and whether it is well-formed enough to be sent
    // to the server for checking.
    struct Case {
        const char* typed;
        QString expected;
        bool checked;
    };
    // The second row has a good address in the middle of other words and must be refused as a
    // whole; the third is well-formed but belongs to an account the server knows.
    const Case cases[] = {
        {"", "Invalid email address!", false},
        {"hello new@example.test bye", "Invalid email address!", false},
        {"ada@example.test", "Email is already taken.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Drops the requests recorded so far, so each row counts its own address checks from zero.
        server().reset();
        emailField()->setText(QString::fromUtf8(c.typed));
        press();
        ASSERT_TRUE(idle());
        // The service being idle does not yet say that the screen has shown the refusal, so the
        // change of the line is waited for separately.
        ASSERT_TRUE(settleUntil([&] { return line() != "Continue"; }));
        EXPECT_EQ(line(), c.expected);
        EXPECT_EQ(screen->visibleView(), screen->usernameView());
        // The check also registers the device in the background: only the address checks are counted.
        EXPECT_EQ(server().requests({"base", "", "^/auth/check-email$"}).size(), c.checked ? 1u : 0u);
    }
    server().reset();
    // Spaces around the address are accepted and trimmed: the server must receive it without them,
    // unlike the row above with words around it.
    emailField()->setText(QStringLiteral(" new@example.test "));
    EXPECT_TRUE(screen->signupButton()->isReady());
    press();
    ASSERT_TRUE(settleUntil([&] { return screen->visibleView() == screen->fullnameView(); }));
    EXPECT_EQ(journal("^/auth/check-email$").at(0).at("body").at("json").at("email"), "new@example.test");
    EXPECT_FALSE(screen->backButton()->isHidden());
}

TEST_F(RegistrationScreenTest, eachStepMovesOnOnlyWhenComplete)
{
    emailField()->setText(QStringLiteral("new@example.test"));
    press();
    ASSERT_TRUE(settleUntil([&] { return screen->visibleView() == screen->fullnameView(); }));

    // Full name: Continue takes two graphemes; the ready look and Return need three.
    nameField()->setText(QStringLiteral("Z"));
    press();
    EXPECT_EQ(line(), "Full name is required!");
    // Two graphemes, though the text takes more than two bytes in UTF-8, so a count of bytes would
    // wrongly pass it as three.
    nameField()->setText(QString::fromUtf8("Zö"));
    EXPECT_FALSE(screen->signupButton()->isReady());
    QTest::keyClick(nameField(), Qt::Key_Return);
    EXPECT_EQ(screen->visibleView(), screen->fullnameView());
    press();
    ASSERT_EQ(screen->visibleView(), screen->passwordView());

    // Back to the name and forward again.
    screen->backButton()->click();
    EXPECT_EQ(screen->visibleView(), screen->fullnameView());
    // The name is still the two graphemes left there, enough for Continue but not for the ready
    // look.
    EXPECT_FALSE(screen->signupButton()->isReady());
    nameField()->setText(QStringLiteral("Zoe"));
    EXPECT_TRUE(screen->signupButton()->isReady());
    press();
    ASSERT_EQ(screen->visibleView(), screen->passwordView());

    // Password: a weak one shows what is missing and stays; an emptied one is forgotten.
    passwordField()->setText(QStringLiteral("abcdefgh"));
    // The text has eight letters, all in lower case, so what it lacks are the three kinds listed.
    // The message comes while typing, before Continue is pressed.
    EXPECT_EQ(line(), "\tAt least 1 Upper case, Number and Special character is required");
    press();
    EXPECT_EQ(screen->visibleView(), screen->passwordView());
    passwordField()->setText(QStringLiteral("Abcdefg1!"));
    EXPECT_EQ(line(), "Continue");
    EXPECT_TRUE(screen->signupButton()->isReady());
    passwordField()->clear();
    // Emptying the field has to drop the strong password stored a moment ago; otherwise the press
    // below would go on with a password the user had deleted.
    EXPECT_FALSE(screen->userModel().password.has_value());
    press();
    EXPECT_EQ(screen->visibleView(), screen->passwordView());
    passwordField()->setText(QStringLiteral("Abcdefg1!"));
    press();
    ASSERT_EQ(screen->visibleView(), screen->profilePictureView());

    // Back from the picture keeps the strong password's look.
    screen->backButton()->click();
    EXPECT_EQ(screen->visibleView(), screen->passwordView());
    EXPECT_TRUE(screen->signupButton()->isReady());
    // Back on the e-mail step does nothing.
    screen->backButton()->click();
    // The click before this one went from the password to the name, and this one goes from the
    // name to the e-mail step.
    screen->backButton()->click();
    EXPECT_EQ(screen->visibleView(), screen->usernameView());
    // click() works on a hidden button as long as it is enabled, so hiding Back on the first step
    // would not be enough to make this harmless.
    screen->backButton()->click();
    EXPECT_EQ(screen->visibleView(), screen->usernameView());
}

TEST_F(RegistrationScreenTest, theKeysStayInARefusedFieldAndReturnOnThePictureCreatesTheAccount)
{
    screen->show();
    screen->activateWindow();
    // A widget reports the keyboard focus only inside the active window, so the focus checks below
    // need this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    // Waits for the focus, because a step takes it a moment after it shows.
    const auto focusIn = [](QWidget* field) { return spinUntil([field] { return field->hasFocus(); }); };

    // A refused address: said, and the keys stay in its field.
    ASSERT_TRUE(focusIn(emailField()));
    QTest::keyClicks(emailField(), QStringLiteral("ada@"));
    QTest::keyClick(emailField(), Qt::Key_Return);
    EXPECT_EQ(line(), "Invalid email address!");
    EXPECT_TRUE(emailField()->hasFocus());
    // The new characters join the old ones, which shows that the refusal neither moved the cursor
    // nor selected the text: selected text would have been replaced.
    QTest::keyClicks(emailField(), QStringLiteral("new.example.test"));
    EXPECT_EQ(emailField()->text(), "ada@new.example.test");
    emailField()->setText(QStringLiteral("new@example.test"));
    QTest::keyClick(emailField(), Qt::Key_Return);
    ASSERT_TRUE(settleUntil([this] { return screen->visibleView() == screen->fullnameView(); }));
    ASSERT_TRUE(focusIn(nameField()));
    QTest::keyClicks(nameField(), QStringLiteral("Zoe Example"));
    QTest::keyClick(nameField(), Qt::Key_Return);
    ASSERT_EQ(screen->visibleView(), screen->passwordView());
    ASSERT_TRUE(focusIn(passwordField()));

    // A weak password: Return keeps the keys in the field, where the next ones make it strong.
    QTest::keyClicks(passwordField(), QStringLiteral("abcdefg"));
    QTest::keyClick(passwordField(), Qt::Key_Return);
    EXPECT_EQ(screen->visibleView(), screen->passwordView());
    EXPECT_TRUE(passwordField()->hasFocus());
    // Makes the field "abcdefgA1!", which now has the upper case letter, the number and the
    // special character that were lacking.
    QTest::keyClicks(passwordField(), QStringLiteral("A1!"));
    QTest::keyClick(passwordField(), Qt::Key_Return);
    ASSERT_EQ(screen->visibleView(), screen->profilePictureView());

    // The picture step starts on Continue, and Return there creates the account.
    ASSERT_TRUE(focusIn(screen->signupButton()));
    QTest::keyClick(screen->signupButton(), Qt::Key_Return);
    ASSERT_TRUE(settleUntil([&] { return screen->visibleView() == screen->registrationDoneView(); }));
    // Asks the server for its record, so that one press of Return is known to have sent exactly
    // one registration.
    EXPECT_EQ(server().requests({"base", "POST", "^/auth/local/register$"}).size(), 1u);
}

TEST_F(RegistrationScreenTest, everyControlOfEveryStepShowsWhenItHasTheFocus)
{
    widgets::ScreenPanel::applyPanelLook(screen.get());
    screen->show();
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    // Joins the faults into one text: an empty one means that the check found nothing, and a
    // failure prints the whole list.
    const auto faults = [this] { return testsupport::focusMarkFaults(screen.get()).join(QLatin1Char('\n')).toStdString(); };
    EXPECT_EQ(faults(), "") << "e-mail step";
    walkToPicture();
    EXPECT_EQ(faults(), "") << "picture step";
    screen->backButton()->click();
    EXPECT_EQ(faults(), "") << "password step";
}

// Return and keypad Enter press the focused link-style buttons and the confirmation's buttons, as every
// focused button: each step is reached again before each key, since a press may leave it.
TEST_F(RegistrationScreenTest, returnAndEnterPressTheFocusedButtonOfEachStep)
{
    screen->show();
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    const auto emailStep = [this] { return screen->visibleView() == screen->usernameView(); };
    const auto nameStep = [this] {
        // The address is typed only when the step has been left. Back leads to the e-mail step, so
        // the second key of that row has to come here again through the address check.
        if (screen->visibleView() != screen->fullnameView()) {
            emailField()->setText(QStringLiteral("new@example.test"));
            QTest::keyClick(emailField(), Qt::Key_Return);
        }
        return settleUntil([this] { return screen->visibleView() == screen->fullnameView(); });
    };
    const auto confirmation = [this] {
        if (screen->visibleView() != screen->registrationDoneView()) {
            // Reaches the confirmation without registering: the session of an unconfirmed user is
            // stored, the service loads it, and the screen picks it up as it appears. Each of
            // these needs the one before it.
            account.storeSession(velmora::testing::fixtureUser(false), QStringLiteral("jwt-cleo-0003"));
            account.service->loadUserFromDefaults();
            screen->screenDidAppear();
        }
        // A mail sent again before is answered first, and so is the device registration it started.
        return screen->visibleView() == screen->registrationDoneView()
            && settleUntil([this] {
                   return !screen->registrationDoneView()->loaderView()->animate() && !devices->isRegistering();
               });
    };
    const struct {
        const char* step;
        std::function<bool()> reach;
        // A function and not a pointer, so that the button is looked up after its step has been
        // reached.
        std::function<QPushButton*()> button;
    } cases[] = {
        {"e-mail step", emailStep, [this] { return screen->loginWithEmailButton(); }},
        {"name step", nameStep, [this] { return screen->backButton(); }},
        {"confirmation", confirmation, [this] { return screen->loginWithEmailButton(); }},
        {"confirmation", confirmation, [this] { return screen->registrationDoneView()->sendAgain(); }},
    };
    for (const auto& row : cases) {
        for (const testsupport::PressKey& key : testsupport::returnAndEnter) {
            ASSERT_TRUE(row.reach()) << row.step;
            QPushButton* button = row.button();
            ASSERT_TRUE(button->isVisible()) << row.step;
            EXPECT_EQ(testsupport::clicksOnKey(button, key), 1)
                << row.step << ", " << button->accessibleName().toStdString() << ", " << key.name;
        }
    }
    // The last press has just asked for another mail; its answer is waited for here so that no
    // request is left running when the fixture is taken down.
    EXPECT_TRUE(confirmation()) << "the last mail sent again is answered";
}

// Back by keys puts them in the field of the step it leads to, never on the links below the steps.
TEST_F(RegistrationScreenTest, backByKeysLeadsToTheFieldOfTheStepBefore)
{
    screen->show();
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    const std::pair<const char*, Qt::Key> keys[] = {{"Return", Qt::Key_Return}, {"Space", Qt::Key_Space}};
    for (const auto& [keyName, key] : keys) {
        server().reset();
        screen->userWantsToCreateNewUser();  // the steps are made anew
        walkToPicture();
        // Fetched after the steps have been made anew, since pointers taken in the round before
        // would belong to the old ones. The order is that of going back from the picture:
        // password, name, e-mail.
        const struct {
            QWidget* step;
            QLineEdit* field;
        } steps[] = {{screen->passwordView(), passwordField()}, {screen->fullnameView(), nameField()},
                     {screen->usernameView(), emailField()}};
        for (const auto& step : steps) {
            // The step before took the keys into its field, so Back needs them again before each
            // press.
            screen->backButton()->setFocus(Qt::OtherFocusReason);
            ASSERT_TRUE(spinUntil([this] { return screen->backButton()->hasFocus(); }));
            QTest::keyClick(screen->backButton(), key);
            ASSERT_EQ(screen->visibleView(), step.step);
            EXPECT_TRUE(spinUntil([&] { return step.field->hasFocus(); }, std::chrono::seconds(5)))
                << step.field->accessibleName().toStdString() << " after Back by " << keyName
                << ": the keys are on " << focusName().toStdString();
        }
        EXPECT_TRUE(screen->backButton()->isHidden());
    }
}

// Tab goes through each step as it is laid out: LinkedIn, the step's controls, Continue, Back (on the steps
// after the first), the links at the bottom; then on to the stops after the screen.
TEST_F(RegistrationScreenTest, tabFollowsTheLayoutOnEveryStep)
{
    enableLinkedIn(QStringLiteral("a4e3"));
    settings().setValues(
        {{QStringLiteral("PRIVACY_POLICY_URL"), QStringLiteral("https://legal.example.test/privacy")},
         {QStringLiteral("TERMS_AND_CONDITIONS_URL"), QStringLiteral("https://legal.example.test/terms")}});
    // The fixture's screen was built before these settings were there, so a new one takes its
    // place.
    screen = std::make_unique<RegistrationScreen>(services(), [](QWidget*, std::function<void(bool)> answer) {
        answer(true);
    });
    // A focusable button behind the screen. It shows that Tab leaves the screen after the last
    // link and gives the walk through the stops a fixed place to start from.
    QPushButton* after = addStopAfter(screen.get());
    screen->show();
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    screen->screenDidAppear();
    const QStringList links{"Sign in with e-mail", "Privacy policy", "Terms and conditions"};
    const QString linkedIn = QStringLiteral("Continue with LinkedIn");
    // The rows depend on each other: each starts on the step where the one before ended, so they
    // cannot be reordered or run alone. LinkedIn is a stop on the e-mail, name and password steps,
    // but not on the picture and the confirmation.
    const struct {
        const char* step;
        std::function<void()> reach;
        QStringList stops;
    } steps[] = {
        {"e-mail", [] {}, QStringList{linkedIn, "E-mail", "Continue"} + links},
        {"name",
         [this] {
             emailField()->setText(QStringLiteral("new@example.test"));
             press();
             ASSERT_TRUE(settleUntil([this] { return screen->visibleView() == screen->fullnameView(); }));
         },
         QStringList{linkedIn, "Full name", "Continue", "Back"} + links},
        {"password",
         [this] {
             nameField()->setText(QStringLiteral("Zoe Example"));
             press();
         },
         QStringList{linkedIn, "Password", "Show", "Continue", "Back"} + links},
        {"picture",
         [this] {
             passwordField()->setText(QStringLiteral("Abcdefg1!"));
             press();
         },
         QStringList{"Add picture", "Send me offers", "Continue", "Back"} + links},
        {"confirmation",
         [this] {
             press();
             ASSERT_TRUE(settleUntil([this] { return screen->visibleView() == screen->registrationDoneView(); }));
         },
         QStringList{"Send again", "Create new account"} + links},
        // The steps are made anew for the next account; the e-mail step, the first, has no Back.
        {"e-mail, after starting over",
         [this] { screen->registrationDoneView()->createNewUserAgain()->click(); },
         QStringList{linkedIn, "E-mail", "Continue"} + links},
    };
    for (const auto& step : steps) {
        step.reach();
        // Compared as joined text, so that a failure shows both orders in full and not just a
        // differing position.
        EXPECT_EQ(tabStopsAfter(after).join(", ").toStdString(), step.stops.join(", ").toStdString()) << step.step;
    }
    EXPECT_TRUE(screen->backButton()->isHidden());
}

TEST_F(RegistrationScreenTest, registeringWithoutAPictureEndsOnTheFinishedView)
{
    // The quote, the backslash and the emoji have to survive being written into JSON and read
    // back, and the password must arrive unchanged.
    const QString password = QString::fromUtf8("Ab1!\"\\😀x");
    walkToPicture(password);
    press();
    ASSERT_TRUE(settleUntil([&] { return screen->visibleView() == screen->registrationDoneView(); }));
    const json parts = journal("^/auth/local/register$").at(0).at("body").at("parts");
    // Without a picture the form has a single part, the one with the account's data as JSON text.
    ASSERT_EQ(parts.size(), 1u);
    const json data = json::parse(parts.at(0).at("text").get<std::string>());
    EXPECT_EQ(data.at("password"), password.toStdString());
    EXPECT_EQ(data.at("fullname"), "Zoë Example");
    EXPECT_EQ(data.at("sendoffers"), false);
    EXPECT_EQ(account.service->getUserState(), UserState::PendingActivation);
    EXPECT_TRUE(screen->socialArea()->isHidden());
    EXPECT_TRUE(screen->buttonArea()->isHidden());
    EXPECT_EQ(screen->registrationDoneView()->sentEmailInfoLabel()->text(), "An email has been sent to new@example.test");
    EXPECT_FALSE(masterLoader);

    // One second later the account starts waiting for the device token its channel listens with.
    account.advance(0.9);
    // This wait is meant to run out: the account's clock stands at 0.9 seconds, and 200
    // milliseconds of real time give a start that came too early the chance to show itself.
    EXPECT_FALSE(settleUntil([&] { return account.service->isWaitingForDeviceToken(); }, std::chrono::milliseconds(200)));
    account.advance(0.1);
    EXPECT_TRUE(settleUntil([&] { return account.service->isWaitingForDeviceToken(); }));
}

TEST_F(RegistrationScreenTest, theLinkedInButtonSaysWhenItComesOnScreenAndWhenItLeaves)
{
    enableLinkedIn(QStringLiteral("a4e3"));
    screen = std::make_unique<RegistrationScreen>(services(), [](QWidget*, std::function<void(bool)> answer) {
        answer(true);
    });
    screen->screenDidAppear();
    screen->show();
    walkToPicture();
    press();
    // Awaiting the confirmation, the social area and its button are collapsed.
    ASSERT_TRUE(settleUntil([&] { return screen->visibleView() == screen->registrationDoneView(); }));
    screen->registrationDoneView()->createNewUserAgain()->click();
    // Leaving the confirmation brings the e-mail step back, and with it the LinkedIn button: the
    // second "true" in the list below.
    ASSERT_EQ(screen->visibleView(), screen->usernameView());
    screen->hide();
    screen->show();
    screen.reset();
    // In order: shown with the screen, gone by the time the finished view is up, back after
    // starting over, gone on hide, back on show, and gone when the screen is destroyed. The last
    // one shows that destroying a visible screen reports the leaving too.
    EXPECT_EQ(linkedInButtonShown, QList<bool>({true, false, true, false, true, false}));
}

TEST_F(RegistrationScreenTest, aPictureAndTheOffersGoWithTheRegistration)
{
    QTemporaryDir pictures;
    const QString path = pictures.filePath(QStringLiteral("me.png"));
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(path));
    walkToPicture();
    widgets::UserAvatarView* avatar = screen->profilePictureView()->userAvatarView();
    // Takes the place of the file dialog and hands back the one picture at once.
    avatar->setPictureChooser([path] { return std::optional<QStringList>(QStringList{path}); });
    avatar->userDidClickAddButton();
    ASSERT_TRUE(screen->userModel().profileImage.has_value());
    EXPECT_TRUE(screen->signupButton()->isReady());
    avatar->sendfOffersButton()->click();
    press();
    ASSERT_TRUE(settleUntil([&] { return screen->visibleView() == screen->registrationDoneView(); }));
    const json parts = journal("^/auth/local/register$").at(0).at("body").at("parts");
    ASSERT_EQ(parts.size(), 2u);
    // The picture travels as the second part, under its bare file name without the folder it came
    // from.
    EXPECT_EQ(parts.at(1).at("filename"), "me.png");
    EXPECT_EQ(json::parse(parts.at(0).at("text").get<std::string>()).at("sendoffers"), true);
}

TEST_F(RegistrationScreenTest, aRefusedRegistrationSaysWhy)
{
    walkToPicture();
    // Refuses the next registration once, with an empty body, so the screen has no reason from the
    // server to show and falls back on its general message.
    server().addFault({{"match", {{"service", "base"}, {"path", "^/auth/local/register$"}}},
                       {"status", 400},
                       {"body", json::object()},
                       {"times", 1}});
    press();
    press();  // a second press while the first runs sends nothing
    ASSERT_TRUE(idle());
    EXPECT_EQ(line(), "Registration failed, please try again.");
    EXPECT_EQ(screen->visibleView(), screen->profilePictureView());
    EXPECT_EQ(journal("^/auth/local/register$").size(), 1u);
    EXPECT_FALSE(masterLoader);
}

TEST_F(RegistrationScreenTest, startingOverForgetsEverythingOnlyAfterYes)
{
    walkToPicture();
    press();
    ASSERT_TRUE(settleUntil([&] { return screen->visibleView() == screen->registrationDoneView(); }));
    // With No as the answer the question is still asked, which the counter shows, but neither the
    // account nor the view may change.
    startOver = false;
    screen->registrationDoneView()->createNewUserAgain()->click();
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(account.service->getUserState(), UserState::PendingActivation);
    EXPECT_EQ(screen->visibleView(), screen->registrationDoneView());

    startOver = true;
    screen->registrationDoneView()->createNewUserAgain()->click();
    EXPECT_EQ(account.service->getUserState(), UserState::NoProfile);
    // The connection of the account given up is dropped, and once, although the question was asked
    // twice.
    EXPECT_EQ(droppedSockets, 1);
    EXPECT_EQ(screen->visibleView(), screen->usernameView());
    EXPECT_FALSE(screen->buttonArea()->isHidden());
    EXPECT_TRUE(screen->socialArea()->isHidden());  // no LinkedIn settings here: nothing to offer in it
    EXPECT_TRUE(emailField()->text().isEmpty());
    EXPECT_FALSE(screen->userModel().userName.has_value());
    EXPECT_FALSE(screen->userModel().fullName.has_value());
    EXPECT_FALSE(screen->userModel().password.has_value());
    // The helpers ask the screen for its fields at each call, so these are the fields of the steps
    // as they are now, after starting over.
    EXPECT_TRUE(nameField()->text().isEmpty());
    EXPECT_TRUE(passwordField()->text().isEmpty());
    // Pressing Continue on the cleared step must be refused; going on would mean that the earlier
    // address was still kept somewhere.
    press();
    EXPECT_EQ(line(), "Invalid email address!");
}

TEST_F(RegistrationScreenTest, theFinishedViewResendsTheConfirmationMail)
{
    walkToPicture();
    press();
    ASSERT_TRUE(settleUntil([&] { return screen->visibleView() == screen->registrationDoneView(); }));
    RegistrationFinished* finished = screen->registrationDoneView();

    finished->sendAgain()->click();
    EXPECT_EQ(bannerText(), "Email sent!!");
    // The first request has to be finished before the next click, because Send again does nothing
    // while one is running.
    EXPECT_TRUE(settleUntil([&] { return !finished->loaderView()->animate(); }));

    clearBanner();
    reachable = false;
    finished->sendAgain()->click();
    EXPECT_EQ(bannerText(), "Failed. The Internet connection appears to be offline.");
    reachable = true;

    clearBanner();
    const std::string id = settings().string(sessionkeys::loggedInUserId).toStdString();
    // Confirms the account on the server's side while the screen still shows the finished view, so
    // the next mail asked for is refused.
    server().userHook(id, "confirm");
    finished->sendAgain()->click();
    EXPECT_EQ(bannerText(), "Unable to send email, already confirmed.");

    clearBanner();
    // Without a stored address there is nobody to send to. The screen must say so without starting
    // its loader or asking the server.
    settings().remove(sessionkeys::loggedInUsername);
    // Taken before the click and compared after it, so the mails asked for earlier in the test
    // make no difference.
    const size_t sent = journal("^/auth/resend-email-confirmation$", 2).size();
    finished->sendAgain()->click();
    EXPECT_EQ(bannerText(), kNoStoredAddressMessage);
    EXPECT_FALSE(finished->loaderView()->animate());
    EXPECT_EQ(server().requests({"base", "", "^/auth/resend-email-confirmation$"}).size(), sent);
}

// While the mail sent again is on its way, Send again sends nothing more, however often it is clicked or
// Return is pressed on it; the answer is held back a moment so that every press lands while it runs.
TEST_F(RegistrationScreenTest, sendAgainSendsOneMailAtATime)
{
    screen->show();
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    // A failed ASSERT in the helper would otherwise end just the helper, and the test would go on
    // with a screen that is not on its finished view.
    ASSERT_NO_FATAL_FAILURE(registerToTheFinishedView());
    RegistrationFinished* finished = screen->registrationDoneView();
    QPushButton* sendAgain = finished->sendAgain();
    // No number of times is given, so the delay is there for both bursts.
    server().addFault({{"match", {{"service", "base"}, {"path", "^/auth/resend-email-confirmation$"}}},
                       {"delayMs", 1500}});
    const struct {
        const char* name;
        std::function<void()> presses;
    } bursts[] = {
        {"the two clicks of a double-click",
         [&] {
             QTest::mouseClick(sendAgain, Qt::LeftButton);
             QTest::mouseClick(sendAgain, Qt::LeftButton);
         }},
        {"Return three times",
         [&] {
             sendAgain->setFocus(Qt::OtherFocusReason);
             for (int i = 0; i < 3; ++i)
                 QTest::keyClick(sendAgain, Qt::Key_Return);
         }},
    };
    size_t sent = 0;
    for (const auto& burst : bursts) {
        burst.presses();
        // The loader still running after the last press shows that the presses came while the
        // first request was on its way; had it ended sooner, a second mail would have been
        // allowed.
        ASSERT_TRUE(finished->loaderView()->animate()) << burst.name;
        ASSERT_TRUE(settleUntil([&] { return !finished->loaderView()->animate(); })) << burst.name;
        const size_t now = server().requests({"base", "", "^/auth/resend-email-confirmation$"}).size();
        // The server's count keeps growing over the bursts, so the difference is checked: from 0
        // to 1 for the first burst, from 1 to 2 for the second.
        EXPECT_EQ(now - sent, 1u) << burst.name;
        sent = now;
    }
}

// "Create new account" asks with the program's own question, which opens on No: Return pressed once more,
// as a quick double press on the button does, keeps the account waiting for its confirmation.
TEST_F(RegistrationScreenTest, startingOverAsksOpeningOnNo)
{
    // No answering function is passed here, so the screen puts up its real question box.
    screen = std::make_unique<RegistrationScreen>(services());
    screen->screenDidAppear();
    screen->show();
    ASSERT_NO_FATAL_FAILURE(registerToTheFinishedView());
    screen->registrationDoneView()->createNewUserAgain()->click();
    // The click above returns while the question is still open, and the box is found as a child of
    // the screen.
    auto* question = screen->findChild<QMessageBox*>();
    ASSERT_TRUE(question);
    EXPECT_EQ(question->informativeText(), "Are you sure you want to create new user?");
    question->activateWindow();
    ASSERT_TRUE(spinUntil([&] { return QApplication::activeWindow() == question; }));
    ASSERT_TRUE(QApplication::focusWidget());
    // Goes to whichever button holds the keys as the box opens, without moving between them first,
    // so the outcome tells which answer is preselected.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The box may be deleted on closing, so the search among the children comes first; its pointer
    // is used only if a box is still found there.
    ASSERT_TRUE(spinUntil([&] { return !screen->findChild<QMessageBox*>() || !question->isVisible(); }));
    EXPECT_EQ(account.service->getUserState(), UserState::PendingActivation);
    EXPECT_EQ(screen->visibleView(), screen->registrationDoneView());
}

// Signed out, a tab switch to the screen leaves the keys on the tab's button, whichever step shows; Tab
// leads into the step from there. Where nothing holds the keys, the step takes them.
TEST_F(RegistrationScreenTest, aTabSwitchLeavesTheKeysOnTheTabsButton)
{
    QWidget window;  // goes before the fixture, and the screen with it
    auto* tabButton = new QPushButton(QStringLiteral("Week"), &window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(tabButton);
    // The layout makes the window the screen's parent, and a parent deletes its children. The
    // fixture therefore gives up its ownership, or the screen would be deleted twice.
    RegistrationScreen* shown = screen.release();
    layout->addWidget(shown);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_TRUE(afterPendingTimers());  // the keys the step took as the fixture made it
    // Puts the account into waiting for its confirmation; the screen changes over at its next
    // screenDidAppear().
    const auto confirmation = [this] {
        account.storeSession(velmora::testing::fixtureUser(false), QStringLiteral("jwt-cleo-0003"));
        account.service->loadUserFromDefaults();
    };
    const struct {
        const char* step;
        std::function<void()> reach;
        // The control that must get the keys when nothing else holds them: the address field on
        // the first step, Send again on the confirmation.
        std::function<QWidget*()> start;
    } steps[] = {
        {"e-mail", [] {}, [&] { return static_cast<QWidget*>(shown->usernameView()->emailTextField()); }},
        {"confirmation", confirmation, [&] { return static_cast<QWidget*>(shown->registrationDoneView()->sendAgain()); }},
    };
    for (const auto& step : steps) {
        step.reach();
        ASSERT_TRUE(afterPendingTimers());
        tabButton->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(spinUntil([&] { return tabButton->hasFocus(); })) << step.step;
        shown->screenDidAppear();
        ASSERT_TRUE(afterPendingTimers());  // a step takes the keys a moment after it shows
        EXPECT_TRUE(tabButton->hasFocus()) << step.step << ": the keys went to " << focusName().toStdString();

        // Now no widget holds the keys, and the same call that left them alone above must put them
        // into the step.
        tabButton->clearFocus();
        shown->screenDidAppear();
        EXPECT_TRUE(spinUntil([&] { return step.start()->hasFocus(); }))
            << step.step << ", nothing holding the keys: they are on " << focusName().toStdString();
    }
}

TEST_F(RegistrationScreenTest, appearingWhileAwaitingConfirmationShowsTheFinishedView)
{
    auto user = velmora::testing::fixtureUser(false);
    account.storeSession(user, QStringLiteral("jwt-cleo-0003"));
    account.service->loadUserFromDefaults();
    // The screen already appeared once for a user without a profile, so this second appearance has
    // to look at the account's state again.
    screen->screenDidAppear();
    EXPECT_EQ(screen->visibleView(), screen->registrationDoneView());
    // Nothing was typed in this test: the address comes from the stored user.
    EXPECT_EQ(screen->registrationDoneView()->sentEmailInfoLabel()->text(),
              QStringLiteral("An email has been sent to ") + user.username);
    EXPECT_TRUE(screen->buttonArea()->isHidden());
}

TEST_F(RegistrationScreenTest, withoutAServerItSaysSoBelowTheButtonWhoseTitleStays)
{
    // An empty base address counts as no server being set up.
    settings().setValues({{server::settingkeys::kServerBaseUrl, QString()}});
    emailField()->setText(QStringLiteral("new@example.test"));
    press();
    EXPECT_EQ(line(), kServerNotSetUp);
    EXPECT_EQ(screen->signupButton()->messageLine()->text(), kServerNotSetUp);
    EXPECT_EQ(screen->signupButton()->text(), "Continue");
    // Typing on shows the title and no stale message once the address is good again.
    emailField()->setText(QStringLiteral("new@example.tes"));
    // The text is changed away and back because setting a line edit to the text it already has
    // signals no change, and the message would have no reason to go.
    emailField()->setText(QStringLiteral("new@example.test"));
    EXPECT_EQ(line(), "Continue");
    EXPECT_EQ(screen->signupButton()->text(), "Continue");
    EXPECT_FALSE(account.service->isLoginOrRegisterInProgress());
    // The refusal is decided on the spot: not a single request of any kind may have left.
    EXPECT_TRUE(allRequests().empty());
}

TEST_F(RegistrationScreenTest, withoutLinkedInSettingsNoLinkedInButtonIsOffered)
{
    screen->show();
    // Either the button or the area around it may be the one hidden; isVisible() in the next check
    // covers both, since it is false when a parent is hidden.
    EXPECT_TRUE(screen->linkedInButton()->isHidden() || screen->socialArea()->isHidden());
    EXPECT_FALSE(screen->linkedInButton()->isVisible());
    walkToPicture();
    screen->backButton()->click();
    // Two steps back from the picture, to the name step, where a configured screen would have
    // LinkedIn again.
    screen->backButton()->click();
    EXPECT_FALSE(screen->linkedInButton()->isVisible());
    EXPECT_TRUE(linkedInButtonShown.isEmpty());

    // Configured, the same screen offers it at its next appearance.
    enableLinkedIn(QStringLiteral("a4e3"));
    RegistrationScreen configured(services());
    configured.show();
    configured.screenDidAppear();
    EXPECT_TRUE(configured.linkedInButton()->isVisible());
}

TEST_F(RegistrationScreenTest, linkedInSignsInAKnownMemberAndEveryOtherEndingSaysSo)
{
    const QString pairs = QStringLiteral("a4e3");
    enableLinkedIn(pairs);
    screen = std::make_unique<RegistrationScreen>(services());
    screen->screenDidAppear();
    // The password for a LinkedIn account is computed from the address and the configured key. The
    // server double is given the same one for this member, so the sign-in that follows the refused
    // registration can succeed.
    const std::string derived = SocialLoginProviderBase::derivedPassword("fay@example.test", pairs).toStdString();
    server().userHook("65f1a0000000000000000006", "password", {{"password", derived}});

    // A closed window ends the attempt. The master window's loader runs meanwhile, not the screen's own.
    screen->linkedInButton()->click();
    EXPECT_TRUE(account.service->isLoginOrRegisterInProgress());
    EXPECT_EQ(account.shell.loaderShown, 1);
    EXPECT_FALSE(screen->loaderView()->animate());
    ASSERT_EQ(page.opened.size(), 1);
    // Closing the page without an answer must free the service and both loaders, or the second
    // click below could not start a new attempt.
    page.abandoned();
    ASSERT_TRUE(idle());
    EXPECT_EQ(line(), "Something went wrong, please try again.");
    EXPECT_FALSE(masterLoader);

    // fay is known: the registration is refused as taken, then she is signed in.
    velmora::testing::PostedNotifications posted({notifications::EmailVerificationSuccessful});
    screen->linkedInButton()->click();
    ASSERT_EQ(page.opened.size(), 2);
    page.callback(page.callbackFromAuthorize());
    ASSERT_TRUE(settleUntil([&] { return account.service->getUserState() == UserState::Authorized; }));
    ASSERT_TRUE(idle());
    EXPECT_EQ(posted.count(notifications::EmailVerificationSuccessful), 1);
    // One registration for two attempts: the abandoned one never got as far as the server.
    EXPECT_EQ(journal("^/auth/local/register$").size(), 1u);
    EXPECT_EQ(journal("^/auth/local$").at(0).at("body").at("json").at("password"), derived);
    EXPECT_EQ(account.secrets.secrets.value(kLinkedInTokenKey), "li-at-0001");
    // The settings file is read as raw bytes, so a secret would be found under any key. The
    // LinkedIn token belongs in the secret store checked above, and neither it nor the session
    // token nor the derived password may be in this file.
    QFile file(settings().filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray stored = file.readAll();
    EXPECT_FALSE(stored.contains("li-at-") || stored.contains("jwt-fay") || stored.contains(QByteArray::fromStdString(derived)));
}

TEST_F(RegistrationScreenTest, legalPagesOpenOnlyWhenSet)
{
    EXPECT_FALSE(screen->privacyButton()->isEnabled());
    settings().setValues({{QStringLiteral("PRIVACY_POLICY_URL"), QStringLiteral("https://legal.example.test/privacy")},
                          {QStringLiteral("TERMS_AND_CONDITIONS_URL"), QStringLiteral("https://legal.example.test/terms")}});
    // The addresses are set after the fixture's screen was built, so a new screen is made to pick
    // them up.
    RegistrationScreen fresh(services());
    fresh.privacyButton()->click();
    fresh.termsButton()->click();
    EXPECT_EQ(openedUrls, (QList<QUrl>{QUrl("https://legal.example.test/privacy"), QUrl("https://legal.example.test/terms")}));
}

TEST_F(RegistrationScreenTest, legalPagesOpenOnlyWebAddressesAsTheAboutWindowDoes)
{
    // An address opens when its scheme is http or https and it names a host. The last two rows
    // each lack one of these: one has no host, the other no scheme.
    const std::pair<const char*, bool> cases[] = {
        {"https://legal.example.test/privacy", true}, {"http://legal.example.test/privacy", true},
        {"file:///etc/passwd", false},                {"velmora://oauth-velmora-callback?code=x", false},
        {"javascript:alert(1)", false},               {"https:///no-host", false},
        {"legal.example.test/privacy", false},
    };
    for (const auto& [address, opens] : cases) {
        SCOPED_TRACE(address);
        openedUrls.clear();
        settings().setValues({{QStringLiteral("PRIVACY_POLICY_URL"), QString::fromLatin1(address)}});
        RegistrationScreen fresh(services());
        EXPECT_EQ(fresh.privacyButton()->isEnabled(), opens);
        // click() on a disabled button does nothing, so for a refused address the list stays
        // empty.
        fresh.privacyButton()->click();
        EXPECT_EQ(openedUrls.size(), opens ? 1 : 0);
        // The about window applies the same rule to the same setting, so both places must agree on
        // each row.
        EXPECT_EQ(AboutWindow::legalPageUrl(settings(), QStringLiteral("PRIVACY_POLICY_URL")).has_value(), opens);
    }
}

TEST_F(RegistrationScreenTest, anAddressEditedDuringItsCheckIsCheckedAgainAndOnlyTheCheckedOneIsRegistered)
{
    // Holds back just the first check, which leaves time to edit the address while it runs; the
    // second check is answered without the delay.
    server().addFault({{"match", {{"service", "base"}, {"path", "^/auth/check-email$"}}}, {"delayMs", 1500}, {"times", 1}});
    emailField()->setText(QStringLiteral("new@example.test"));
    press();
    // The condition is never true, so this simply lets events run for 300 milliseconds: long
    // enough to be under way, well short of the 1500 at which the answer comes.
    settleUntil([] { return false; }, std::chrono::milliseconds(300));
    ASSERT_TRUE(screen->loaderView()->animate());
    emailField()->setText(QStringLiteral(" other@example.test "));
    // The answer for the first address must not lead on by itself, since the field no longer holds
    // what was checked. The step is left after the second check.
    ASSERT_TRUE(settleUntil([&] { return screen->visibleView() == screen->fullnameView(); }));
    const json checks = journal("^/auth/check-email$", 2);
    ASSERT_EQ(checks.size(), 2u);
    EXPECT_EQ(checks.at(1).at("body").at("json").at("email"), "other@example.test");

    nameField()->setText(QStringLiteral("Zoë Example"));
    press();
    passwordField()->setText(QStringLiteral("Abcdefg1!"));
    press();
    ASSERT_EQ(screen->visibleView(), screen->profilePictureView());
    press();
    ASSERT_TRUE(settleUntil([&] { return screen->visibleView() == screen->registrationDoneView(); }));
    const json data =
        json::parse(journal("^/auth/local/register$").at(0).at("body").at("parts").at(0).at("text").get<std::string>());
    EXPECT_EQ(data.at("email"), "other@example.test");
    // The address serves as the user name too, so both have to be the edited one, trimmed.
    EXPECT_EQ(data.at("username"), "other@example.test");
}

// While the address is being checked, the step sends nothing more: a second Return in the field and Continue
// do nothing, and the one answer leads on.
TEST_F(RegistrationScreenTest, aSecondReturnDuringTheAddressCheckSendsNothingMore)
{
    server().addFault({{"match", {{"service", "base"}, {"path", "^/auth/check-email$"}}}, {"delayMs", 1500}, {"times", 1}});
    emailField()->setText(QStringLiteral("new@example.test"));
    QTest::keyClick(emailField(), Qt::Key_Return);
    ASSERT_TRUE(screen->loaderView()->animate());
    QTest::keyClick(emailField(), Qt::Key_Return);
    // Both ways of going on, the key and the button, are tried while the one check is still held
    // back.
    press();
    ASSERT_TRUE(settleUntil([&] { return screen->visibleView() == screen->fullnameView(); }));
    EXPECT_FALSE(screen->loaderView()->animate());
    // Gives a request that was merely queued behind the first the time to reach the server and be
    // counted.
    QTest::qWait(300);
    EXPECT_EQ(server().requests({"base", "", "^/auth/check-email$"}).size(), 1u);
}
