#include "ui/shell/masterviewcontroller.h"

#include "foundation/constants.h"
#include "foundation/executor.h"
#include "foundation/log.h"
#include "ui/shell/accessibilityhelper.h"
#include "ui/shell/baseviewcontroller.h"
#include "ui/shell/confirmationpopup.h"
#include "ui/shell/masterwindowcontroller.h"
#include "ui/shell/screenfactories.h"
#include "ui/shell/shellimages.h"
#include "ui/shell/shellports.h"
#include "ui/shell/statsscreen.h"
#include "ui/shell/tabdisplay.h"
#include "widgets/backgroundview.h"
#include "widgets/errormessageview.h"
#include "widgets/hoverableimagebutton.h"
#include "widgets/materialprogress.h"
#include "widgets/screenpanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <array>

namespace velmora {

namespace {
struct TabButton {
    int tag;
    TabIdentifier tab;
    const char* label;
    const char* image;
};
// Also the order of the arrow keys.
constexpr std::array<TabButton, 5> tabButtons{{
    {MasterViewController::statsTag, TabIdentifier::StatsTabID, "Stats", "tab.stats"},
    {MasterViewController::storeTag, TabIdentifier::StoreTabID, "Store", "tab.store"},
    {MasterViewController::teamsTag, TabIdentifier::TeamsTabID, "Teams", "tab.teams"},
    {MasterViewController::personalStatsTag, TabIdentifier::PersonalStatsTabID, "Week", "tab.week"},
    {MasterViewController::profileTag, TabIdentifier::UserProfileTabID, "Profile", "tab.profile"},
}};

std::optional<TabIdentifier> tabForTag(int tag)
{
    for (const auto& button : tabButtons)
        if (button.tag == tag)
            return button.tab;
    return std::nullopt;
}

// The tab button that stands for a tab while it shows: its own; the Week button for the sign-in and
// registration screens it leads a signed-out user to; the Stats button for the workflows, opened from the
// statistics and closed back to them.
int tagShowing(TabIdentifier tab)
{
    if (standsInForTheWeekTab(tab))
        return MasterViewController::personalStatsTag;
    if (tab == TabIdentifier::WorkFlowTabID)
        return MasterViewController::statsTag;
    for (const auto& button : tabButtons)
        if (button.tab == tab)
            return button.tag;
    return 0;
}

constexpr QSize tabButtonSize(52, 40);

int tagOf(const QAbstractButton* button) { return button ? button->property("tag").toInt() : 0; }
}  // namespace

MasterViewController::MasterViewController(AccountPort& account, QWidget* parent)
    : QWidget(parent)
    , m_account(account)
{
    setObjectName(QStringLiteral("MasterViewController"));
    setFocusPolicy(Qt::NoFocus);

    mascotImageView = new QLabel(this);
    mascotImageView->setFixedSize(48, 48);
    mascotImageView->setScaledContents(true);
    errorMessageView = new widgets::ErrorMessageView(systemClock(), this);
    errorMessageView->setObjectName(QStringLiteral("errorMessageView"));
    errorMessageView->setAccessibilityPermission(AccessibilityHelper::permission());
    auto* top = new QHBoxLayout;
    top->addWidget(mascotImageView);
    top->addWidget(errorMessageView, 1);

    tabView = new widgets::ScreenPanel(this);

    buttonsWrapperView = new QWidget(this);
    buttonsWrapperView->setObjectName(QStringLiteral("buttonsWrapperView"));
    // Every tab button is the same size; the selected one stands on a rounded highlight.
    buttonsWrapperView->setStyleSheet(QStringLiteral(
        "#buttonsWrapperView QPushButton { border: none; border-radius: 8px; background: transparent; }"
        "#buttonsWrapperView QPushButton:checked { background: rgba(43, 52, 64, 0.14); }"));
    auto* buttons = new QHBoxLayout(buttonsWrapperView);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch(1);
    for (const auto& entry : tabButtons) {
        auto* button = new widgets::HoverableImageButton(buttonsWrapperView);
        const QString image = QString::fromLatin1(entry.image);
        button->setToolTip(tr(entry.label));
        button->setAccessibleName(tr(entry.label));
        button->setFlat(true);
        button->setIconSize(QSize(26, 26));
        button->setImage(ShellImages::icon(image));
        button->setAlternateImage(ShellImages::icon(image + QStringLiteral(".selected")));
        button->setHoverImage(ShellImages::icon(image + QStringLiteral(".hover")));
        button->rememberOriginalImages();
        button->setCheckable(true);
        button->setFixedSize(tabButtonSize);
        button->setProperty("tag", entry.tag);
        button->setObjectName(QStringLiteral("tabButton%1").arg(entry.tag));
        buttons->addWidget(button);
        buttons->addStretch(1);
        m_tabIconButtons.push_back(button);
        connect(button, &QAbstractButton::clicked, this, [this, button] { changeTab(button); });
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addLayout(top);
    layout->addWidget(tabView, 1);
    layout->addWidget(buttonsWrapperView);

    fadeAnimatedView = new widgets::BackgroundView(this);
    fadeAnimatedView->setObjectName(QStringLiteral("fadeAnimatedView"));
    fadeAnimatedView->setBackgroundColor(QColor(0, 0, 0, 90));
    fadeAnimatedView->hide();
    loaderView = new widgets::Rainbow(this);
    loaderView->setFixedSize(40, 40);
    loaderView->hide();
    setMascotImage(QStringLiteral("mascot.low.prod"));
}

MasterViewController::~MasterViewController() = default;

QString MasterViewController::windowTitle(TabIdentifier tab)
{
    QString screen;
    switch (tab) {
    case TabIdentifier::StatsTabID: screen = tr("Statistics"); break;
    case TabIdentifier::StoreTabID: screen = tr("Store"); break;
    case TabIdentifier::TeamsTabID: screen = tr("Teams"); break;
    case TabIdentifier::PersonalStatsTabID: screen = tr("Week"); break;
    case TabIdentifier::UserProfileTabID: screen = tr("Profile"); break;
    case TabIdentifier::UserRegistrationTabID: screen = tr("Create your account"); break;
    case TabIdentifier::UserLoginTabID: screen = tr("Sign in"); break;
    case TabIdentifier::WorkFlowTabID: screen = tr("Workflows"); break;
    case TabIdentifier::SettingsTabID:
    case TabIdentifier::Unkown: return QStringLiteral("Velmora");
    }
    return QStringLiteral("Velmora — ") + screen;
}

void MasterViewController::loadScreens()
{
    showLoader(true);
    auto& factories = ScreenFactories::shared();
    for (TabIdentifier tab : {TabIdentifier::UserRegistrationTabID, TabIdentifier::UserLoginTabID,
                              TabIdentifier::UserProfileTabID, TabIdentifier::TeamsTabID, TabIdentifier::WorkFlowTabID,
                              TabIdentifier::StoreTabID})
        addTabOnDemand(tab, [&factories, tab] { return factories.create(tab); });
    teamAlertViewController = factories.createConfirmationPopup(this);

    observe(notifications::LoginScreenBackButtonPressed, [this] {
        isShowingLoginView = false;
        letKeysGoIntoTheScreen();
        showTabAfterSignInScreens();
    });
    observe(notifications::RegisterScreenLoginWithEmailButtonPressed, [this] {
        isShowingLoginView = true;
        selectTab(TabIdentifier::UserLoginTabID);
    });
    observe(notifications::EmailVerificationSuccessful, [this] {
        LOG_INFO("MasterViewController: AppLoginSuccessful....");
        showTabAfterSignInScreens();
    });
    observe(notifications::UserDidLogout, [this] { userDidLogout(); });
    observe(notifications::UserDidDoneWorkflow, [this] {
        switchAllTabButtonsOff();
        selectTab(TabIdentifier::StatsTabID);
        if (auto* stats = tabButton(statsTag))
            stats->setChecked(true);
    });
    widgets::setSharedErrorMessageView(errorMessageView);
    showLoader(false);
}

void MasterViewController::observe(const QString& name, std::function<void()> reaction)
{
    auto& center = NotificationCenter::defaultCenter();
    QPointer<MasterViewController> self(this);
    auto token = center.addObserver(name, nullptr, &mainQueue(), [self, reaction](const Notification&) {
        if (self)
            reaction();
    });
    m_observers.emplace_back(center, token);
}

void MasterViewController::addTab(BaseViewController* screen, TabIdentifier tab)
{
    const QString key = rawValue(tab);
    viewControllerSizes[key] = QRect(QPoint(0, 0), screen->size());
    screen->setParent(tabView);
    screen->setProperty("tabIdentifier", key);
    tabView->addWidget(screen);
    viewControllers[key] = screen;
    m_screenMakers.erase(tab);
    if (BaseViewController** named = namedScreen(tab))
        *named = screen;
}

void MasterViewController::addTabOnDemand(TabIdentifier tab, std::function<BaseViewController*()> make)
{
    m_screenMakers[tab] = std::move(make);
}

BaseViewController* MasterViewController::screen(TabIdentifier tab)
{
    if (auto found = viewControllers.find(rawValue(tab)); found != viewControllers.end())
        return found->second;
    auto maker = m_screenMakers.find(tab);
    if (maker == m_screenMakers.end())
        return nullptr;
    BaseViewController* made = maker->second();
    if (made)
        addTab(made, tab);
    return made;
}

BaseViewController** MasterViewController::namedScreen(TabIdentifier tab)
{
    switch (tab) {
    case TabIdentifier::UserRegistrationTabID: return &registrationScreen;
    case TabIdentifier::UserLoginTabID: return &signInScreen;
    case TabIdentifier::UserProfileTabID: return &profileScreen;
    case TabIdentifier::TeamsTabID: return &teamsViewController;
    case TabIdentifier::WorkFlowTabID: return &workflowViewController;
    case TabIdentifier::StoreTabID: return &storeViewController;
    default: return nullptr;
    }
}

TabIdentifier MasterViewController::currentTabID() const
{
    const QWidget* current = tabView->currentWidget();
    if (!current)
        return TabIdentifier::Unkown;
    return fromRawValue<TabIdentifier>(current->property("tabIdentifier").toString()).value_or(TabIdentifier::Unkown);
}

void MasterViewController::selectTab(TabIdentifier tab)
{
    if (tab == TabIdentifier::StatsTabID) {
        if (auto* stats = dynamic_cast<StatsScreen*>(screen(tab)))
            stats->restoreMainContentView();
    }
    if (tab == TabIdentifier::PersonalStatsTabID) {
        const UserState state = m_account.getUserState();
        LOG_DEBUG(QStringLiteral("AccountService.shared.getUserState() : ") + rawValue(state));
        // An account waiting for its confirmation is shown the confirmation on the registration screen,
        // however it signed in.
        const TabDisplay display = tabDisplayFor(state);
        if (display == TabDisplay::AwaitingConfirmation)
            isShowingLoginView = false;
        if (display != TabDisplay::SignedIn)
            tab = isShowingLoginView ? TabIdentifier::UserLoginTabID : TabIdentifier::UserRegistrationTabID;
    }
    const QString key = rawValue(tab);
    BaseViewController* shown = screen(tab);
    if (!shown || !viewControllerSizes.contains(key)) {
        LOG_ERROR(QStringLiteral("MasterViewController: no screen for tab ") + key);
        return;
    }
    errorMessageView->clearLasting();  // a failure of the screen left behind is not this screen's
    window()->setWindowTitle(windowTitle(tab));
    if (visibleViewController && visibleViewController != shown)
        visibleViewController->screenDidDisappear();
    if (tabView->currentWidget() != shown)
        keepKeysOnTheTabBar(tab);
    tabView->setCurrentWidget(shown);
    if (auto* master = qobject_cast<MasterWindow*>(window()))
        master->resizeKeepingTrayEdge(viewControllerSizes[key].size(), true);
    else
        window()->resize(viewControllerSizes[key].size());
    shown->screenDidAppear();
    visibleViewController = shown;
}

void MasterViewController::keepKeysOnTheTabBar(TabIdentifier shown)
{
    // Left to Qt, keys in the screen that goes would pass to whatever follows it in the Tab chain: another
    // tab's button, or a control of the screen that comes.
    QWidget* keys = window()->focusWidget();
    if (!keys || !(tabView->isAncestorOf(keys) || buttonsWrapperView->isAncestorOf(keys)))
        return;
    if (QAbstractButton* button = tabButton(tagShowing(shown)))
        button->setFocus(Qt::OtherFocusReason);
}

void MasterViewController::letKeysGoIntoTheScreen()
{
    if (QWidget* keys = window()->focusWidget(); keys && tabView->isAncestorOf(keys))
        keys->clearFocus();
}

void MasterViewController::switchAllTabButtonsOff()
{
    for (auto* button : m_tabIconButtons) {
        button->setChecked(false);
        if (auto* hoverable = qobject_cast<widgets::HoverableImageButton*>(button)) {
            if (hoverable->originalImage)
                hoverable->setImage(*hoverable->originalImage);
            if (hoverable->originalAlternateImage)
                hoverable->setAlternateImage(*hoverable->originalAlternateImage);
        }
    }
}

void MasterViewController::changeTab(QAbstractButton* sender)
{
    if (auto tab = tabForTag(tagOf(sender))) {
        switchAllTabButtonsOff();
        selectTab(*tab);
    }
    if (sender)
        sender->setChecked(true);
}

void MasterViewController::clickTab(TabIdentifier tab)
{
    for (const auto& entry : tabButtons) {
        if (entry.tab == tab) {
            changeTab(tabButton(entry.tag));
            return;
        }
    }
    switchAllTabButtonsOff();
    selectTab(tab);
}

void MasterViewController::refreshSelectedTab()
{
    for (auto* button : m_tabIconButtons) {
        if (button->isChecked()) {
            changeTab(button);
            return;
        }
    }
}

void MasterViewController::showTabAfterSignInScreens()
{
    // Whatever led to the sign-in and registration screens (the start, a refusal, a tab's prompt, the Profile
    // menu, Alt+S) and whichever button is on meanwhile, they stand in for the Week tab: leaving them shows it,
    // as the user's state now has it.
    if (standsInForTheWeekTab(currentTabID()))
        changeTab(tabButton(personalStatsTag));
    else
        refreshSelectedTab();
}

QAbstractButton* MasterViewController::tabButton(int tag) const
{
    for (auto* button : m_tabIconButtons)
        if (tagOf(button) == tag)
            return button;
    return nullptr;
}

void MasterViewController::showPersonalStatsTab() { changeTab(tabButton(personalStatsTag)); }

void MasterViewController::switchToAdjacentTab(bool toLeft)
{
    const TabIdentifier current = currentTabID();
    if (current == TabIdentifier::UserRegistrationTabID || current == TabIdentifier::UserLoginTabID
        || current == TabIdentifier::WorkFlowTabID)
        return;
    for (std::size_t i = 0; i < tabButtons.size(); ++i) {
        if (tabButtons[i].tab != current)
            continue;
        if (toLeft && i == 0)
            return;
        if (!toLeft && i + 1 == tabButtons.size())
            return;
        // The keys go with the arrow, as along any tab bar: the next arrow moves on from the button selected.
        QAbstractButton* next = tabButton(tabButtons[toLeft ? i - 1 : i + 1].tag);
        next->setFocus(Qt::OtherFocusReason);
        changeTab(next);
        return;
    }
}

void MasterViewController::userDidLogout()
{
    if (m_account.getUserState() != UserState::Authorized) {
        changeTab(tabButton(personalStatsTag));
        return;
    }
    m_account.clearLocalUser();
    switchAllTabButtonsOff();
    selectTab(TabIdentifier::StatsTabID);
}

void MasterViewController::updateMascotImage(const std::optional<std::map<StatsType, StatsLevel>>& levels)
{
    if (!levels) {
        LOG_ERROR("unable to update mascot image as no stats available for Productivity...");
        setMascotImage(QStringLiteral("mascot.low.prod"));
        return;
    }
    for (StatsType type : {StatsType::Activity, StatsType::Focus, StatsType::Productivity})
        if (!levels->count(type))
            return;
    switch (levels->at(StatsType::Productivity)) {
    case StatsLevel::Low: setMascotImage(QStringLiteral("mascot.low.prod")); break;
    case StatsLevel::Medium: setMascotImage(QStringLiteral("mascot.medium.prod")); break;
    case StatsLevel::High: setMascotImage(QStringLiteral("mascot.good.prod")); break;
    default: break;
    }
}

void MasterViewController::setMascotImage(const QString& name)
{
    m_mascotImageName = name;
    mascotImageView->setPixmap(ShellImages::pixmap(name, mascotImageView->size()));
}

void MasterViewController::showLoader(bool shown)
{
    if (loaderView)
        loaderView->setAnimate(shown);
    if (fadeAnimatedView)
        fadeAnimatedView->setVisible(shown);
    if (shown && loaderView)
        loaderView->raise();
}

bool MasterViewController::cancelRunningSignIn()
{
    return fadeAnimatedView && !fadeAnimatedView->isHidden() && m_account.cancelSignIn();
}

bool MasterViewController::visibleScreenTookEscape()
{
    return visibleViewController && visibleViewController->isVisible() && visibleViewController->takeEscape();
}

void MasterViewController::limitSize(QSize size)
{
    auto* panel = static_cast<widgets::ScreenPanel*>(tabView);
    // What lies above and below the panel: the layout's minimum without the panel's own; beside it, the
    // margins alone.
    const int above = layout()->minimumSize().height() - panel->minimumSizeHint().height();
    const QMargins margins = layout()->contentsMargins();
    panel->setSizeLimit(QSize(size.width() - margins.left() - margins.right(), size.height() - above));
}

bool MasterViewController::arrowsSwitchTabs() const
{
    const ConfirmationPopup* asking = confirmationPopup();
    return visibleViewController && visibleViewController->allowsArrowKeyTabSwitch()
        && !(asking && asking->isShowing());
}

ConfirmationPopup* MasterViewController::confirmationPopup() const
{
    return qobject_cast<ConfirmationPopup*>(teamAlertViewController);
}

void MasterViewController::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fadeAnimatedView->setGeometry(rect());
    loaderView->move((width() - loaderView->width()) / 2, (height() - loaderView->height()) / 2);
}

}  // namespace velmora
