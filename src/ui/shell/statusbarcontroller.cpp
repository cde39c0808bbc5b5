#include "ui/shell/statusbarcontroller.h"

#include "foundation/log.h"
#include "foundation/userdefaults.h"
#include "platform/systemtrayhost.h"
#include "platform/virtualdesktops.h"
#include "ui/shell/applicationactions.h"
#include "ui/shell/masterviewcontroller.h"
#include "ui/shell/masterwindowcontroller.h"
#include "ui/shell/notificationservice.h"
#include "ui/shell/onboardflowviewcontroller.h"
#include "ui/shell/screenfactories.h"
#include "ui/shell/shellimages.h"
#include "ui/shell/statsscreen.h"
#include "ui/shell/windowfader.h"

#include <QApplication>
#include <QScreen>
#include <QWindow>

#include <utility>

namespace velmora {

namespace {
const QString onboardKey = QStringLiteral("HAVE_TRIGGERD_ONBOARD_FLOW");

// The window's native window, made when it has none yet.
QWindow& nativeWindow(QWidget& window)
{
    window.winId();
    return *window.windowHandle();
}
}  // namespace

StatusBarController::Images StatusBarController::imagesFor(StatsLevel level)
{
    const QString highlight = QStringLiteral("statusbar.highlight.icon");
    switch (level) {
    case StatsLevel::High:
        return {QStringLiteral("high-prod-status-bar-icon"), QStringLiteral("high-prod-status-bar-highlight-icon")};
    case StatsLevel::High_75: return {QStringLiteral("focus.high_75"), QStringLiteral("focus.high_75")};
    case StatsLevel::High_50: return {QStringLiteral("focus.high_50"), QStringLiteral("focus.high_50")};
    case StatsLevel::High_25: return {QStringLiteral("focus.high_25"), QStringLiteral("focus.high_25")};
    case StatsLevel::High_Red: return {QStringLiteral("focus.red"), QStringLiteral("focus.red")};
    case StatsLevel::Level_Up: return {QStringLiteral("focus.up"), highlight};
    case StatsLevel::Level_Down: return {QStringLiteral("focus.down"), highlight};
    case StatsLevel::Inactive: return {QStringLiteral("focus.inactive"), highlight};
    case StatsLevel::Low:
    case StatsLevel::Medium:
    case StatsLevel::Unkown: break;
    }
    return {QStringLiteral("low.prod.statusbar.icon"), highlight};
}

StatusBarController::StatusBarController(Clock& clock, UserDefaults& defaults, NotificationService& notifications,
                                         platform::VirtualDesktops& desktops, platform::SystemTrayHost& trayHost,
                                         std::function<OnboardFlowViewController*()> makeOnboarding, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_defaults(defaults)
    , m_notifications(notifications)
    , m_desktops(desktops)
    , m_trayHost(trayHost)
    , m_makeOnboarding(std::move(makeOnboarding))
    , m_statusBarItem(std::make_unique<QSystemTrayIcon>())
{
    m_statusBarItem->setToolTip(QStringLiteral("Velmora"));
    connect(m_statusBarItem.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            toggleStatusPopover();
    });

    masterWindowController = &MasterWindowController::shared();
    masterController = masterWindowController->contentViewController();
    // The statistics refresh while the window is on the screen, whatever took it away or brought it back: the
    // tray icon, Escape, the desktop's close (Alt+F4, a title bar's button), minimising or restoring it, a
    // switch of workspace.
    connect(masterWindowController->window(), &MasterWindow::onScreenChanged, this, [this] {
        followTheDesktopsMapping();
        if (!masterWindowController->window()->isOnScreen())
            stopRefreshTimer();
        else if (!m_statsRefreshTimer)
            startRefreshTimer();
    });
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focused) {
        if (focused && focused == masterWindowController->window()->windowHandle())
            m_masterWindowHadFocus = true;
    });

    auto& factories = ScreenFactories::shared();
    productivityStatsViewController = factories.createStatsScreen();
    if (productivityStatsViewController)
        masterController->addTab(productivityStatsViewController, TabIdentifier::StatsTabID);
    updateStatusItemIcon(StatsLevel::Low);
    masterController->addTabOnDemand(TabIdentifier::PersonalStatsTabID,
                                     [&factories] { return factories.create(TabIdentifier::PersonalStatsTabID); });
    masterController->selectTab(m_defaults.boolean(onboardKey) ? TabIdentifier::StatsTabID : TabIdentifier::WorkFlowTabID);
}

StatusBarController::~StatusBarController() { stopRefreshTimer(); }

void StatusBarController::setApplicationActions(ApplicationActions* actions)
{
    m_actions = actions;
    m_contextMenu = std::make_unique<QMenu>();
    m_contextMenu->setObjectName(QStringLiteral("trayContextMenu"));
    connect(m_contextMenu->addAction(tr("Open Velmora")), &QAction::triggered, this, [this] { m_actions->openVelmora(); });
    connect(m_contextMenu->addAction(tr("About")), &QAction::triggered, this, [this] { m_actions->showAbout(); });
    m_contextMenu->addSeparator();
    connect(m_contextMenu->addAction(tr("Quit")), &QAction::triggered, this, [this] { m_actions->quit(); });
    m_statusBarItem->setContextMenu(m_contextMenu.get());
}

bool StatusBarController::showTrayIcon()
{
    if (!std::exchange(m_followsTray, true)) {
        connect(&m_trayHost, &platform::SystemTrayHost::changed, this, &StatusBarController::followTray);
        // With no icon to come back through, a closed window would leave the program running unreachable.
        connect(masterWindowController->window(), &MasterWindow::closedByUser, this, [this] {
            if (m_actions)
                m_actions->quit();
        });
    }
    useTray(trayUsable());
    return hasTray();
}

bool StatusBarController::hasTray() const { return masterWindowController->window()->isPopoverMode(); }

bool StatusBarController::trayUsable() const
{
    // The toolkit chooses its kind of icon once; a tray of another kind that came later is of no use to it.
    return m_trayHost.isPresent() && QSystemTrayIcon::isSystemTrayAvailable();
}

void StatusBarController::followTray()
{
    const bool tray = trayUsable();
    if (tray == hasTray())
        return;
    const bool wasShown = isMasterWindowShown();
    useTray(tray);
    // A window the user has open hangs from the icon now, with the keys.
    if (tray && wasShown)
        showPopoverWindow();
    // As at a start without a tray: the window is the only way into the program left.
    if (!tray && m_defaults.boolean(onboardKey))
        showStatusPopover();
}

void StatusBarController::useTray(bool tray)
{
    masterWindowController->window()->setPopoverMode(tray);
    m_statusBarItem->setVisible(tray);
    if (tray)
        LOG_INFO("StatusBarController: the icon is in the system tray, the master window hangs from it....");
    else
        LOG_WARNING("StatusBarController: the desktop has no system tray; the master window opens as a normal "
                    "window and closing it quits Velmora....");
}

bool StatusBarController::isMasterWindowShown() const
{
    MasterWindow* window = masterWindowController->window();
    return WindowFader::isShown(window) && m_desktops.showsOnCurrentWorkspace(nativeWindow(*window));
}

void StatusBarController::updateStatusItemIcon(StatsLevel level)
{
    if (m_displayedStatsLevel == StatsLevel::Inactive)
        return;
    m_displayedStatsLevel = level;
    const QString imageName = imagesFor(level).image;
    // Most minutes keep the level: the icon is drawn again only when its image changes.
    if (imageName != m_imageName || m_statusBarItem->icon().isNull()) {
        m_imageName = imageName;
        m_statusBarItem->setIcon(ShellImages::icon(m_imageName));
    }
    if (level == StatsLevel::High_25) {
        m_notifications.showNotification(QStringLiteral("You are about to lose your focus!"),
                                         QStringLiteral("Go back to your task or press `Task complete` in the app."),
                                         notificationKinds::AccountConfirmed);
        masterController->selectTab(TabIdentifier::StatsTabID);
    }
}

void StatusBarController::toggleStatusPopover()
{
    // The click goes by what the user sees, whatever hid or showed the window before (the focus gone
    // elsewhere or to no window, Escape, the desktop closing or minimising it, a switch of workspace, a
    // second start).
    if (isMasterWindowShown() && !m_onboardWindowController)
        hideStatusPopover();
    else
        showPopoverWindow();
}

void StatusBarController::showStatusPopover()
{
    if (!m_onboardWindowController && isMasterWindowShown()) {
        bringMasterWindowForward();
        return;
    }
    showPopoverWindow();
}

void StatusBarController::bringMasterWindowForward()
{
    MasterWindow* window = masterWindowController->window();
    window->showNormal();
    window->raise();
    window->activateWindow();
}

void StatusBarController::hideStatusPopover()
{
    // Also when the desktop shows it elsewhere: the user went to another workspace or minimised it.
    if (m_onboardWindowController || !WindowFader::isShown(masterWindowController->window()))
        return;
    WindowFader::fadeOutWindow(masterWindowController->window());
}

void StatusBarController::applicationDeactivated()
{
    if (!m_onboardWindowController && !m_masterWindowHadFocus && masterWindowController->window()->isVisible())
        return;
    hideStatusPopover();
}

void StatusBarController::showPopoverWindow()
{
    if (m_onboardWindowController) {
        presentOnboardFlow();
        return;
    }
    MasterWindow* window = masterWindowController->window();
    if (hasTray())
        window->placeAt(m_statusBarItem->geometry());
    m_masterWindowHadFocus = window->isVisible() && window->isActiveWindow();
    m_desktops.bringToCurrentWorkspace(nativeWindow(*window));
    WindowFader::fadeInWindow(window);
    tabDidAppear();
}

void StatusBarController::followTheDesktopsMapping()
{
    // A window manager may map again a window that the program hid while the window manager had it off the
    // screen: jwm, which unmaps a frameless window itself on another workspace, ignores the withdrawal of a
    // window it has unmapped and maps it on the way back. On the screen, it is shown: opaque again after its
    // fade-out, painted and refreshing, as the keys the window manager gives it go where the user sees them.
    MasterWindow* window = masterWindowController->window();
    QWindow* handle = window->windowHandle();
    if (!window->isHidden() || !handle || !handle->isExposed() || !m_desktops.isMapped(*handle))
        return;
    LOG_INFO("StatusBarController: the desktop showed the hidden master window again, it is shown....");
    window->setWindowOpacity(1.0);
    window->show();
    tabDidAppear();
}

void StatusBarController::tabDidAppear()
{
    const QString tab = rawValue(masterController->currentTabID());
    if (auto found = masterController->viewControllers.find(tab); found != masterController->viewControllers.end())
        found->second->screenDidAppear();
}

void StatusBarController::startRefreshTimer()
{
    QPointer<StatsScreen> stats(productivityStatsViewController);
    QPointer<MasterWindow> window(masterWindowController->window());
    m_statsRefreshTimer = m_clock.schedule(1.0, true, [stats, window] {
        // A window fading away is no longer shown; it ends the refresh once it is hidden.
        if (stats && window && WindowFader::isShown(window))
            stats->statsRefreshQueue().async([stats] {
                if (stats)
                    stats->refreshTimeSpentOnWorkflow();
            });
    });
}

void StatusBarController::stopRefreshTimer()
{
    if (m_statsRefreshTimer)
        m_statsRefreshTimer->invalidate();
    m_statsRefreshTimer.reset();
}

void StatusBarController::presentOnboardFlow()
{
    if (!m_onboardWindowController) {
        m_onboardWindowController = m_makeOnboarding();
        m_onboardWindowController->completionHandler = [this](bool done) { onboardingCompleted(done); };
        m_defaults.setValue(onboardKey, true);
        m_defaults.setDate(QStringLiteral("ONBOARD_COMPLETED_SINCE"), m_clock.nowDateTime());
    }
    OnboardFlowViewController* window = m_onboardWindowController;
    if (QScreen* screen = QApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
    window->show();
    window->raise();
    window->activateWindow();
}

void StatusBarController::onboardingCompleted(bool done)
{
    LOG_DEBUG("onboard completion handler is called...");
    if (m_onboardWindowController)
        m_onboardWindowController->deleteLater();
    m_onboardWindowController = nullptr;
    // Closed without finishing: with a tray nothing opens now and the next click on the icon opens the
    // window; without one the window opens, as it is the only way back into the program.
    if (done || !hasTray())
        showPopoverWindow();
}

}  // namespace velmora
