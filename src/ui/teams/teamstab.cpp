/*
 * Registers the factory that builds the Teams screen and finds the built screen again through the
 * master window, giving null as long as the window, its controller or a screen of this type is
 * absent.
 */
#include "ui/teams/teamstab.h"

#include "ui/shell/masterviewcontroller.h"
#include "ui/shell/masterwindowcontroller.h"
#include "ui/shell/screenfactories.h"

namespace velmora {

void registerTeamsScreen(const TeamsServices& services)
{
    // The lambda keeps its own copy of the services struct, so the argument need not outlive this
    // call.
    ScreenFactories::shared().setFactory(TabIdentifier::TeamsTabID, [services] { return new TeamsScreen(services); });
}

TeamsScreen* teamsScreen()
{
    if (!MasterWindowController::exists())
        return nullptr;
    MasterViewController* master = MasterWindowController::shared().contentViewController();
    return master ? qobject_cast<TeamsScreen*>(master->teamsViewController) : nullptr;
}

}  // namespace velmora
