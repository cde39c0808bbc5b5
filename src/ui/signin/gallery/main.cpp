// velmora-signin-gallery --out DIR: every step of the sign-in and registration screens (empty, ready, error,
// loading), the password bar weak and strong, the finished view, no server and LinkedIn not configured,
// rendered offscreen to PNG files. No server is configured, so nothing is sent.
#include "account/accountports.h"
#include "account/accountservice.h"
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
#include "ui/signin/signinbutton.h"
#include "ui/signin/userloginvc.h"
#include "ui/signin/userregistrationvc.h"
#include "widgets/spinner.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

using namespace velmora;

namespace {

struct NoServer final : UserServer {
    bool isConfigured() const override { return false; }
    void loadCurrentUser(const QString&, std::function<void(HttpAnswer)>) override {}
    void updateUserDetails(const QVariantMap&, std::function<void(QString)>) override {}
    void getCountry(std::function<void(std::optional<QVariantMap>)> done) override { done(std::nullopt); }
    std::optional<QMap<QString, QString>> errorMessagesByID(const QByteArray&) const override { return std::nullopt; }
    QString getOpenDeviceAccessToken() override { return {}; }
};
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

class Gallery {
public:
    explicit Gallery(QDir out) : m_out(std::move(out)) {}

    void save(const QString& name, QWidget* view)
    {
        QApplication::processEvents();
        const QString path = m_out.filePath(name + QStringLiteral(".png"));
        if (!view->grab().save(path)) {
            std::fprintf(stderr, "velmora-signin-gallery: cannot write %s\n", qPrintable(path));
            m_failed = true;
        }
        ++m_count;
    }
    bool finish() const
    {
        std::printf("velmora-signin-gallery: %d images in %s\n", m_count, qPrintable(m_out.absolutePath()));
        return !m_failed;
    }

private:
    QDir m_out;
    int m_count = 0;
    bool m_failed = false;
};

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Renders the sign-in and registration screens to PNG files."));
    parser.addHelpOption();
    const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("Folder for the PNG files."),
                                       QStringLiteral("DIR"));
    parser.addOption(outOption);
    parser.process(app);
    if (!parser.isSet(outOption)) {
        std::fprintf(stderr, "velmora-signin-gallery: --out DIR is required\n");
        return 2;
    }
    QDir out(parser.value(outOption));
    QTemporaryDir folder;
    if (!out.mkpath(QStringLiteral(".")) || !folder.isValid()) {
        std::fprintf(stderr, "velmora-signin-gallery: cannot create %s\n", qPrintable(out.path()));
        return 1;
    }

    UserDefaults defaults(folder.filePath(QStringLiteral("Velmora.conf")));
    ManualClock clock(1.7e9);
    platform::FakeSecretStore secrets;
    platform::FakeDeviceIdentity identity;
    NoServer server;
    NoChannel channel;
    NoShell shell;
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
    const SignInServices services{account, rest, defaults, clock, NotificationCenter::defaultCenter(),
                                  [] { return QString(); }, [](bool) {}, accountCalls, [] {}, [](const QUrl&) {}};
    Gallery gallery(out);

    {
        UserLoginVC screen(services);
        screen.resize(460, 520);
        screen.show();
        gallery.save(QStringLiteral("signin-empty"), &screen);
        screen.usernameView()->emailTextField()->setText(QStringLiteral("ada@example.test"));
        screen.passwordTextField()->setText(QStringLiteral("Ada!Secret1"));
        gallery.save(QStringLiteral("signin-ready"), &screen);
        screen.loaderView()->setAnimate(true);
        gallery.save(QStringLiteral("signin-loading"), &screen);
        screen.loaderView()->setAnimate(false);
        screen.loginButton()->click();
        gallery.save(QStringLiteral("signin-no-server"), &screen);
        screen.usernameView()->emailTextField()->setText(QStringLiteral("hello ada@example.test bye"));
        screen.loginButton()->click();
        gallery.save(QStringLiteral("signin-error"), &screen);
        screen.resetPasswordButton()->click();
        gallery.save(QStringLiteral("signin-reset-empty"), &screen);
        screen.resetPasswordView()->emailField()->setText(QStringLiteral("ada@example.test"));
        gallery.save(QStringLiteral("signin-reset-ready"), &screen);
        screen.resetPasswordView()->emailField()->setText(QStringLiteral("ada@"));
        screen.loginButton()->click();
        gallery.save(QStringLiteral("signin-reset-error"), &screen);
        screen.loaderView()->setAnimate(true);
        gallery.save(QStringLiteral("signin-reset-loading"), &screen);
    }

    {
        UserRegistrationVC screen(services, [](QWidget*, std::function<void(bool)> answer) { answer(false); });
        screen.resize(460, 600);
        screen.show();
        screen.screenDidAppear();
        gallery.save(QStringLiteral("registration-email-empty"), &screen);
        screen.usernameView()->emailTextField()->setText(QStringLiteral("new@example.test"));
        gallery.save(QStringLiteral("registration-email-ready"), &screen);
        screen.signupButton()->click();
        gallery.save(QStringLiteral("registration-no-server"), &screen);
        screen.linkedInButton()->click();
        gallery.save(QStringLiteral("registration-linkedin-not-configured"), &screen);
        screen.usernameView()->emailTextField()->setText(QStringLiteral("new@"));
        screen.signupButton()->click();
        gallery.save(QStringLiteral("registration-email-error"), &screen);
        screen.loaderView()->setAnimate(true);
        gallery.save(QStringLiteral("registration-email-loading"), &screen);
        screen.loaderView()->setAnimate(false);
    }
    {
        // The later steps, shown directly: the address check would need a server.
        UserRegistrationVC screen(services, [](QWidget*, std::function<void(bool)> answer) { answer(false); });
        screen.resize(460, 600);
        screen.show();
        screen.usernameDidChange(QStringLiteral("new@example.test"));
        screen.backButton()->show();
        auto showStep = [&](QWidget* step) {
            if (auto* stack = qobject_cast<QStackedWidget*>(step->parentWidget()))
                stack->setCurrentWidget(step);
        };
        showStep(screen.fullnameView());
        gallery.save(QStringLiteral("registration-name-empty"), &screen);
        screen.fullnameView()->commonTextField()->setText(QStringLiteral("Z"));
        screen.signupButton()->click();
        gallery.save(QStringLiteral("registration-name-error"), &screen);
        screen.fullnameView()->commonTextField()->setText(QStringLiteral("Zoë Example"));
        gallery.save(QStringLiteral("registration-name-ready"), &screen);
        screen.signupButton()->click();
        gallery.save(QStringLiteral("registration-password-empty"), &screen);
        screen.passwordView()->passwordTextField()->setText(QStringLiteral("abcdefgh"));
        gallery.save(QStringLiteral("registration-password-weak"), &screen);
        screen.passwordView()->passwordTextField()->setText(QStringLiteral("Abcdefg1!"));
        gallery.save(QStringLiteral("registration-password-strong"), &screen);
        screen.signupButton()->click();
        gallery.save(QStringLiteral("registration-picture-empty"), &screen);
        screen.loaderView()->setAnimate(true);
        gallery.save(QStringLiteral("registration-picture-loading"), &screen);
        screen.loaderView()->setAnimate(false);
        screen.userRegistrationDidFail(QString());
        gallery.save(QStringLiteral("registration-picture-error"), &screen);
        defaults.setValue(sessionkeys::loggedInUsername, QStringLiteral("new@example.test"));
        VelmoraUser user;
        user.username = QStringLiteral("new@example.test");
        screen.userRegistrationDidFinish(user, QString());
        gallery.save(QStringLiteral("registration-finished"), &screen);
    }
    return gallery.finish() ? 0 : 1;
}
