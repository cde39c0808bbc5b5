#pragma once
// The screens that change teams (find or create, settings, invite, members and requests, leaving), as the
// teams screen reaches them. Their buttons are shown by role but stay disabled while an action is not
// available.
#include "server/teamoperations.h"

#include <memory>
#include <optional>

class QWidget;

namespace velmora {

enum class TeamAction { findOrCreate, settings, invite, pendingRequests, adminOffers, ownerOffers, leave };

// What the team screens ask of the teams screen they open over.
class TeamsScreenPort {
public:
    virtual ~TeamsScreenPort() = default;
    // The area the child screens and the confirmation popup lie over.
    virtual QWidget* childArea() = 0;
    // Loads the team list again (from the cache unless it was cleared).
    virtual void reloadTeams() = 0;
    // The teams changed: no team button is remembered; `selectTeamId` becomes the team to select, if given.
    virtual void forgetSelection(const std::optional<QString>& selectTeamId) = 0;
    virtual void setCompactWindowSize() = 0;
    // The control that takes the keys first when no child screen lies over the teams screen: the selected
    // team's button, or the add button.
    virtual QWidget* firstControl() = 0;
    // The loader over the area while a request of the team screens runs.
    virtual void showLoader(bool shown) = 0;
    // Expires as the teams screen starts to go: the child screens over it, which go after it, call it no more.
    virtual std::weak_ptr<const bool> lifetime() const = 0;
};

class TeamManagement {
public:
    virtual ~TeamManagement() = default;
    virtual bool isAvailable(TeamAction action) const = 0;
    // `team`: the selected team (for leave: the team whose leave button was clicked); nothing for findOrCreate.
    virtual void perform(TeamAction action, const std::optional<UserTeam>& team,
                         TeamsScreenPort& screen) = 0;
    // Whether a child screen lies over the teams screen.
    virtual bool hasOpenChild() const { return false; }
    // Closes every child screen and reloads the team list; nothing when none is open.
    virtual void closeChild() {}
    // Closes every child screen and its question, and loads nothing (the user signed out).
    virtual void closeChildrenWithoutReload() {}
    // Escape: cancels the question shown over the teams screen and answers true; false when none shows.
    virtual bool closeQuestion() { return false; }
};

// No team can be changed from here: every action is unavailable.
class NoTeamManagement final : public TeamManagement {
public:
    bool isAvailable(TeamAction) const override { return false; }
    void perform(TeamAction, const std::optional<UserTeam>&, TeamsScreenPort&) override {}
};

}  // namespace velmora
