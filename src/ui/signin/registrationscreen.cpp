/*
 * Runs sign-up as a stack of steps, where the page in front is the state that Continue, Back and
 * Return act on. The steps report edits through delegate calls, which fill m_username and
 * m_userModel and set whether Continue is ready; nextButtonClicked then checks the step in front
 * and moves on. The address check answers through a callback, the registration through the account
 * service's delegate methods, and m_request spans either one from start to answer. LinkedIn uses
 * the same account service without m_request. Starting over rebuilds the steps after the e-mail
 * one and empties the collected data.
 */
#include "ui/signin/registrationscreen.h"

#include "account/accountservice.h"
#include "account/apploginprovider.h"
#include "account/emailaccountcalls.h"
#include "account/emailaddress.h"
#include "account/socialloginproviderbase.h"
#include "foundation/constants.h"
#include "foundation/log.h"
#include "foundation/notificationcenter.h"
#include "foundation/userdefaults.h"
#include "server/serversettings.h"
#include "ui/shell/aboutwindow.h"
#include "ui/signin/mainthread.h"
#include "ui/signin/signinbutton.h"
#include "widgets/controlhelpers.h"
#include "widgets/formrequest.h"
#include "widgets/imageview.h"
#include "widgets/spinner.h"
#include "widgets/startingkeys.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace velmora {

namespace {
// Ties the full-name field to its handler: setupStepViews gives the field this name, and
// commonTextFieldDidChange ignores text that arrives under another one.
const QString fullNameField = QStringLiteral("FullName");


QPushButton* linkButton(const QString& title, QWidget* parent)
{
    auto* button = new QPushButton(title, parent);
    button->setFlat(true);
    button->setAutoDefault(false);
    // The ampersand marks the shortcut letter in the visible title and would be noise in a screen
    // reader: "&Sign in with e-mail" is announced as "Sign in with e-mail".
    button->setAccessibleName(QString(title).remove(QLatin1Char('&')));
    return button;
}

// The stops Tab can reach inside `part` (or `part` itself), in the order they have in its window's chain.
QList<QWidget*> tabStopsIn(QWidget* part)
{
    QList<QWidget*> stops;
    QWidget* const window = part->window();
    // The focus chain is a ring through the whole window, so the walk ends when it is back at the
    // window itself. Hidden widgets are collected too, which lets the steps behind the current one
    // get their place in the order before they are shown. A widget with a focus proxy is left out,
    // because its proxy is what takes the keys.
    for (QWidget* widget = window->nextInFocusChain(); widget != window; widget = widget->nextInFocusChain()) {
        if ((widget == part || part->isAncestorOf(widget)) && (widget->focusPolicy() & Qt::TabFocus)
            && !widget->focusProxy())
            stops << widget;
    }
    return stops;
}
}  // namespace

// Members are initialised in the order of their declaration in the class, not of this list.
// m_request is given m_contrainerView and m_signupButton, so it has to stay declared after both of
// them.
RegistrationScreen::RegistrationScreen(SignInServices services, RegistrationFinished::Confirm confirm,
                                       QWidget* parent)
    : BaseViewController(parent)
    , m_services(std::move(services))
    , m_confirm(std::move(confirm))
    , m_usernameView(new widgets::UsernameView(this))
    , m_contrainerView(new QStackedWidget(this))
    , m_socialArea(new QWidget(this))
    , m_buttonArea(new QWidget(this))
    , m_signupButton(new SignInButton(this))
    , m_backButton(linkButton(QStringLiteral("Back"), this))
    , m_linkedInButton(new QPushButton(QStringLiteral("Continue with &LinkedIn"), this))
    , m_loginWithEmailButton(linkButton(QStringLiteral("&Sign in with e-mail"), this))
    , m_privacyButton(linkButton(QStringLiteral("Privacy policy"), this))
    , m_termsButton(linkButton(QStringLiteral("Terms and conditions"), this))
    , m_loaderView(new widgets::Spinner(this))
    , m_request(new widgets::FormRequest(this, {m_contrainerView, m_signupButton}))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 30, 40, 20);
    layout->addWidget(makeScreenTitle(QStringLiteral("Create your account"), this));

    auto* social = new QVBoxLayout(m_socialArea);
    social->setContentsMargins(0, 0, 0, 0);
    m_linkedInButton->setAccessibleName(QStringLiteral("Continue with LinkedIn"));
    m_linkedInButton->setAutoDefault(false);
    social->addWidget(m_linkedInButton);
    social->addWidget(new QLabel(QStringLiteral("or sign up with your e-mail address"), m_socialArea));
    m_socialArea->hide();
    layout->addWidget(m_socialArea);

    m_usernameView->emailTextField()->setPlaceholderText(QStringLiteral("Enter e-mail address"));
    m_usernameView->delegate = this;
    // The first page added to a QStackedWidget becomes the current one, so this makes the e-mail
    // step the starting step. It is also the one page that setupStepViews does not replace.
    m_contrainerView->addWidget(m_usernameView);
    layout->addWidget(m_contrainerView);

    auto* buttons = new QVBoxLayout(m_buttonArea);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(m_signupButton);
    buttons->addWidget(m_signupButton->messageLine());
    buttons->addWidget(m_backButton, 0, Qt::AlignLeft);
    layout->addWidget(m_buttonArea);
    m_loaderView->setFixedSize(32, 32);
    layout->addWidget(m_loaderView, 0, Qt::AlignHCenter);
    layout->addStretch();
    auto* links = new QHBoxLayout;
    links->addWidget(m_loginWithEmailButton);
    links->addStretch();
    links->addWidget(m_privacyButton);
    links->addWidget(m_termsButton);
    layout->addLayout(links);

    connect(m_signupButton, &QPushButton::clicked, this, [this] { nextButtonClicked(); });
    connect(m_backButton, &QPushButton::clicked, this, [this] { backButtonClicked(); });
    connect(m_linkedInButton, &QPushButton::clicked, this, [this] { signInWithLinkedIn(); });
    connect(m_loginWithEmailButton, &QPushButton::clicked, this, [this] {
        m_services.notifications.post(notifications::RegisterScreenLoginWithEmailButtonPressed);
    });
    connect(m_privacyButton, &QPushButton::clicked, this, [this] { openLegalPage(AboutWindow::privacyPolicyUrlKey); });
    connect(m_termsButton, &QPushButton::clicked, this, [this] { openLegalPage(AboutWindow::termsUrlKey); });

    // Installed before updateSocialArea can show the area, so that the first time the button
    // appears is reported as well.
    m_linkedInButton->installEventFilter(this);
    // Needs the e-mail page in the stack and the buttons already built: it appends the other steps
    // behind that page, enables the legal links and chains all of them for Tab.
    setupStepViews();
    m_signupButton->showContinue();
    m_backButton->hide();
    updateSocialArea();
    // Started and stopped once, so that it ends hidden.
    m_loaderView->setAnimate(true);
    m_loaderView->setAnimate(false);
}

RegistrationScreen::~RegistrationScreen()
{
    // Child widgets are deleted by the QWidget base destructor, after this class's own members are
    // gone. Without this, a change reported by the e-mail view while it is torn down would call
    // into a half-destroyed screen.
    m_usernameView->delegate = nullptr;
    // A hide event sent during the base destructors no longer reaches this class's eventFilter, so
    // a button still counted as shown is reported as gone here.
    if (m_linkedInButtonShown && m_services.linkedInButtonShown)
        m_services.linkedInButtonShown(false);
}

bool RegistrationScreen::eventFilter(QObject* watched, QEvent* event)
{
    // The button is shown and hidden with this screen, its window and the social area.
    if (watched == m_linkedInButton && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        const bool shown = event->type() == QEvent::Show;
        // Repeated events of the same kind are dropped, so the service hears about changes alone:
        // Show, Show, Hide gives one call with true and one with false.
        if (shown != m_linkedInButtonShown) {
            m_linkedInButtonShown = shown;
            if (m_services.linkedInButtonShown)
                m_services.linkedInButtonShown(shown);
        }
    }
    // The event is observed and not consumed; the button still has to handle its own Show and
    // Hide.
    return BaseViewController::eventFilter(watched, event);
}

// The stack's current page is the sole record of which step the user is on; there is no separate
// step variable to keep in line with it.
QWidget* RegistrationScreen::visibleView() const { return m_contrainerView->currentWidget(); }

void RegistrationScreen::setupStepViews()
{
    // On the first run the four pointers are null and nothing is removed. On later runs the call
    // comes through the delegate of the finished view, which is among the views replaced here, so
    // deleteLater is needed: a direct delete would destroy an object whose code may still be on
    // the call stack.
    for (QWidget* old : std::initializer_list<QWidget*>{m_fullnameView, m_passwordView, m_profilePictureView,
                                                        m_registrationDoneView}) {
        if (old) {
            m_contrainerView->removeWidget(old);
            old->deleteLater();
        }
    }
    m_passwordView = new PasswordView(m_contrainerView);
    m_passwordView->delegate = this;
    m_fullnameView = new widgets::CommonTextFieldView(m_contrainerView);
    m_fullnameView->fieldName = fullNameField;
    m_fullnameView->placeholderString = QStringLiteral("Enter full name");
    m_fullnameView->setupView();
    m_fullnameView->delegate = this;
    m_fullnameView->commonTextField()->setAccessibleName(QStringLiteral("Full name"));
    // Only Return and keypad Enter move on; leaving the field by Tab or a click does not.
    connect(m_fullnameView->commonTextField(), &QLineEdit::returnPressed, this, [this] { fullNameReturnPressed(); });
    m_profilePictureView = new widgets::ProfilePictureView(m_contrainerView);
    m_profilePictureView->setupView();
    m_profilePictureView->delegate = this;
    m_registrationDoneView = new RegistrationFinished(
        RegistrationFinished::Services{m_services.account, m_services.emailAccount, m_services.defaults,
                                       m_services.dropSocket, m_confirm},
        m_contrainerView);
    m_registrationDoneView->delegate = this;
    for (QWidget* step : std::initializer_list<QWidget*>{m_fullnameView, m_passwordView, m_profilePictureView,
                                                         m_registrationDoneView})
        m_contrainerView->addWidget(step);
    for (QPushButton* legal : {m_privacyButton, m_termsButton})
        legal->setEnabled(AboutWindow::legalPageUrl(m_services.defaults, legal == m_privacyButton
                                                                              ? AboutWindow::privacyPolicyUrlKey
                                                                              : AboutWindow::termsUrlKey)
                              .has_value());
    // Has to come after the steps are in the stack, because it reads their fields from there.
    orderTabChain();
}

void RegistrationScreen::orderTabChain()
{
    // The steps are made after the buttons below them, and made again for a new account: Tab would reach
    // their fields last.
    QList<QWidget*> stops{m_linkedInButton};
    for (int i = 0; i < m_contrainerView->count(); ++i)
        stops << tabStopsIn(m_contrainerView->widget(i));
    // The pairs are linked one after the other: for stops A, B, C the loop calls setTabOrder(A,
    // B), then setTabOrder(B, C). Linking them in another sequence could undo an earlier pair,
    // since each call moves its second widget.
    stops << m_signupButton << m_backButton << m_loginWithEmailButton << m_privacyButton << m_termsButton;
    for (qsizetype i = 0; i + 1 < stops.size(); ++i)
        setTabOrder(stops[i], stops[i + 1]);
}

void RegistrationScreen::screenDidAppear()
{
    // A tab switch leaves the keys on the tab's button, from which Tab leads into the step: the step takes
    // them only where nothing holds them.
    const bool takeKeys = widgets::keysAreFreeFor(this);
    // Asks offersLinkedIn again on each appearance, so a setting changed while the screen was away
    // takes effect here.
    updateSocialArea();
    if (auto* step = qobject_cast<widgets::BaseView*>(visibleView()); step && takeKeys)
        step->focusView();
    // The timer has this screen as its context object, so Qt drops the call if the screen is
    // destroyed within the 100 milliseconds.
    QTimer::singleShot(100, this, [this] {
        if (m_services.deviceToken)
            m_services.deviceToken();
    });
    // The account service's answers go to the delegate set here. registerUser and
    // signInWithLinkedIn set it again just before they send, in case another object has taken the
    // place since.
    m_services.account.setDelegate(this, this);
    switch (m_services.account.getUserState()) {
    case UserState::PendingActivation:
        // Set before showView, which calls showRecipient and so reads the user to name the
        // address.
        m_registrationDoneView->userInfo = m_services.account.activeUser();
        showView(m_registrationDoneView, false, takeKeys);
        break;
    case UserState::NoProfile:
        showView(m_usernameView, false, takeKeys);
        break;
    case UserState::Unauthorized:
    case UserState::Authorized:
        break;
    }
}

void RegistrationScreen::setSignupButtonEnabled(bool enabled, bool showsBackButton)
{
    // Readiness and Back are independent: the e-mail step passes false for Back, while the name,
    // password and picture steps pass true whether or not Continue is ready.
    m_signupButton->setReady(enabled);
    m_backButton->setVisible(showsBackButton);
}

void RegistrationScreen::switchTo(QWidget* view)
{
    // Comes first because updateSocialArea looks at the page in front, not at the argument. The
    // finished view brings its own buttons, so Continue and Back are hidden with their area there.
    m_contrainerView->setCurrentWidget(view);
    updateSocialArea();
    m_buttonArea->setVisible(view != m_registrationDoneView);
}

void RegistrationScreen::updateSocialArea()
{
    const QWidget* view = visibleView();
    const bool socialStep = view == m_usernameView || view == m_fullnameView || view == m_passwordView;
    m_socialArea->setVisible(socialStep && m_services.offersLinkedIn());
}

void RegistrationScreen::showView(QWidget* view, bool evenIfShown, bool takeKeys)
{
    // Done before the early return below, so that the address is brought up to date even when the
    // finished view is already in front.
    if (view == m_registrationDoneView)
        m_registrationDoneView->showRecipient();
    // A step already in front keeps its text, its message and the state of Continue.
    // userWantsToCreateNewUser passes evenIfShown to force the reset below all the same.
    if (view == visibleView() && !evenIfShown) {
        if (view == m_registrationDoneView && takeKeys)
            m_registrationDoneView->focusView();
        return;
    }
    switchTo(view);
    // Moving to the name or password step leaves Continue alone here; nextButtonClicked resets it
    // before it calls this method, and the address check does so in its answer.
    if (view == m_usernameView || view == m_profilePictureView) {
        m_signupButton->showContinue();
        // The e-mail step is the first: there is nothing to go back to.
        setSignupButtonEnabled(false, view == m_profilePictureView);
    }
    // The step takes the keys first; on the picture step the lines below then move them on to
    // Continue, so the order of the two matters.
    if (auto* step = qobject_cast<widgets::BaseView*>(view); step && takeKeys)
        step->focusView();
    // The picture is optional: the keys start on Continue, which creates the account.
    if (view == m_profilePictureView && takeKeys)
        m_signupButton->setFocus(Qt::OtherFocusReason);
}

void RegistrationScreen::nextButtonClicked()
{
    // Return in the fields comes here as well as the button, so this check stops both while a
    // request runs.
    if (m_request->isRunning())
        return;
    QWidget* step = visibleView();
    if (step == m_usernameView) {
        checkAddressAndContinue();
    } else if (step == m_fullnameView) {
        if (graphemeCount(m_userModel.fullName.value_or(QString())) < 2) {
            m_signupButton->showError(QStringLiteral("Full name is required!"));
            setSignupButtonEnabled(false, true);
            return;
        }
        setSignupButtonEnabled(false, true);
        m_signupButton->showContinue();
        showView(m_passwordView);
    } else if (step == m_passwordView) {
        // Return in the password field arrives here whatever state Continue is in, so strength is
        // checked again instead of being left to the button.
        if (m_passwordView->pstrength() != PasswordStrength::Strong || m_passwordView->password().isEmpty())
            return;
        setSignupButtonEnabled(false, true);
        m_signupButton->showContinue();
        showView(m_profilePictureView);
    } else if (step == m_profilePictureView) {
        registerUser();
    }
}

void RegistrationScreen::checkAddressAndContinue()
{
    // The address and the server are checked before m_request starts, so an early return with an
    // error leaves no request to finish. Once it has started, the answer below is what finishes
    // it.
    const auto email = acceptedEmailAddress(m_username);
    if (!email) {
        m_signupButton->showError(kInvalidEmailMessage);
        return;
    }
    const auto base = server::ServerSettings(m_services.defaults).baseUrl();
    if (!base) {
        m_signupButton->showError(server::serverNotSetUpFor(base.error));
        return;
    }
    if (!m_request->start())
        return;
    m_signupButton->showContinue();
    m_loaderView->setAnimate(true);
    // The callback keeps its own copy of the address it asked about, because m_username follows
    // the field while the check runs. The QPointer becomes null when the screen is destroyed, and
    // the answer is then dropped.
    m_services.emailAccount.checkIfEmailIsAlreadyTaken(*email, [this, checked = *email,
                                                                guard = QPointer<QObject>(this)](bool isFree,
                                                                                                 QString message) {
        onMainWhileAlive(guard, [this, checked, isFree, message] {
            m_request->finish();
            // An address edited while its check ran is checked again: only a checked address is registered.
            if (acceptedEmailAddress(m_username) != checked && visibleView() == m_usernameView) {
                m_loaderView->setAnimate(false);
                checkAddressAndContinue();
                return;
            }
            m_loaderView->setAnimate(false);
            m_signupButton->setReady(false);
            if (isFree) {
                // The name step sets neither the user name nor Back by itself: the model takes the
                // address that was checked, and Back is shown here because showView leaves it
                // alone for this step.
                m_userModel.userName = checked;
                m_backButton->show();
                showView(m_fullnameView);
                return;
            }
            m_backButton->hide();
            m_signupButton->showError(message);
            m_usernameView->focusView();
        });
    });
}

// Goes back one step and works out afresh whether Continue is ready, from what the earlier step
// still holds. It uses switchTo instead of showView, which would reset Continue to not ready on
// the e-mail step.
void RegistrationScreen::backButtonClicked()
{
    QWidget* step = visibleView();
    if (step == m_fullnameView) {
        // The keys go to the address before Back hides here, so that they never pass to the links below it.
        switchTo(m_usernameView);
        widgets::focusIfShown(m_usernameView->emailTextField());
        widgets::moveCaretToEnd(m_usernameView->emailTextField());
        if (acceptedEmailAddress(m_username)) {
            setSignupButtonEnabled(true, false);
            m_signupButton->showContinue();
        } else {
            m_signupButton->showContinue();
            setSignupButtonEnabled(false, false);
        }
    } else if (step == m_passwordView) {
        // The same bound as in commonTextFieldDidChange: "Ann" has three characters and makes
        // Continue ready, "Al" has two and does not.
        const bool ready = graphemeCount(m_userModel.fullName.value_or(QString())) >= 3;
        setSignupButtonEnabled(ready, true);
        if (ready)
            m_signupButton->showContinue();
        switchTo(m_fullnameView);
        m_fullnameView->focusView();
    } else if (step == m_profilePictureView) {
        setSignupButtonEnabled(m_passwordView->pstrength() == PasswordStrength::Strong, true);
        switchTo(m_passwordView);
        m_passwordView->focusView();
    }
}

void RegistrationScreen::registerUser()
{
    // Also covers a LinkedIn sign-in on its way, which m_request does not know about.
    if (m_services.account.isLoginOrRegisterInProgress())
        return;
    const auto base = server::ServerSettings(m_services.defaults).baseUrl();
    if (!base) {
        m_signupButton->showError(server::serverNotSetUpFor(base.error));
        return;
    }
    if (!m_request->start())
        return;
    m_loaderView->setAnimate(true);
    // The newsletter choice has no change callback in this class, so it is read at the last
    // moment, just before the model is copied.
    m_userModel.sendNewsletter = m_profilePictureView->userAvatarView()->shouldSendOffers;
    auto provider = m_services.emailAccount.newProvider();
    // The provider gets a constant copy of the model, so later edits on the screen cannot change a
    // registration that is already being sent.
    provider->userInfo = std::make_shared<const UserInfo>(m_userModel);
    m_services.account.setDelegate(this, this);
    m_services.account.registerWithProvider(provider);
}

void RegistrationScreen::signInWithLinkedIn()
{
    if (m_services.account.isLoginOrRegisterInProgress())
        return;
    // Without a LinkedIn factory the result is built as a failure, so a missing factory and a
    // factory that reports an error share the one error path below.
    const auto provider = m_services.linkedIn
                              ? m_services.linkedIn()
                              : server::Checked<std::shared_ptr<RegistrationProvider>>::failure(kLinkedInNotConfiguredMessage);
    if (!provider) {
        m_signupButton->showError(provider.error);
        return;
    }
    const auto base = server::ServerSettings(m_services.defaults).baseUrl();
    if (!base) {
        m_signupButton->showError(server::serverNotSetUpFor(base.error));
        return;
    }
    m_signupButton->showContinue();
    // The account service shows the master window's loader; this screen's own stays still.
    m_services.account.setDelegate(this, this);
    m_services.account.registerWithProvider(*provider);
}

void RegistrationScreen::openLegalPage(const QString& key)
{
    // The address is looked up again at the click, since the links were enabled according to the
    // settings at the time the steps were built. If none is found now, nothing opens.
    const auto url = AboutWindow::legalPageUrl(m_services.defaults, key);
    if (url && m_services.openUrl)
        m_services.openUrl(*url);
}

void RegistrationScreen::usernameDidChange(const std::optional<QString>& text)
{
    // The address registered is the one the availability check accepted, set when it answers.
    m_username = text.value_or(QString());
    if (acceptedEmailAddress(m_username)) {
        m_signupButton->showContinue();
        setSignupButtonEnabled(true, false);
    } else {
        setSignupButtonEnabled(false, false);
    }
}

void RegistrationScreen::usernameDidEndEditing(const std::optional<QString>&)
{
    // The keys stay in the field: a refused address is mended there, an accepted one leads to the next step,
    // which takes them.
    nextButtonClicked();
}

bool RegistrationScreen::commonTextFieldDidChange(const QString& fieldName, const QString& text)
{
    if (fieldName != fullNameField)
        return true;
    // Stored even while too short, so the model mirrors the field and Back can judge the name from
    // it. The result tells fullNameReturnPressed whether the name is long enough to go on.
    m_userModel.fullName = text;
    if (graphemeCount(text) >= 3) {
        m_signupButton->showContinue();
        setSignupButtonEnabled(true, true);
        return true;
    }
    setSignupButtonEnabled(false, true);
    return false;
}

void RegistrationScreen::fullNameReturnPressed()
{
    // Runs the change handler on the field's present text first, so the model and Continue match
    // what is on screen before the step is left.
    if (!commonTextFieldDidChange(fullNameField, m_fullnameView->commonTextField()->text()))
        return;
    m_signupButton->setFocus(Qt::OtherFocusReason);
    nextButtonClicked();
}

void RegistrationScreen::passwordDidChange(const QString& password, PasswordStrength,
                                           const std::optional<QString>& message)
{
    // An emptied field forgets the password: Continue must not send one the user can no longer see.
    m_userModel.password = password.isEmpty() ? std::nullopt : std::optional<QString>(password);
    if (message) {
        m_signupButton->showError(QLatin1Char('\t') + *message);
        setSignupButtonEnabled(false, true);
    } else {
        m_signupButton->showContinue();
        setSignupButtonEnabled(true, true);
    }
}

void RegistrationScreen::passwordDidEndEditing(const QString&)
{
    // As for the address: a password not yet strong keeps the keys.
    nextButtonClicked();
}

void RegistrationScreen::profilePictureDidChange(const std::optional<QString>& path)
{
    const QImage picture = m_profilePictureView->userAvatarView()->profileImageView()->image();
    // A path whose picture did not load counts as no picture. Path and image are set or cleared
    // together, so the model does not hold one without the other.
    const bool usable = path && !path->isEmpty() && !picture.isNull();
    m_userModel.profileImageURL = usable ? path : std::nullopt;
    m_userModel.profileImage = usable ? std::optional<QImage>(picture) : std::nullopt;
    setSignupButtonEnabled(usable, true);
    if (usable)
        m_signupButton->showContinue();
}

void RegistrationScreen::userWantsToCreateNewUser()
{
    // Replaces the steps and with them the name, password and picture typed into them. The e-mail
    // view survives the rebuild, so its field has to be emptied separately.
    setupStepViews();
    // Nothing of the abandoned account is kept for the next one.
    m_usernameView->emailTextField()->clear();
    m_username.clear();
    m_userModel = UserInfo{};
    LOG_DEBUG("Done reloading all views...");
    // Removing the finished view may already have put the e-mail step in front.
    showView(m_usernameView, true);
}

void RegistrationScreen::stopLoaders()
{
    // Shared end of a social sign-in and of a failed registration. It stops both loaders, because
    // LinkedIn uses the master window's and the e-mail registration this screen's own.
    m_request->finish();
    m_services.showMasterLoader(false);
    m_loaderView->setAnimate(false);
}

void RegistrationScreen::userDidLogin(const VelmoraUser& user, const QString&)
{
    LOG_DEBUG(QStringLiteral("Signed in with a social account, user ") + user.id);
    // This method does not change the step; going on from here is left to whoever observes the
    // notification.
    m_services.notifications.post(notifications::EmailVerificationSuccessful);
    stopLoaders();
}

void RegistrationScreen::userLoginDidFail(const QString&) { stopLoaders(); }

void RegistrationScreen::userRegistrationDidFinish(const VelmoraUser& user, const QString&)
{
    LOG_DEBUG(QStringLiteral("Registered user ") + user.id);
    m_request->finish();
    m_services.showMasterLoader(false);
    // The view's user has to be in place before showView, which names the recipient from it;
    // afterwards the stored address or an earlier user would be shown.
    m_registrationDoneView->userInfo = user;
    showView(m_registrationDoneView);
    m_loaderView->setAnimate(false);
    // The handle is kept in a member so that the timer belongs to the screen, and the guard covers
    // a call that arrives once the screen is gone.
    m_socketTimer = m_services.clock.schedule(1.0, false, [this, guard = QPointer<QObject>(this)] {
        onMainWhileAlive(guard, [this] { m_services.account.connectSocketForUserState(); });
    });
}

void RegistrationScreen::userRegistrationDidFail(const QString& message)
{
    stopLoaders();
    // An empty message from the service would leave the user without a reason, so a general text
    // takes its place. The step and the data entered stay as they are.
    m_signupButton->showError(message.isEmpty() ? QStringLiteral("Registration failed, please try again.") : message);
    setSignupButtonEnabled(false, false);
}

}  // namespace velmora
