#pragma once
// The screens that change teams, opened over the teams screen: find and join, team settings, invite, and
// (through a factory its own screen fills) the members and requests screen. It also leaves and deletes
// teams. Child screens lie in a stack over the teams screen's area; the last one closing reloads the team
// list. Only the top screen takes keys: what it covers is disabled, so the Tab chain runs through the top
// screen and the tab bar alone. A screen that closes while the keys are in the area gives them back to the
// control that opened it, or to the first control of the screen now on top. Every step that cannot be
// undone asks first in the one confirmation popup, and an action whose request is on its way ignores
// further clicks.
#include "foundation/enums.h"
#include "server/teamoperations.h"
#include "teams/pendingrequests.h"
#include "ui/shell/confirmationpopup.h"
#include "ui/teams/keysreturn.h"
#include "ui/teams/teammanagement.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>
#include <vector>

namespace velmora {

class TeamRequests;
class TeamsBackend;
class UserDefaults;

class TeamScreens;
using Team = UserTeam;

// Makes the members screen for `team`, opened on the pending requests of `kind` (join requests from the
// settings screen and the requests button, the user's own offers from the markers of their row). The
// screen it returns is laid over the others by the caller and, when it is done, hands itself to
// `TeamScreens::close`.
using MembersScreenFactory = std::function<QWidget*(TeamScreens& screens, const Team& team, PendingRequestKind kind)>;

struct TeamScreensServices {
    TeamRequests& requests;
    TeamsBackend& backend;
    UserDefaults& defaults;
    std::function<UserState()> userState;
    // The program's confirmation popup (the master window's); none: nothing that asks first can be done.
    std::function<ConfirmationPopup*()> popup;
    // Empty until the members screen exists: its entry points stay unavailable.
    MembersScreenFactory membersScreen = {};
};

class TeamScreens final : public QObject, public TeamManagement {
    Q_OBJECT
public:
    explicit TeamScreens(TeamScreensServices services, QObject* parent = nullptr);
    ~TeamScreens() override;

    void setMembersScreenFactory(MembersScreenFactory factory) { m_services.membersScreen = std::move(factory); }

    bool isAvailable(TeamAction action) const override;
    void perform(TeamAction action, const std::optional<Team>& team, TeamsScreenPort& screen) override;
    bool hasOpenChild() const override;
    void closeChild() override;
    void closeChildrenWithoutReload() override;
    bool closeQuestion() override;

    // ---- For the child screens ----
    // Lays `screen` over the teams screen, above the open ones; it is deleted when it closes.
    void open(QWidget* screen);
    // Closes `screen` and those above it; the screen below shows again. The team list is not reloaded.
    void back(QWidget* screen);
    // Closes every child screen and reloads the team list.
    void finish();
    // A screen is done: the first one over the teams screen closes them all (finish), any other one goes
    // back to the screen below it.
    void close(QWidget* screen);
    // A team was joined, created, changed or left: the next team list comes from the server, no team button
    // is remembered and `selectTeamId`, when given, is selected next.
    void teamsChanged(const std::optional<QString>& selectTeamId = std::nullopt);
    // Asks first, over the child screens; does nothing without a popup.
    void confirm(Confirmation confirmation);
    // Opens the screens over the current top screen.
    void openSettingsToCreate();
    void openInvite(const QString& teamId, bool fromCreation);
    void openMembers(const Team& team, PendingRequestKind kind);
    bool hasMembersScreen() const { return bool(m_services.membersScreen); }
    // Deletes a team after the settings screen's confirmation: the owner-or-admin test, then the request.
    // `justCreated`: the team made by this settings screen, which needs no test.
    void deleteTeam(const QString& teamId, const std::optional<Team>& team);

    // The loader over the teams screen's area (see AreaLoader).
    void showLoader(bool shown) const;
    static void showMessage(const QString& message, MessageType type);
    QString userId() const;
    UserState userState() const { return m_services.userState(); }
    TeamRequests& requests() const { return m_services.requests; }
    TeamsBackend& backend() const { return m_services.backend; }
    ConfirmationPopup* popup() const { return m_services.popup ? m_services.popup() : nullptr; }
    // The open child screens, bottom first.
    std::vector<QWidget*> openScreens() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct OpenScreen {
        QPointer<QWidget> screen;
        // The control that had the keys when the screen opened.
        KeysReturn::Opener opener;
    };

    void askToLeave(const Team& team);
    void leave(const QString& teamId);
    void cover(QWidget* screen) const;
    // Disables what the top screen covers in the area, and enables again what is no longer covered.
    void disableCovered();
    // `keysBack`: the keys go back to what opened the screens, if they are in the area.
    void closeAll(bool keysBack);
    // Hides a closed screen and deletes it once its own events are through.
    void retire(QWidget* screen);
    void dropClosedScreens();
    // Whether the keys are in the area, in the question over it, or on nothing.
    bool keysAreHere() const;
    // The team went, and with it what opened its screens: the keys go to the team selected next.
    void forgetOpeners();
    // The teams screen, while it is whole.
    TeamsScreenPort* liveScreen() const;
    // What takes the keys when their opener no longer shows: the top screen, else the teams screen's first.
    QWidget* firstControl() const;

    TeamScreensServices m_services;
    TeamsScreenPort* m_screen = nullptr;
    std::weak_ptr<const bool> m_screenAlive;
    QPointer<QWidget> m_area;
    std::vector<OpenScreen> m_stack;
    // Closed screens not deleted yet: they call back here when they go, so they go with this at the latest.
    std::vector<QPointer<QWidget>> m_retired;
    std::vector<QPointer<QWidget>> m_disabled;
    KeysReturn m_keys{[this] { return firstControl(); }};
    bool m_leaving = false;
    bool m_deleting = false;
};

}  // namespace velmora
