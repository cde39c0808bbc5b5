#pragma once
// Hands the Teams tab to the master window.
#include "ui/teams/teamsscreen.h"

namespace velmora {

// Gives the master window's Teams tab this folder's screen; called once before the master window is first
// built. The services must outlive the screen.
void registerTeamsScreen(const TeamsServices& services);

// The Teams tab's screen once the master window has made it; null before.
TeamsScreen* teamsScreen();

}  // namespace velmora
