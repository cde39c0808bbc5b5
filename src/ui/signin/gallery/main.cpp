// velmora-signin-gallery --out DIR: every step of the sign-in and registration screens (empty, ready, error,
// loading), the password bar weak and strong, the finished view, no server and LinkedIn not configured,
// each in its own master window as the program shows it, rendered offscreen to PNG files; and the sign-in
// window with a stand-in provider page served on this machine. No server is configured, so nothing is sent.
#include "account/accountports.h"
#include "account/accountservice.h"
#include "account/emailaccountcalls.h"
#include "account/sessionkeys.h"
#include "foundation/executor.h"
#include "foundation/manualclock.h"
#include "foundation/notificationcenter.h"
#include "foundation/signedinstate.h"
#include "foundation/userdefaults.h"
#include "platform/fake/fakedeviceidentity.h"
#include "platform/fake/fakesecretstore.h"
#include "server/accesstokensource.h"
#include "server/checksumkey.h"
#include "server/networkthread.h"
#include "server/opendevicemanager.h"
#include "server/restclient.h"
#include "server/serverutilities.h"
#include "server/serverutils.h"
#include "signinwindowpicture.h"
#include "ui/shell/screengallery.h"
#include "ui/signin/signinbutton.h"
#include "ui/signin/signinscreen.h"
#include "ui/signin/registrationscreen.h"
#include "widgets/spinner.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>

#include <memory>

using namespace velmora;

namespace {

// A user server that is never configured. The two calls that would load or update a user drop
// their callbacks, so nothing may wait for those answers; getCountry() does answer, at once and
// with no value.
struct NoServer final : UserServer {
    bool isConfigured() const override { return false; }
    void loadCurrentUser(const QString&, std::function<void(HttpAnswer)>) override {}
    void updateUserDetails(const QVariantMap&, std::function<void(bool, QString)>) override {}
    void getCountry(std::function<void(std::optional<QVariantMap>)> done) override { done(std::nullopt); }
    std::optional<QMap<QString, QString>> errorMessagesByID(const QByteArray&) const override { return std::nullopt; }
    QString getOpenDeviceAccessToken() override { return {}; }
};
// Every call is a no-op, so the account service gets its live channel without a socket being
// opened.
struct NoChannel final : LiveChannel {
    void connectWithAuthorizationToken() override {}
    void connectWithSemiPublicToken() override {}
    void subscribeTo(const QString&) override {}
    void dropSocket() override {}
};
struct NoShell final : AccountShell {
    void showLoader() override {}
    void hideLoader() override {}
    void showNotification(const QString&, const QString&, const QString&) override {}
    void didReceiveTeamStats(const QVariantMap&) override {}
};

}  // namespace

// Builds the services once, stages one new screen per state, then saves all the pictures. Returns
// 2 when no output folder comes back, 1 when the temporary folder or a picture fails, 0 otherwise.
int main(int argc, char** argv)
{
    const QString program = QStringLiteral("velmora-signin-gallery");
    const auto app = ScreenGallery::makeApplication(argc, argv);
    const auto out = ScreenGallery::outputFolder(
        *app, program, QStringLiteral("Renders the sign-in and registration screens in their states to PNG files."));
    if (!out)
        return 2;
    // The settings file below lives in this folder, so the user's own settings are neither read
    // nor changed. QTemporaryDir removes the folder when it is destroyed, which happens after
    // `defaults` is gone, as locals go in reverse order.
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;

    UserDefaults defaults(folder.filePath(QStringLiteral("Velmora.conf")));
    // The same start value in each run, and nothing in this function moves the clock on.
    ManualClock clock(1.7e9);
    platform::FakeSecretStore secrets;
    platform::FakeDeviceIdentity identity;
    NoServer server;
    NoChannel channel;
    NoShell shell;
    // From here on the objects are built from those above them, so the order of these declarations
    // matters both for construction and, reversed, for destruction.
    AccountService account(AccountService::Services{defaults, clock, mainQueue(), NotificationCenter::defaultCenter(),
                                                    secrets, server, channel, shell, nullptr, 1.0});
    server::NetworkThread network;
    server::ServerUtilities utilities(network, defaults);
    server::SettableAccessTokenSource tokens;
    server::RestClient rest(network, defaults, tokens, utilities);
    server::ChecksumKey checksumKey(defaults, &secrets);
    server::OpenDeviceManager devices(rest, identity, secrets, defaults, checksumKey, clock, mainQueue());
    SettableSignedInState signedIn;
    server::ServerUtils accountCalls(
        server::ServerUtilsServices{rest, tokens, signedIn, devices, checksumKey, [] { return true; }, nullptr});
    const EmailAccountCalls emailAccount(rest, defaults, accountCalls);
    const SignInServices services{account, emailAccount, defaults, clock, NotificationCenter::defaultCenter(),
                                  [] { return QString(); }, [](bool) {}, [] {}, [](const QUrl&) {}, {}};
    // Answers a question with false at once, without a dialog that would wait for a click.
    const auto noAnswer = [](QWidget*, std::function<void(bool)> answer) { answer(false); };

    // Declared after the services, so it is destroyed before them.
    ScreenGallery gallery(program, *out);
    gallery.setUserState(UserState::NoProfile);
    // Each call makes a new screen, so no state carries over from one picture to the next. The
    // screen is returned after staging so that the caller can go on to fill it in or press its
    // buttons.
    const auto login = [&](const QString& name) {
        auto* screen = new SignInScreen(services);
        gallery.stage(name, screen, TabIdentifier::UserLoginTabID);
        return screen;
    };
    const auto registration = [&](const QString& name) {
        auto* screen = new RegistrationScreen(services, noAnswer);
        gallery.stage(name, screen, TabIdentifier::UserRegistrationTabID);
        // Called by hand, and only after staging; the sign-in screens get no such call from here.
        screen->screenDidAppear();
        return screen;
    };
    // QLineEdit::setText() emits textChanged as typing does, so whatever hangs on that signal runs
    // here too. The screen is returned to let the next action be chained on.
    const auto fillLogin = [](SignInScreen* screen, const QString& email) {
        screen->usernameView()->emailTextField()->setText(email);
        screen->passwordTextField()->setText(QStringLiteral("Ada!Secret1"));
        return screen;
    };

    login(QStringLiteral("signin-empty"));
    fillLogin(login(QStringLiteral("signin-ready")), QStringLiteral("ada@example.test"));
    // Only the spinner is started. No request runs behind it, so no answer can end the loading
    // state before the picture is taken.
    fillLogin(login(QStringLiteral("signin-loading")), QStringLiteral("ada@example.test"))->loaderView()->setAnimate(true);
    // click() runs the connected slots before it returns, so the press has been handled when the
    // next screen is made.
    fillLogin(login(QStringLiteral("signin-no-server")), QStringLiteral("ada@example.test"))->loginButton()->click();
    // The address is whole but has words around it, unlike the bare address of the pictures above.
    fillLogin(login(QStringLiteral("signin-error")), QStringLiteral("hello ada@example.test bye"))->loginButton()->click();
    // An ended sign-in that undid what the user last asked for.
    login(QStringLiteral("signin-ended-action-not-done"))->loginButton()->showError(kSignInEndedActionNotDone);
    // A server's refusal at its longest: at most three lines under Continue, the last ending with an ellipsis.
    login(QStringLiteral("signin-refusal-long-word"))->loginButton()->showError(QString(200, QLatin1Char('W')));
    QStringList refusalLines;
    for (int i = 1; i <= 40; ++i)
        refusalLines << QStringLiteral("Refused, line %1").arg(i);
    login(QStringLiteral("signin-refusal-forty-lines"))->loginButton()->showError(refusalLines.join(QLatin1Char('\n')));
    // Goes to the reset step through its button, as a user would, and only then fills that step's
    // own e-mail field.
    const auto reset = [&](const QString& name, const QString& email) {
        auto* screen = login(name);
        screen->resetPasswordButton()->click();
        screen->resetPasswordView()->emailField()->setText(email);
        return screen;
    };
    reset(QStringLiteral("signin-reset-empty"), QString());
    reset(QStringLiteral("signin-reset-ready"), QStringLiteral("ada@example.test"));
    // Nothing follows the @ here. The button pressed is loginButton(), the same one that the
    // sign-in step uses.
    reset(QStringLiteral("signin-reset-error"), QStringLiteral("ada@"))->loginButton()->click();
    reset(QStringLiteral("signin-reset-loading"), QStringLiteral("ada@example.test"))->loaderView()->setAnimate(true);

    // The registration opens on its e-mail step, so filling the field is all that is needed. An
    // empty text set on an empty field changes nothing and emits no textChanged.
    const auto email = [&](const QString& name, const QString& text) {
        auto* screen = registration(name);
        screen->usernameView()->emailTextField()->setText(text);
        return screen;
    };
    email(QStringLiteral("registration-email-empty"), QString());
    email(QStringLiteral("registration-email-ready"), QStringLiteral("new@example.test"));
    email(QStringLiteral("registration-no-server"), QStringLiteral("new@example.test"))->signupButton()->click();
    // The e-mail field stays empty: the LinkedIn button is pressed on its own.
    email(QStringLiteral("registration-linkedin-not-configured"), QString())->linkedInButton()->click();
    email(QStringLiteral("registration-email-error"), QStringLiteral("new@"))->signupButton()->click();
    email(QStringLiteral("registration-email-loading"), QStringLiteral("new@example.test"))->loaderView()->setAnimate(true);

    // The later steps, shown directly: the address check would need a server.
    const auto step = [&](const QString& name, auto pick) {
        // `pick` takes the new screen and returns the view of the wanted step; it is `auto` so
        // that each of the lambdas below fits.
        auto* screen = registration(name);
        // Gives the screen an address through its change handler, without touching the e-mail
        // field.
        screen->usernameDidChange(QStringLiteral("new@example.test"));
        // Shown by hand, since the step is not reached through the screen's own buttons.
        screen->backButton()->show();
        QWidget* view = pick(screen);
        // The page can be switched only through the stack that is the view's direct parent. With
        // any other parent the cast gives null and the current page stays.
        if (auto* stack = qobject_cast<QStackedWidget*>(view->parentWidget()))
            stack->setCurrentWidget(view);
        return screen;
    };
    // One picker for each later step. The cast to QWidget lets step() treat the views alike.
    const auto nameStep = [](RegistrationScreen* s) { return static_cast<QWidget*>(s->fullnameView()); };
    const auto passwordStep = [](RegistrationScreen* s) { return static_cast<QWidget*>(s->passwordView()); };
    const auto pictureStep = [](RegistrationScreen* s) { return static_cast<QWidget*>(s->profilePictureView()); };
    step(QStringLiteral("registration-name-empty"), nameStep);
    // Kept in a variable because two actions follow, and their order counts: the single letter
    // must be in the field before the click.
    auto* name = step(QStringLiteral("registration-name-error"), nameStep);
    name->fullnameView()->commonTextField()->setText(QStringLiteral("Z"));
    name->signupButton()->click();
    step(QStringLiteral("registration-name-ready"), nameStep)
        ->fullnameView()->commonTextField()->setText(QStringLiteral("Zoë Example"));
    step(QStringLiteral("registration-password-empty"), passwordStep);
    // Eight small letters here, against nine characters with a capital, a digit and a sign below,
    // give the strength bar two different texts to judge.
    step(QStringLiteral("registration-password-weak"), passwordStep)
        ->passwordView()->passwordTextField()->setText(QStringLiteral("abcdefgh"));
    step(QStringLiteral("registration-password-strong"), passwordStep)
        ->passwordView()->passwordTextField()->setText(QStringLiteral("Abcdefg1!"));
    step(QStringLiteral("registration-picture-empty"), pictureStep);
    step(QStringLiteral("registration-picture-loading"), pictureStep)->loaderView()->setAnimate(true);
    // The outcome handlers, here and for the finished view, are called directly, as no server is
    // there to answer.
    step(QStringLiteral("registration-picture-error"), pictureStep)->userRegistrationDidFail(QString());
    // Stored only now, after the other screens were built without it.
    // RegistrationFinished::showRecipient() falls back on this value when it has no user, and
    // sending again reads it as well.
    defaults.setValue(sessionkeys::loggedInUsername, QStringLiteral("new@example.test"));
    VelmoraUser user;
    user.username = QStringLiteral("new@example.test");
    step(QStringLiteral("registration-finished"), pictureStep)->userRegistrationDidFinish(user, QString());

    // Comes after the last screen is staged and before any picture is saved.
    ScreenGallery::settle(200);
    // The result is kept until the end instead of returning at once, so a failure here still lets
    // saveAll() write the gallery's pictures.
    const bool windowSaved = saveSignInWindowPicture(out->filePath(QStringLiteral("signin-window.png")));
    // saveAll() stands on the left of && and therefore runs whatever windowSaved holds.
    return gallery.saveAll() && windowSaved ? 0 : 1;
}
