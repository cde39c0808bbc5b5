#include "accountwiring.h"

#include "foundation/log.h"
#include "ui/shell/masterviewcontroller.h"
#include "ui/shell/masterwindowcontroller.h"
#include "ui/shell/notificationservice.h"
#include "ui/teams/teamstab.h"

namespace velmora {

namespace {
void showMasterLoader(bool shown)
{
    if (!MasterWindowController::exists())
        return;
    if (MasterViewController* content = MasterWindowController::shared().contentViewController())
        content->showLoader(shown);
}
}  // namespace

void ShellAccountView::showLoader() { showMasterLoader(true); }

void ShellAccountView::hideLoader() { showMasterLoader(false); }

void ShellAccountView::showNotification(const QString& text, const QString& title, const QString& type)
{
    if (NotificationService* service = m_notifications())
        service->showNotification(text, title, type);
}

void ShellAccountView::didReceiveTeamStats(const QVariantMap& stats)
{
    if (TeamsScreen* screen = teamsScreen())
        screen->didReceiveTeamStats(stats);
    else
        LOG_DEBUG("AccountService: team statistics arrived, but there is no teams screen to show them....");
}

}  // namespace velmora
