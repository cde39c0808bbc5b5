#pragma once
// The screens that change teams (find or create, settings, invite, members and requests, leaving), as the
// teams screen reaches them. Their buttons are shown by role but stay disabled while an action is not
// available.
#include "server/teamoperations.h"

#include <optional>

class QWidget;

namespace velmora {

enum class TeamAction { findOrCreate, settings, invite, pendingRequests, adminOffers, ownerOffers };

class TeamManagement {
public:
    virtual ~TeamManagement() = default;
    virtual bool isAvailable(TeamAction action) const = 0;
    // `team`: the selected team; nothing for findOrCreate. `host`: the teams screen.
    virtual void perform(TeamAction action, const std::optional<GetTeamsQuery::Data::Team>& team, QWidget* host) = 0;
};

// No team can be changed from here yet: every action is unavailable.
class NoTeamManagement final : public TeamManagement {
public:
    bool isAvailable(TeamAction) const override { return false; }
    void perform(TeamAction, const std::optional<GetTeamsQuery::Data::Team>&, QWidget*) override {}
};

}  // namespace velmora
