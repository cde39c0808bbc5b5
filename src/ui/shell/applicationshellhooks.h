#pragma once
// The tracker's and the calculator's way into the shell: the status icon, the master window's tabs and
// the notifications. Until the shell's parts are attached, every call does nothing.
#include "tracking/shellhooks.h"

namespace velmora {

class NotificationService;
class StatusBarController;
class StatusBarUpdater;

class ApplicationShellHooks final : public ShellHooks {
public:
    void attach(StatusBarController* statusBar, StatusBarUpdater* updater, NotificationService* notifications);

    void updateStatusBarIcon() override;
    void updateStatusItemIcon(StatsLevel level) override;
    void userActivityDetected() override;
    void userSwitchedToSameApp() override;
    void activeAppChanged() override;

    bool visibleScreenAllowsArrowKeyTabSwitch() const override;
    bool isProfileBeingEdited() const override;
    bool isMasterWindowShown() const override;
    void hideStatusPopover() override;
    void switchToAdjacentTab(bool toLeft) override;

    void showNotification(const QString& text, const QString& title, const QString& type) override;

private:
    StatusBarController* m_statusBar = nullptr;
    StatusBarUpdater* m_updater = nullptr;
    NotificationService* m_notifications = nullptr;
};

}  // namespace velmora
