/*
 * Passes the tracker's calls on to whichever shell parts attach() has supplied. Activity, app
 * changes and the plain icon refresh go to the updater, a given level goes straight to the status
 * bar, and questions about tabs go through the status bar to its master controller. Each pointer
 * is tested on its own, so a partly attached shell works for the parts it has.
 */
#include "ui/shell/applicationshellhooks.h"

#include "ui/shell/baseviewcontroller.h"
#include "ui/shell/masterviewcontroller.h"
#include "ui/shell/notificationservice.h"
#include "ui/shell/statusbarcontroller.h"
#include "ui/shell/statusbarupdater.h"

namespace velmora {

void ApplicationShellHooks::attach(StatusBarController* statusBar, StatusBarUpdater* updater,
                                   NotificationService* notifications)
{
    // The pointers are borrowed and never deleted here, so each part must outlive its use or be
    // replaced by null through another attach().
    m_statusBar = statusBar;
    m_updater = updater;
    m_notifications = notifications;
}

void ApplicationShellHooks::updateStatusBarIcon()
{
    if (m_updater)
        m_updater->updateStatusBarIcon();
}

void ApplicationShellHooks::updateStatusItemIcon(StatsLevel level)
{
    if (m_statusBar)
        m_statusBar->updateStatusItemIcon(level);
}

void ApplicationShellHooks::userActivityDetected()
{
    if (m_updater)
        m_updater->userActivityDetected();
}

void ApplicationShellHooks::userSwitchedToSameApp()
{
    if (m_updater)
        m_updater->userSwitchedToSameApp();
}

void ApplicationShellHooks::activeAppChanged()
{
    if (m_updater)
        m_updater->activeAppChanged();
}

bool ApplicationShellHooks::visibleScreenAllowsArrowKeyTabSwitch() const
{
    // The status bar can be there before its master controller, so both are tested; with no screen
    // to ask, the arrows may not switch tabs.
    if (!m_statusBar || !m_statusBar->masterController)
        return false;
    return m_statusBar->masterController->arrowsSwitchTabs();
}

bool ApplicationShellHooks::isProfileBeingEdited() const
{
    if (!m_statusBar || !m_statusBar->masterController)
        return false;
    const MasterViewController* master = m_statusBar->masterController;
    // The profile counts as being edited when it is the visible screen and refuses the arrow keys.
    // The pointer test comes first, since two null pointers would compare equal.
    return master->profileScreen && master->visibleViewController == master->profileScreen
        && !master->profileScreen->allowsArrowKeyTabSwitch();
}

bool ApplicationShellHooks::isMasterWindowShown() const { return m_statusBar && m_statusBar->isMasterWindowShown(); }

void ApplicationShellHooks::hideStatusPopover()
{
    if (m_statusBar)
        m_statusBar->hideStatusPopover();
}

void ApplicationShellHooks::switchToAdjacentTab(bool toLeft)
{
    if (m_statusBar && m_statusBar->masterController)
        m_statusBar->masterController->switchToAdjacentTab(toLeft);
}

void ApplicationShellHooks::showNotification(const QString& text, const QString& title, const QString& type)
{
    if (m_notifications)
        m_notifications->showNotification(text, title, type);
}

}  // namespace velmora
