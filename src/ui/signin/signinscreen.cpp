#include "ui/signin/signinscreen.h"

#include "account/accountservice.h"
#include "account/apploginprovider.h"
#include "account/emailaddress.h"
#include "account/emailaccountcalls.h"
#include "foundation/constants.h"
#include "foundation/log.h"
#include "foundation/notificationcenter.h"
#include "server/connectionfailure.h"
#include "server/serversettings.h"
#include "ui/signin/passwordfield.h"
#include "ui/signin/mainthread.h"
#include "ui/signin/signinbutton.h"
#include "widgets/controlhelpers.h"
#include "widgets/errormessageview.h"
#include "widgets/formrequest.h"
#include "widgets/spinner.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace velmora {

SignInScreen::SignInScreen(SignInServices services, QWidget* parent)
    : BaseViewController(parent)
    , m_services(std::move(services))
    , m_usernameView(new widgets::UsernameView(this))
    , m_passwordTextField(makePasswordField(this))
    , m_resetPasswordView(new ForgotPasswordForm(this))
    , m_containerView(new QStackedWidget(this))
    , m_signInStep(new QWidget(this))
    , m_loginButton(new SignInButton(this))
    , m_resetPasswordButton(new QPushButton(QStringLiteral("Forgot password?"), this))
    , m_backButton(new QPushButton(QStringLiteral("Back"), this))
    , m_loaderView(new widgets::Spinner(this))
    , m_request(new widgets::FormRequest(this, {m_usernameView, m_passwordTextField, m_resetPasswordView, m_loginButton}))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 30, 40, 30);
    layout->addWidget(makeScreenTitle(QStringLiteral("Sign in"), this));

    auto* stepLayout = new QVBoxLayout(m_signInStep);
    stepLayout->setContentsMargins(0, 0, 0, 0);
    stepLayout->addWidget(m_usernameView);
    stepLayout->addWidget(m_passwordTextField);
    m_usernameView->emailTextField()->setPlaceholderText(QStringLiteral("E-mail"));
    m_containerView->addWidget(m_signInStep);
    m_containerView->addWidget(m_resetPasswordView);
    m_containerView->setFixedHeight(115);
    layout->addWidget(m_containerView);
    layout->addWidget(m_loginButton);
    layout->addWidget(m_loginButton->messageLine());
    m_resetPasswordButton->setFlat(true);
    m_resetPasswordButton->setAccessibleName(m_resetPasswordButton->text());
    m_backButton->setFlat(true);
    m_backButton->setAccessibleName(m_backButton->text());
    auto* links = new QHBoxLayout;
    links->addWidget(m_backButton);
    links->addStretch();
    links->addWidget(m_resetPasswordButton);
    layout->addLayout(links);
    m_loaderView->setFixedSize(32, 32);
    layout->addWidget(m_loaderView, 0, Qt::AlignHCenter);
    layout->addStretch();
    for (QPushButton* button : {static_cast<QPushButton*>(m_loginButton), m_resetPasswordButton, m_backButton})
        button->setFocusPolicy(Qt::StrongFocus);
    // As laid out: the step's fields (either step's; the hidden one is skipped), the button, then the links.
    QWidget* const chain[] = {m_usernameView->emailTextField(), m_passwordTextField, m_resetPasswordView->emailField(),
                              m_loginButton, m_backButton, m_resetPasswordButton};
    for (std::size_t i = 0; i + 1 < std::size(chain); ++i)
        setTabOrder(chain[i], chain[i + 1]);

    m_usernameView->delegate = this;
    m_resetPasswordView->delegate = this;
    m_resetPasswordView->setupView();
    connect(m_passwordTextField, &QLineEdit::textChanged, this, [this] { updateLoginButtonState(); });
    // returnPressed: Return or keypad Enter; Tab and clicks end editing without signing in.
    connect(m_passwordTextField, &QLineEdit::returnPressed, this, [this] {
        LOG_DEBUG("controlTextDidEndEditing: password editing done....");
        if (!acceptedEmailAddress(m_username)) {
            // Said as the button says it, and the address is where the keys go next, to mend it.
            m_loginButton->showError(kInvalidEmailMessage);
            m_usernameView->focusView();
            return;
        }
        loginUser();
        widgets::moveCaretToEnd(m_passwordTextField);
        m_loginButton->setFocus(Qt::OtherFocusReason);
    });
    connect(m_loginButton, &QPushButton::clicked, this, [this] { nextButtonClicked(); });
    connect(m_resetPasswordButton, &QPushButton::clicked, this, [this] { resetPasswordButtonClicked(); });
    connect(m_backButton, &QPushButton::clicked, this, [this] { backButtonClicked(); });
    m_loginButton->showContinue();
    // Started and stopped once, so that it ends hidden.
    m_loaderView->setAnimate(true);
    m_loaderView->setAnimate(false);
}

SignInScreen::~SignInScreen()
{
    m_usernameView->delegate = nullptr;
    m_resetPasswordView->delegate = nullptr;
}

void SignInScreen::screenDidAppear()
{
    if (m_usernameView->emailTextField()->text().isEmpty())
        m_usernameView->focusView();
    // Whatever request found the sign-in refused, it is said here, where the user signs in again; what the
    // refused requests left in the banner (the server's own "Forbidden", say) is said no more. A change the
    // user asked for that the refusal undid (a purchase, a team's settings) is said to be undone.
    if (m_services.account.signInEnded()) {
        m_loginButton->showError(m_services.account.signInEndUndidAnAction() ? kSignInEndedActionNotDone
                                                                              : server::kSignInEnded);
        if (auto* banner = widgets::sharedErrorMessageView())
            banner->withdrawAnyMessage();
    } else if (const QString said = m_loginButton->line(); said == server::kSignInEnded || said == kSignInEndedActionNotDone) {
        // Signed out since, or signed in and out again: that sign-in's end is no longer news.
        m_loginButton->showContinue();
    }
    // A current device token is then at hand for the reset request.
    QTimer::singleShot(100, this, [this] {
        if (m_services.deviceToken)
            m_services.deviceToken();
    });
    m_services.account.setDelegate(this, this);
}

void SignInScreen::screenDidDisappear()
{
    m_usernameView->emailTextField()->clear();
    m_passwordTextField->clear();
    m_resetPasswordView->emailField()->clear();
    // Back to the sign-in step for the next visit, without the keys: they stay where the user took them.
    if (isShowingResetStep()) {
        switchStep(m_usernameView);
        m_resetPasswordButton->show();
    }
    m_loginButton->setReady(false);
    m_loginButton->showContinue();
    // An answer still on its way comes to a screen the user left; the next visit may send again.
    m_request->finish();
}

bool SignInScreen::isShowingResetStep() const { return m_containerView->currentWidget() == m_resetPasswordView; }

void SignInScreen::switchStep(widgets::BaseView* view)
{
    m_containerView->setCurrentWidget(view == m_usernameView ? m_signInStep : static_cast<QWidget*>(view));
    m_containerView->setFixedHeight(view == m_usernameView ? 115 : 90);
    m_loginButton->setReady(false);
    m_loginButton->showContinue();
}

void SignInScreen::showStep(widgets::BaseView* view)
{
    switchStep(view);
    view->focusView();
}

void SignInScreen::updateLoginButtonState()
{
    if (acceptedEmailAddress(m_username) && !m_passwordTextField->text().isEmpty()) {
        m_loginButton->setReady(true);
        m_loginButton->showContinue();
    } else {
        m_loginButton->setReady(false);
    }
}

bool SignInScreen::refuseWithoutServer()
{
    const auto base = server::ServerSettings(m_services.defaults).baseUrl();
    if (base)
        return false;
    m_loginButton->showError(server::serverNotSetUpFor(base.error));
    return true;
}

void SignInScreen::resetPasswordButtonClicked()
{
    showStep(m_resetPasswordView);
    m_resetPasswordButton->hide();
}

void SignInScreen::backButtonClicked()
{
    m_loginButton->setFocus(Qt::OtherFocusReason);
    if (isShowingResetStep()) {
        showStep(m_usernameView);
        m_resetPasswordButton->show();
        return;
    }
    m_services.notifications.post(notifications::LoginScreenBackButtonPressed);
}

void SignInScreen::nextButtonClicked()
{
    if (m_request->isRunning())
        return;
    m_loginButton->setFocus(Qt::OtherFocusReason);
    if (isShowingResetStep()) {
        processForgotPasswordRequest();
        return;
    }
    if (acceptedEmailAddress(m_username))
        loginUser();
    else
        m_loginButton->showError(kInvalidEmailMessage);
}

void SignInScreen::loginUser()
{
    if (m_services.account.isLoginOrRegisterInProgress())
        return;
    const auto email = acceptedEmailAddress(m_username);
    const QString password = m_passwordTextField->text();
    if (!email || password.isEmpty())
        return;
    if (refuseWithoutServer() || !m_request->start())
        return;
    m_services.showMasterLoader(true);
    m_loginButton->setReady(false);
    m_loginButton->showContinue();
    auto provider = m_services.emailAccount.newProvider();
    provider->email = *email;
    provider->password = password;
    m_loaderView->setAnimate(true);
    m_services.account.setLoginOrRegisterInProgress(true);
    m_services.account.setDelegate(this, this);
    provider->login([guard = QPointer<QObject>(this), account = &m_services.account](LoginResult result) {
        // The reply comes on the network thread; the account service and this screen work on the main one.
        onMainWhileAlive(guard, [account, result = std::move(result)] { account->handleLoginResult(result); });
    });
}

void SignInScreen::stopLoaders()
{
    m_request->finish();
    m_loaderView->setAnimate(false);
    m_services.showMasterLoader(false);
}

void SignInScreen::userDidLogin(const VelmoraUser& user, const QString&)
{
    LOG_INFO(QStringLiteral("Signed in user ") + user.id);
    // The next person at this computer must not find the previous password in the field.
    m_passwordTextField->clear();
    m_services.notifications.post(notifications::EmailVerificationSuccessful);
    stopLoaders();
}

void SignInScreen::userLoginDidFail(const QString& message)
{
    m_loginButton->showError(message);
    stopLoaders();
    // Where the password is mended; Continue would only send the refused one again.
    if (!isShowingResetStep())
        widgets::focusIfShown(m_passwordTextField);
}

void SignInScreen::usernameDidChange(const std::optional<QString>& text)
{
    m_username = text.value_or(QString());
    updateLoginButtonState();
}

void SignInScreen::usernameDidEndEditing(const std::optional<QString>& text)
{
    if (!text.value_or(QString()).isEmpty())
        m_passwordTextField->setFocus(Qt::OtherFocusReason);
}

void SignInScreen::forgotPasswordEmailDidChange(const QString& text)
{
    m_loginButton->setReady(acceptedEmailAddress(text).has_value());
    m_loginButton->showContinue();
}

void SignInScreen::forgotPasswordEmailDidEndEditing(const QString& text)
{
    if (!acceptedEmailAddress(text)) {
        m_loginButton->setReady(false);
        return;
    }
    m_loginButton->setFocus(Qt::OtherFocusReason);
    processForgotPasswordRequest();
}

void SignInScreen::processForgotPasswordRequest()
{
    const auto email = acceptedEmailAddress(m_resetPasswordView->emailField()->text());
    if (!email) {
        m_loginButton->showError(kInvalidEmailMessage);
        return;
    }
    if (refuseWithoutServer() || !m_request->start())
        return;
    const QString deviceToken = m_services.deviceToken ? m_services.deviceToken() : QString();
    m_loaderView->setAnimate(true);
    m_services.emailAccount.requestPasswordReset(*email, deviceToken,
                                                [this, guard = QPointer<QObject>(this)](PasswordResetAnswer answer) {
                                                    onMainWhileAlive(guard, [this, answer] { resetAnswered(answer); });
                                                });
}

void SignInScreen::resetAnswered(const PasswordResetAnswer& answer)
{
    m_request->finish();
    m_loaderView->setAnimate(false);
    if (answer.sent)
        m_loginButton->showDone(QStringLiteral("An email now has been sent with reset link."));
    else
        m_loginButton->showError(answer.message);
}

}  // namespace velmora
