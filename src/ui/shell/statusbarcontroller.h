#pragma once
// The tray icon: shows the score level and opens the master window at the icon; opens onboarding.
#include "foundation/clock.h"
#include "foundation/enums.h"
#include "ui/shell/onboardflowviewcontroller.h"
#include "ui/shell/statusbarupdater.h"

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>
#include <functional>
#include <memory>

namespace velmora {

namespace platform {
class SystemTrayHost;
class VirtualDesktops;
}  // namespace platform

class ApplicationActions;
class MasterViewController;
class MasterWindowController;
class NotificationService;
class StatsScreen;
class UserDefaults;

class StatusBarController : public QObject, public StatusIconDisplay {
    Q_OBJECT
public:
    struct Images {
        QString image;
        QString alternateImage;
    };
    static Images imagesFor(StatsLevel level);

    // Builds the tray icon, takes the shared master window, adds the two statistics tabs and selects the
    // first tab. `desktops` says where the desktop shows the master window; `trayHost` whether the desktop
    // has a tray; `makeOnboarding` builds an onboarding window on demand.
    StatusBarController(Clock& clock, UserDefaults& defaults, NotificationService& notifications,
                        platform::VirtualDesktops& desktops, platform::SystemTrayHost& trayHost,
                        std::function<OnboardFlowViewController*()> makeOnboarding, QObject* parent = nullptr);
    ~StatusBarController() override;

    // The actions of the tray icon's context menu ("Open Velmora", "About", "Quit"); without a tray, closing
    // the master window quits through them.
    void setApplicationActions(ApplicationActions* actions);
    QMenu* contextMenu() const { return m_contextMenu.get(); }

    // Shows the tray icon, and from now on follows the desktop's tray: while there is one, the icon is in it
    // and the master window hangs from it; while there is none, the master window is a normal window whose
    // closing quits the program (it opens when the tray goes). False when there is no tray now.
    bool showTrayIcon();
    // Whether the master window is the tray icon's window now.
    bool hasTray() const;

    void hideStatusPopover();
    void showStatusPopover();
    // A click on the tray icon: hides the master window while it shows on the workspace in front, else
    // shows it there (or brings the onboarding forward while that is open).
    void toggleStatusPopover();
    void showPopoverWindow();
    void updateStatusItemIcon(StatsLevel level) override;
    void presentOnboardFlow();

    StatsLevel displayedStatsLevel() const override { return m_displayedStatsLevel; }
    void setDisplayedStatsLevel(StatsLevel level) override { m_displayedStatsLevel = level; }

    // With a tray, no window of the program has the focus any more: the popover hides, as the user went
    // elsewhere; not a window that has not had the focus yet since it showed.
    void applicationDeactivated();
    // Whether the master window is up for the user on the workspace in front, as the desktop shows it.
    bool isMasterWindowShown() const;
    bool isOnboardingOpen() const { return m_onboardWindowController != nullptr; }
    QString currentImageName() const { return m_imageName; }
    QSystemTrayIcon* statusBarItem() const { return m_statusBarItem.get(); }
    OnboardFlowViewController* onboardWindowController() const { return m_onboardWindowController; }

    MasterWindowController* masterWindowController = nullptr;
    MasterViewController* masterController = nullptr;
    StatsScreen* productivityStatsViewController = nullptr;

private:
    // The icon can be in a tray: the desktop has one, of a kind the toolkit's icon docks in.
    bool trayUsable() const;
    void followTray();
    void useTray(bool tray);
    // The desktop shows the window that the program holds hidden: the program shows it too.
    void followTheDesktopsMapping();
    void tabDidAppear();
    void startRefreshTimer();
    void stopRefreshTimer();
    void onboardingCompleted(bool done);
    void bringMasterWindowForward();

    Clock& m_clock;
    UserDefaults& m_defaults;
    NotificationService& m_notifications;
    platform::VirtualDesktops& m_desktops;
    platform::SystemTrayHost& m_trayHost;
    std::function<OnboardFlowViewController*()> m_makeOnboarding;
    std::unique_ptr<QSystemTrayIcon> m_statusBarItem;
    std::unique_ptr<QMenu> m_contextMenu;
    ApplicationActions* m_actions = nullptr;
    QPointer<OnboardFlowViewController> m_onboardWindowController;
    StatsLevel m_displayedStatsLevel = StatsLevel::Low;
    TimerPtr m_statsRefreshTimer;
    QString m_imageName;
    bool m_followsTray = false;
    // Whether the master window has had the keyboard focus since it was last shown: until then the program
    // may count as inactive for a moment (the focus on its way from the window that opened it), which is
    // no reason to hide it.
    bool m_masterWindowHadFocus = false;
};

}  // namespace velmora
