/*
 * Builds the profile tab and fills it for the current sign-in. Each showing, and each change of
 * sign-in while visible, goes through viewWillAppear, which picks one of three states: load
 * failed, asked to sign in, or signed in. A signed-in user's figures come from the server through
 * updateLifetimeStats or else from the local database, and the most used applications from the
 * database. Answers that arrive later are guarded by a QPointer to the screen, and two flags
 * remember whether figures and applications were ever read, so that a failed reading does not wipe
 * good values.
 */
#include "ui/profile/profilescreen.h"

#include "foundation/constants.h"
#include "foundation/executor.h"
#include "foundation/log.h"
#include "platform/secretstore.h"
#include "server/connectionfailure.h"
#include "server/uploadreplies.h"
#include "ui/profile/banner.h"
#include "ui/profile/lifetimefigures.h"
#include "ui/shell/shellimages.h"
#include "ui/shell/tabdisplay.h"
#include "widgets/backgroundview.h"
#include "widgets/controlhelpers.h"
#include "widgets/formrequest.h"
#include "widgets/imageview.h"
#include "widgets/loadfailednote.h"
#include "widgets/materialprogress.h"
#include "widgets/remoteimage.h"
#include "widgets/scrollingbody.h"
#include "widgets/starview.h"
#include "widgets/startingkeys.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora::profile {

namespace {

constexpr int kPictureSide = 52;
const QString kAccountFiguresHeading = QStringLiteral("Lifetime");
const QString kThisComputerFiguresHeading = QStringLiteral("Lifetime on this computer");
const QString kMostUsedAppsHeading = QStringLiteral("Most used applications");
// Said after a heading whose figures could not be read from the database (another program holds it).
const QString kCouldNotBeRead = QStringLiteral(": could not be read");
// In the place of the most used applications while there are none to show.
const QString kNoAppsUsedYet = QStringLiteral("No application has been used yet.");
const QString kAppsCouldNotBeRead = QStringLiteral("Could not be read from the database.");
const QString kAppsOnceSignedIn = QStringLiteral("Shown once you are signed in.");
// The sign-in prompt: a visitor's, and that of a user kept after the server ended her sign-in.
const QString kVisitorPrompt =
    QStringLiteral("Create an account or sign in to keep your points, stars and profile across devices.");
const QString kVisitorName = QStringLiteral("Unregistered User");
const QString kCreateAccount = QStringLiteral("Create Account");
const QString kSignIn = QStringLiteral("Sign in");

// The scale multiplies the label's default point size, so headings at 1.2 grow with the
// application font: 10 points become 12.
QLabel* whiteLabel(const QString& text, QWidget* parent, double scale = 1.0, bool bold = false)
{
    auto* label = new QLabel(text, parent);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * scale);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

// Fills a square without distortion and cuts off what sticks out evenly on both sides. A picture
// of 200 x 100 with side 52 is scaled to 104 x 52, then cut from x = (104 - 52) / 2 = 26. A null
// image comes back null.
QImage aspectFilled(const QImage& image, int side)
{
    if (image.isNull())
        return image;
    const QImage scaled = image.scaled(side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return scaled.copy((scaled.width() - side) / 2, (scaled.height() - side) / 2, side, side);
}

}  // namespace

ProfileScreen::ProfileScreen(ProfileScreenServices screen, SettingsMenuServices menu, QWidget* parent)
    : BaseViewController(parent), m_services(std::move(screen)), m_menu(new SettingsMenu(std::move(menu), this))
{
    setObjectName(QStringLiteral("ProfileScreen"));
    resize(480, 600);
    m_placeholder = ShellImages::pixmap(QStringLiteral("mascot.good.prod"), QSize(kPictureSide, kPictureSide)).toImage();
    // Has to come before all that follows: the busy indicator, the delegates and the observers use
    // widgets which are created here.
    buildView();
    // The settings menu has no loader of its own here; its requests turn on the one of this
    // screen.
    m_menu->setBusyIndicator([this](bool on) { busy(on); });

    // viewDidLoad
    m_nameView->setupView();
    m_nameView->delegate = this;
    m_emailView->setupView();
    m_emailView->delegate = this;
    m_pictureView->delegate = this;
    m_pictureView->setupAvatarView();
    m_pictureView->sendfOffersButton()->hide();
    // Pictures are chosen through choosePicture, so an unreadable file is turned down before the
    // avatar view gets it.
    m_pictureView->setPictureChooser([this] { return choosePicture(); });
    busy(false);
    NotificationCenter& center = m_services.notifications;
    // The handlers are given the main queue to run on, since they touch widgets. The link was
    // followed, so the notice asking for it goes.
    m_observers.emplace_back(center, center.addObserver(notifications::EmailVerificationSuccessful, nullptr,
                                                        &m_services.mainQueue,
                                                        [this](const Notification&) { m_verificationView->hide(); }));
    // A name or address being edited for the sign-in that ended is dropped, not sent for the next user, and
    // everything shown of that sign-in's user goes.
    m_observers.emplace_back(center, center.addObserver(notifications::SignInDidChange, nullptr, &m_services.mainQueue,
                                                        [this](const Notification&) {
                                                            QPointer<ProfileScreen> self(this);
                                                            // The reset is put off to a later turn of the main
                                                            // queue, and the screen may be deleted before that,
                                                            // hence the guarded pointer. A visible screen is
                                                            // filled again at once for the new state; a hidden
                                                            // one stays blank until showEvent fills it.
                                                            m_services.mainQueue.async([self] {
                                                                if (!self)
                                                                    return;
                                                                self->endEditing();
                                                                self->forgetShownUser();
                                                                if (self->isVisible())
                                                                    self->viewWillAppear();
                                                            });
                                                        }));
    // The user loaded again after a failure: the profile takes the place of the sentence.
    m_observers.emplace_back(center, center.addObserver(notifications::UserStateDidChange, nullptr,
                                                        &m_services.mainQueue, [this](const Notification&) {
                                                            // isHidden asks for the note's own flag and not
                                                            // whether it can be seen, so a failure noted earlier
                                                            // still counts while another tab is in front.
                                                            // Without a noted failure the profile is left alone.
                                                            if (!m_loadFailed->isHidden())
                                                                viewWillAppear();
                                                        }));
    m_observers.emplace_back(center, center.addObserver(LifetimeStatsReceivedNotification, nullptr,
                                                        &m_services.mainQueue, [this](const Notification& note) {
                                                            updateLifetimeStats(note.userInfo);
                                                        }));
}

// The child widgets are destroyed by the base class, after this part of the object has ended.
// Without the reset they could still call their delegate, which would then no longer be a
// ProfileScreen.
ProfileScreen::~ProfileScreen()
{
    m_nameView->delegate = nullptr;
    m_emailView->delegate = nullptr;
    m_pictureView->delegate = nullptr;
}

// Creates the widgets and their layout, top to bottom. What is shown or hidden for a given user is
// mostly left to viewWillAppear and the state methods it calls.
void ProfileScreen::buildView()
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(24, 16, 24, 16);

    auto* top = new QHBoxLayout;
    m_pictureView = new widgets::UserAvatarView(this);
    m_pictureView->setObjectName(QStringLiteral("proflePictureView"));
    m_pictureView->setFixedSize(120, 120);
    top->addWidget(m_pictureView);
    auto* identity = new QVBoxLayout;
    m_nameView = new widgets::UserProfileTextView(this);
    m_nameView->setObjectName(QStringLiteral("profleTitleTextView"));
    m_nameView->textField()->setAccessibleName(QStringLiteral("Full name"));
    m_emailView = new widgets::UserProfileTextView(this);
    m_emailView->setObjectName(QStringLiteral("profleEmailTextView"));
    m_emailView->textField()->setAccessibleName(QStringLiteral("E-mail address"));
    identity->addWidget(m_nameView);
    identity->addWidget(m_emailView);
    m_connectLinkedIn = new QPushButton(QStringLiteral("Connect LinkedIn"), this);
    m_connectLinkedIn->setObjectName(QStringLiteral("connectWithLinkedInButton"));
    connect(m_connectLinkedIn, &QPushButton::clicked, this, &ProfileScreen::connectWithLinkedIn);
    m_connectedLinkedIn = whiteLabel(QStringLiteral("LinkedIn connected"), this);
    m_connectedLinkedIn->setObjectName(QStringLiteral("connectedToLinkedInLabel"));
    identity->addWidget(m_connectLinkedIn, 0, Qt::AlignLeft);
    identity->addWidget(m_connectedLinkedIn);
    top->addLayout(identity, 1);
    m_settingsButton = new QPushButton(QStringLiteral("⚙"), this);
    m_settingsButton->setObjectName(QStringLiteral("settingsButton"));
    m_settingsButton->setAccessibleName(QStringLiteral("Settings"));
    m_settingsButton->setToolTip(QStringLiteral("Settings"));
    m_settingsButton->setFocusPolicy(Qt::StrongFocus);
    m_settingsButton->setFixedSize(32, 32);
    connect(m_settingsButton, &QPushButton::clicked, this, &ProfileScreen::showSettingsMenu);
    top->addWidget(m_settingsButton, 0, Qt::AlignTop);
    root->addLayout(top);

    m_verificationView = new widgets::BackgroundView(this);
    m_verificationView->setObjectName(QStringLiteral("verificationView"));
    // The member has a more general type than the view made just above, so the colour is set
    // through a cast.
    static_cast<widgets::BackgroundView*>(m_verificationView)->setBackgroundColor(QColor(255, 255, 255, 40));
    auto* notice = new QHBoxLayout(m_verificationView);
    auto* noticeText = whiteLabel(QStringLiteral("Please confirm your new e-mail address with the link we sent."),
                                  m_verificationView, 0.9);
    noticeText->setWordWrap(true);
    notice->addWidget(noticeText, 1);
    m_resendButton = new QPushButton(QStringLiteral("Resend link"), m_verificationView);
    m_resendButton->setObjectName(QStringLiteral("resendButton"));
    // Guards the button while a request is under way; sendVerificationEmail starts and finishes
    // it.
    m_resendRequest = new widgets::FormRequest(this, {m_resendButton});
    connect(m_resendButton, &QPushButton::clicked, this, &ProfileScreen::sendVerificationEmail);
    notice->addWidget(m_resendButton);
    root->addWidget(m_verificationView);

    m_customLoginView = new widgets::BackgroundView(this);
    m_customLoginView->setObjectName(QStringLiteral("customLoginView"));
    m_customLoginView->setBackgroundColor(QColor(255, 255, 255, 40));
    m_customLoginView->setBackgroundCornerRadius(8);
    auto* login = new QVBoxLayout(m_customLoginView);
    m_loginText = whiteLabel(kVisitorPrompt, m_customLoginView);
    m_loginText->setObjectName(QStringLiteral("signInPromptText"));
    m_loginText->setWordWrap(true);
    login->addWidget(m_loginText);
    m_createAccountButton = new QPushButton(kCreateAccount, m_customLoginView);
    m_createAccountButton->setObjectName(QStringLiteral("createAccountButton"));
    connect(m_createAccountButton, &QPushButton::clicked, this, &ProfileScreen::createAnAccount);
    login->addWidget(m_createAccountButton, 0, Qt::AlignLeft);
    root->addWidget(m_customLoginView);
    m_loadFailed = new widgets::LoadFailedNote(tr("Your profile"), this);
    root->addWidget(m_loadFailed);

    root->addSpacing(8);
    m_lifetimeHeading = whiteLabel(kAccountFiguresHeading, this, 1.2, true);
    m_lifetimeHeading->setObjectName(QStringLiteral("lifetimeHeading"));
    root->addWidget(m_lifetimeHeading);
    // Until figures are read the lines say unknown and do not claim a zero.
    const LifetimeFigures unread = unknownFigures();
    m_points = whiteLabel(unread.pointsLine, this);
    m_points->setObjectName(QStringLiteral("totalPointsLabel"));
    m_activeTime = whiteLabel(unread.activeTimeLine, this);
    m_activeTime->setObjectName(QStringLiteral("totalTimeActiveLabel"));
    m_productivity = whiteLabel(unread.productivityLine, this);
    m_productivity->setObjectName(QStringLiteral("averageInfoLabel"));
    root->addWidget(m_points);
    root->addWidget(m_activeTime);
    root->addWidget(m_productivity);
    m_starView = new widgets::StarView(this);
    m_starView->setObjectName(QStringLiteral("starView"));
    root->addWidget(m_starView);

    root->addSpacing(8);
    m_appsHeading = whiteLabel(kMostUsedAppsHeading, this, 1.2, true);
    m_appsHeading->setObjectName(QStringLiteral("mostUsedAppsHeading"));
    root->addWidget(m_appsHeading);
    auto* apps = new QGridLayout;
    // Icons go in the first row and times below them. Object names count from 1, so slot 0 is
    // mostUsedAppImageView1.
    for (int slot = 0; slot < 3; ++slot) {
        m_appIcons[slot] = new QLabel(this);
        m_appIcons[slot]->setFixedSize(40, 40);
        m_appIcons[slot]->setAlignment(Qt::AlignCenter);
        m_appIcons[slot]->setObjectName(QStringLiteral("mostUsedAppImageView%1").arg(slot + 1));
        m_appLabels[slot] = whiteLabel(QString(), this);
        m_appLabels[slot]->setAlignment(Qt::AlignCenter);
        m_appLabels[slot]->setObjectName(QStringLiteral("mostUsedAppLabel%1").arg(slot + 1));
        apps->addWidget(m_appIcons[slot], 0, slot, Qt::AlignCenter);
        apps->addWidget(m_appLabels[slot], 1, slot, Qt::AlignCenter);
    }
    root->addLayout(apps);
    m_appsNote = whiteLabel(QString(), this);
    m_appsNote->setObjectName(QStringLiteral("mostUsedAppsNote"));
    m_appsNote->setWordWrap(true);
    root->addWidget(m_appsNote);
    // No applications and no note either: nothing has been read yet that could be told.
    showApps(0, std::nullopt);
    root->addStretch(1);

    m_loaderView = new widgets::Rainbow(this);
    m_loaderView->setObjectName(QStringLiteral("loaderView"));
    m_loaderView->setFixedSize(28, 28);
    // The loader keeps its room while hidden, so the layout does not jump each time busy turns it
    // on or off.
    QSizePolicy keepsPlace = m_loaderView->sizePolicy();
    keepsPlace.setRetainSizeWhenHidden(true);
    m_loaderView->setSizePolicy(keepsPlace);
    root->addWidget(m_loaderView, 0, Qt::AlignHCenter);
    // From the settings button to each line and its pencil (or save button while editing).
    QWidget* const chain[] = {m_settingsButton,          m_nameView->textField(),  m_nameView->editButton(),
                              m_nameView->saveButton(),  m_emailView->textField(), m_emailView->editButton(),
                              m_emailView->saveButton()};
    // Links each widget to its successor: seven widgets make six pairs, and the bound i + 1 keeps
    // chain[i + 1] inside the array.
    for (std::size_t i = 0; i + 1 < std::size(chain); ++i)
        setTabOrder(chain[i], chain[i + 1]);
    widgets::scrollBodyWhenShort(this);
}

// A plain switch, not a counter: the latest call decides, however many requests are under way.
void ProfileScreen::busy(bool on)
{
    m_loaderView->setAnimate(on);
    m_loaderView->setVisible(on);
}

// Runs at every showing, so viewWillAppear must bear being repeated. A load that failed earlier is
// tried again first.
void ProfileScreen::showEvent(QShowEvent* event)
{
    BaseViewController::showEvent(event);
    m_loadFailed->retryIfFailed();
    viewWillAppear();
}

// Chooses the state and then fills the figures and applications. The two early returns leave those
// out, since forgetShownUser has already blanked them there.
void ProfileScreen::viewWillAppear()
{
    busy(false);
    // Where nothing holds the keys, they start at the settings button, from which Tab leads to each line
    // and its pencil; a tab switch leaves them on the Profile button.
    if (widgets::keysAreFreeFor(this))
        m_settingsButton->setFocus(Qt::OtherFocusReason);
    const UserState state = m_services.account.userState();
    // Asked before tabDisplayFor: by its state alone this user looks like a visitor, yet she is
    // signed in and should not be offered a new account.
    if (state == UserState::NoProfile && m_services.account.userLoadFailed()) {
        showLoadFailedState();
        return;
    }
    m_loadFailed->loaded();
    if (tabDisplayFor(state) == TabDisplay::AskToSignIn) {
        showNoProfileState();
        return;
    }
    showSignedInState();
    // The server's figures come only for an Authorized user on a connected channel; anyone else sees the
    // local ones rather than stale lines.
    const bool connected = m_services.channelConnected && m_services.channelConnected();
    // After the notice the lines stay as they are until the server's figures reach
    // updateLifetimeStats.
    if (state == UserState::Authorized && connected && m_services.sendProfileViewNotice)
        m_services.sendProfileViewNotice();
    else
        showLocalLifetimeStats();
    showMostUsedApps();
}

bool ProfileScreen::isEditingProfileText() const { return m_emailView->isEditing() || m_nameView->isEditing(); }

// Blanks everything that belongs to one user: name, address, picture, notice, LinkedIn, figures
// and applications. The sign-in prompt, the load-failed note and the editing rights are not
// touched; the state methods set those.
void ProfileScreen::forgetShownUser()
{
    m_nameView->textField()->clear();
    m_emailView->textField()->clear();
    showPlaceholderPicture();
    m_verificationView->hide();
    m_connectLinkedIn->hide();
    m_connectedLinkedIn->hide();
    // Otherwise a failed local reading for the next user would be taken for "what was read before
    // stays", and showLocalLifetimeStats would leave the lines without a word about the failure.
    m_figuresKnown = false;
    const LifetimeFigures unknown = unknownFigures();
    m_lifetimeHeading->setText(kAccountFiguresHeading);
    m_points->setText(unknown.pointsLine);
    m_activeTime->setText(unknown.activeTimeLine);
    m_productivity->setText(unknown.productivityLine);
    m_starView->showStars(0);
    resetMostUsedApps();
}

// The state for anyone who has to sign in. It disables both lines and their edit buttons, so
// showSignedInState must turn on again whatever is turned off here.
void ProfileScreen::showNoProfileState()
{
    forgetShownUser();
    m_nameView->textField()->setEnabled(false);
    m_emailView->textField()->setEnabled(false);
    m_nameView->enableEditButton = false;
    m_emailView->enableEditButton = false;
    m_pictureView->editButtonTag = -1;
    m_pictureView->editButton()->hide();
    m_pictureView->addButton()->hide();
    // A user kept after the server ended her sign-in is told so and asked to sign in again; she is no visitor.
    const bool signInEnded = m_services.account.userState() == UserState::Unauthorized;
    m_loginText->setText(signInEnded ? server::kSignInEnded : kVisitorPrompt);
    m_createAccountButton->setText(signInEnded ? kSignIn : kCreateAccount);
    // Set after forgetShownUser, which clears the field. For a user whose sign-in has ended the
    // name stays blank.
    if (!signInEnded)
        m_nameView->textField()->setText(kVisitorName);
    m_customLoginView->show();
}

// Starts from the state without a profile, then takes away what is meant for visitors: the sign-in
// prompt and the "Unregistered User" name.
void ProfileScreen::showLoadFailedState()
{
    showNoProfileState();
    m_customLoginView->hide();
    m_nameView->textField()->clear();
    // The note gets the reload as its way to try again. When the user state changes after that,
    // the observer in the constructor calls viewWillAppear, which takes the note down.
    m_loadFailed->failed([this] { m_services.account.reloadUser(); });
}

// Undoes showNoProfileState, then fills in the user. The controls are enabled before the user is
// asked for, so without an active user the lines can be edited but keep their present text.
void ProfileScreen::showSignedInState()
{
    m_customLoginView->hide();
    m_emailView->textField()->setEnabled(true);
    m_nameView->textField()->setEnabled(true);
    m_nameView->enableEditButton = true;
    m_emailView->enableEditButton = true;
    m_pictureView->editButtonTag = 0;
    m_pictureView->addButton()->hide();
    const auto user = m_services.account.activeUser();
    if (!user)
        return;
    m_nameView->textField()->setText(user->fullname.value_or(QString()));
    const QString waiting = user->newemailforchange.value_or(QString());
    m_verificationView->setVisible(!waiting.isEmpty());
    m_emailView->textField()->setText(waiting.isEmpty() ? user->email : waiting);
    refreshLinkedInState();
    showPicture(*user);
}

void ProfileScreen::refreshLinkedInState()
{
    // Until the secret store answers (it never blocks the screen), the connect button shows.
    m_connectLinkedIn->setVisible(offersLinkedIn());
    m_connectedLinkedIn->hide();
    QPointer<ProfileScreen> self(this);
    m_services.secrets.read(kLinkedInTokenKey, [self](std::optional<QByteArray> secret, QString) {
        // The user may have signed out before the store answers; the buttons that forgetShownUser
        // has hidden must then stay hidden.
        if (!self || tabDisplayFor(self->m_services.account.userState()) == TabDisplay::AskToSignIn)
            return;
        // An empty token counts as not connected, the same as none.
        const bool connected = secret && !secret->isEmpty();
        self->m_connectedLinkedIn->setVisible(connected);
        self->m_connectLinkedIn->setVisible(!connected && self->offersLinkedIn());
    });
}

// Without a function to connect there is nothing to offer. A missing linkedInConfigured counts as
// configured; if it is there, its answer decides.
bool ProfileScreen::offersLinkedIn() const
{
    return m_services.connectLinkedIn && (!m_services.linkedInConfigured || m_services.linkedInConfigured());
}

void ProfileScreen::showPlaceholderPicture()
{
    widgets::ImageView* view = m_pictureView->profileImageView();
    // A picture still loading for whoever was shown before stays away.
    widgets::forgetRemoteImage(view);
    view->setImage(m_placeholder);
    // Reset together with the view, because a failed upload brings back m_userPicture, which must
    // not be an earlier user's picture.
    m_userPicture = m_placeholder;
}

// Begins with the placeholder, so it stays when the user has no thumbnail, when the address is
// empty or not valid, or when the loading fails.
void ProfileScreen::showPicture(const VelmoraUser& user)
{
    showPlaceholderPicture();
    widgets::ImageView* view = m_pictureView->profileImageView();
    QString address;
    if (user.profileimage && user.profileimage->formats && user.profileimage->formats->thumbnail)
        address = user.profileimage->formats->thumbnail->url;
    const QUrl url(address);
    if (address.isEmpty() || !url.isValid() || !m_services.loadPicture)
        return;
    QPointer<ProfileScreen> self(this);
    // The view belongs to this screen, so its plain pointer is used only after the screen is found
    // alive. The loaded picture is already in the view by then and is cut to the square there.
    m_services.loadPicture(view, url, [self, view](bool loaded) {
        if (!self || !loaded)
            return;
        view->setImage(aspectFilled(view->image(), kPictureSide));
        // The cut picture is remembered as the one to restore after a failed upload.
        self->m_userPicture = view->image();
    });
}

void ProfileScreen::applyFigures(const LifetimeFigures& figures)
{
    // Without the server the figures are this computer's alone; the heading says so, so that the account's
    // points do not seem lost.
    m_figuresKnown = true;
    m_lifetimeHeading->setText(figures.thisComputer ? kThisComputerFiguresHeading : kAccountFiguresHeading);
    m_points->setText(figures.pointsLine);
    m_activeTime->setText(figures.activeTimeLine);
    m_productivity->setText(figures.productivityLine);
    m_starView->showStars(figures.stars);
}

// Takes the server's `lifeTime` object, as carried by the notification. An empty one, or one that
// serverFigures finds incomplete, leads to the local figures, so the lines never mix the two
// sources.
void ProfileScreen::updateLifetimeStats(const QVariantMap& lifeTime)
{
    // Figures that arrive once the sign-in has gone are nobody's to show.
    if (tabDisplayFor(m_services.account.userState()) == TabDisplay::AskToSignIn)
        return;
    if (lifeTime.isEmpty()) {
        showLocalLifetimeStats();
        return;
    }
    if (const auto figures = serverFigures(lifeTime))
        applyFigures(*figures);
    else
        showLocalLifetimeStats();
}

// Shows this computer's figures. A failed reading leaves earlier figures in place, whichever
// source they came from; when there are none, the lines say unknown and the heading tells why.
void ProfileScreen::showLocalLifetimeStats()
{
    if (!m_services.localLifetimeStats)
        return;
    if (const auto stats = m_services.localLifetimeStats()) {
        applyFigures(localFigures(*stats));
        return;
    }
    if (m_figuresKnown)
        return;  // what was read before stays
    applyFigures(unknownFigures());
    // applyFigures has just set the flag and the heading as if real figures had come, so both are
    // corrected after it and not before.
    m_figuresKnown = false;
    m_lifetimeHeading->setText(kThisComputerFiguresHeading + kCouldNotBeRead);
}

// Fills up to three slots, longest use first. A failed reading keeps the applications shown
// before; the note about the failure appears only when none were ever read.
void ProfileScreen::showMostUsedApps()
{
    if (!m_services.mostActiveTasks)
        return;
    const auto read = m_services.mostActiveTasks();
    if (!read) {
        if (!m_appsKnown)
            showApps(0, kAppsCouldNotBeRead);
        return;
    }
    // Set for an empty answer too: that no application was used is a result, unlike a failed
    // reading.
    m_appsKnown = true;
    const QMap<QString, int>& tasks = *read;
    std::vector<std::pair<QString, int>> ordered(tasks.keyValueBegin(), tasks.keyValueEnd());
    // The map hands its entries over in order of name and the sort is stable, so applications with
    // equal seconds stay in that order and do not swap places between showings. With 9000, 5400
    // and 1250 seconds the slots show 150, 90 and 20 minutes.
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    for (std::size_t slot = 0; slot < std::min<std::size_t>(3, ordered.size()); ++slot) {
        const auto& [name, seconds] = ordered[slot];
        // The path is stored under the recorded name; only the shown name is shortened.
        const QString path = m_services.appPathForName ? m_services.appPathForName(name).value_or(QString()) : QString();
        const QString shown = displayName(name);
        m_appLabels[slot]->setText(activeTimeText(seconds));
        const QImage icon = m_services.applicationIcon ? m_services.applicationIcon(path, shown) : QImage();
        m_appIcons[slot]->setPixmap(QPixmap::fromImage(icon));
        widgets::setPlainToolTip(m_appIcons[slot], shown);
        m_appIcons[slot]->setAccessibleName(shown);
    }
    // With fewer than three applications the remaining slots are hidden; the note is passed along
    // each time but shows only for a count of zero.
    showApps(std::min<std::size_t>(3, ordered.size()), kNoAppsUsedYet);
}

// Shows the first `count` slots and hides the others, leaving their contents as they are. The note
// appears when the count is zero and a text was given.
void ProfileScreen::showApps(std::size_t count, const std::optional<QString>& noteWithout)
{
    for (std::size_t slot = 0; slot < m_appIcons.size(); ++slot) {
        m_appIcons[slot]->setVisible(slot < count);
        m_appLabels[slot]->setVisible(slot < count);
    }
    m_appsNote->setText(noteWithout.value_or(QString()));
    m_appsNote->setVisible(count == 0 && noteWithout);
}

// Clears the contents as well, since showApps merely hides the slots and a former user's times,
// tool tips and accessible names would stay in them.
void ProfileScreen::resetMostUsedApps()
{
    m_appsKnown = false;
    for (int slot = 0; slot < 3; ++slot) {
        m_appLabels[slot]->clear();
        m_appIcons[slot]->clear();
        m_appIcons[slot]->setToolTip(QString());
        m_appIcons[slot]->setAccessibleName(QString());
    }
    showApps(0, kAppsOnceSignedIn);
}

// Opens the menu from a timer, after the click on the button has been dealt with, and not from
// within it. The point (0, height) is the button's lower left corner, so the menu hangs below it.
void ProfileScreen::showSettingsMenu()
{
    QPointer<ProfileScreen> self(this);
    QTimer::singleShot(1, this, [self] {
        if (self)
            self->m_menu->popup(self->m_settingsButton->mapToGlobal(QPoint(0, self->m_settingsButton->height())));
    });
}

// Asks for the confirmation link once more; a second click while the first request is unanswered
// does nothing.
void ProfileScreen::sendVerificationEmail()
{
    if (!m_resendRequest->start())
        return;
    busy(true);
    QPointer<ProfileScreen> self(this);
    m_services.requests.resendEmailChangeLink([self](RequestResult result) {
        if (!self)
            return;
        // Comes before the check for a cancelled request: each start needs its finish, or the
        // button would take no further clicks.
        self->m_resendRequest->finish();
        self->busy(false);
        if (result.cancelled)
            return;
        if (result.success)
            showBanner(QStringLiteral("An email has been resent now."), MessageType::Info);
        else
            showBanner(result.message, MessageType::Error);
    });
}

void ProfileScreen::connectWithLinkedIn()
{
    if (m_services.connectLinkedIn)
        m_services.connectLinkedIn();
}

// Serves both wordings of the button, "Create Account" and "Sign in". The screen changes nothing
// itself; it posts the notification and leaves the rest to whoever observes it.
void ProfileScreen::createAnAccount() { m_services.notifications.post(notifications::UserDidLogout); }

// A press that reaches the screen itself, such as one on an empty area, ends the editing of both
// lines.
void ProfileScreen::mousePressEvent(QMouseEvent* event)
{
    endEditing();
    BaseViewController::mousePressEvent(event);
}

// Also used when the picture is about to be edited and when the sign-in changes, where it runs
// before forgetShownUser clears the two fields.
void ProfileScreen::endEditing()
{
    m_emailView->setEditing(false);
    m_nameView->setEditing(false);
}

}  // namespace velmora::profile
