#pragma once
// The members screen as the team screens open it: one new screen per opening, laid over the open child
// screens, closed through them, asking in their popup and showing their loader.
#include "ui/teams/teammemberrows.h"
#include "ui/teams/teamscreens.h"

namespace velmora {

class TeamMembersBackend;

// `backend` must outlive every screen the factory makes.
MembersScreenFactory teamMembersScreenFactory(TeamMembersBackend& backend, MemberPictureLoader pictures);

}  // namespace velmora
