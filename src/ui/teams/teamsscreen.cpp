#include "ui/teams/teamsscreen.h"

#include "ui/shell/masterviewcontroller.h"
#include "ui/shell/masterwindowcontroller.h"
#include "ui/shell/screenfactories.h"

namespace velmora {

void registerTeamsScreen(const TeamsServices& services)
{
    ScreenFactories::shared().setFactory(TabIdentifier::TeamsTabID,
                                         [services] { return new TeamsViewController(services); });
}

TeamsViewController* teamsScreen()
{
    if (!MasterWindowController::exists())
        return nullptr;
    MasterViewController* master = MasterWindowController::shared().contentViewController();
    return master ? qobject_cast<TeamsViewController*>(master->teamsViewController) : nullptr;
}

}  // namespace velmora
