#pragma once
// The members of one team, opened over the teams screen: the pending requests of the kind it was opened
// for (shown only while there are some) above the members, who are read page by page, listed by name and
// searched by name. Owners and admins offer the admin role or the ownership and remove members from the
// rows, each after a question in the confirmation popup; requests are answered from their rows.
#include "server/teamoperations.h"
#include "teams/memberroleactions.h"
#include "teams/pendingrequests.h"
#include "teams/teammemberpages.h"
#include "ui/teams/teammemberrows.h"

#include <QSet>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QListView;
class QPushButton;

namespace velmora {

class ConfirmationPopup;
class TeamMembersBackend;
struct TeamReply;

namespace widgets {
class LoadFailedNote;
}

struct TeamMembersServices {
    TeamMembersBackend& backend;
    // The signed-in user's id.
    std::function<QString()> userId;
    // The master window's popup; none leaves every asking action undone.
    std::function<ConfirmationPopup*()> popup;
    // The master window's loader; may be empty.
    std::function<void(bool shown)> showLoader;
    // The modal alert of an accepted offer: its title and text.
    std::function<void(const QString& title, const QString& text)> infoAlert;
    MemberPictureLoader pictures;
};

class TeamMembersScreen : public QWidget {
    Q_OBJECT
public:
    explicit TeamMembersScreen(TeamMembersServices services, QWidget* parent = nullptr);
    ~TeamMembersScreen() override;

    // Shows the team's members and its pending requests of the given kind. Opened for another team than
    // last time the screen starts empty.
    void open(const UserTeam& team, PendingRequestKind kind);

    // The row actions, as the painted buttons call them (rows of the list on display).
    void adminBadgeClicked(int row);
    void ownerBadgeClicked(int row);
    void removeClicked(int row);
    void answerRequest(int row, bool approve);

    const std::vector<TeamMember>& shownMembers() const { return m_filtered; }
    const std::vector<PendingRequest>& pendingRequests() const { return m_requests; }
    std::optional<QString> teamId() const { return m_teamId; }

Q_SIGNALS:
    // The close button: the opener takes the screen away.
    void dismissRequested();

public:
    QLabel* teamName = nullptr;
    QPushButton* closeButton = nullptr;
    QWidget* requestContentView = nullptr;
    QListView* requestMembersTableView = nullptr;
    QWidget* membersContentView = nullptr;
    QLineEdit* searchField = nullptr;
    QLabel* memberCountLabel = nullptr;
    QListView* membersTableView = nullptr;
    // In place of the rows that could not be loaded; asked for again when the user comes back to the tab.
    widgets::LoadFailedNote* requestsLoadFailedText = nullptr;
    widgets::LoadFailedNote* membersLoadFailedText = nullptr;

private:
    void buildInterface();
    void loadMembers();
    void fetchPage(int generation, const TeamMembersByIdQuery& query);
    void membersFailed(const QString& error);
    void showMembers(std::vector<TeamMember> members);
    void loadPendingRequests();
    void requestsFailed(const QString& error);
    void showRequests(std::vector<PendingRequest> requests);
    void filterMembers(const QString& text);
    // The members that match the search text in the field, whatever changed the list.
    void showFilteredMembers();
    void refreshRows();

    void askThenOffer(MemberAction action, int row);
    void offerRole(MemberAction action, const TeamMember& member);
    void removeMember(const TeamMember& member);
    void ask(const MemberActionCheck& check, std::function<void()> confirmed);
    bool refuse(const MemberActionCheck& check);
    // Flags or drops the membership; the list shown keeps its filter and the count follows.
    void updateMember(const QString& membershipId, const std::function<bool(TeamMember&)>& update);

    void callStarted();
    void callEnded();
    void showMessage(const QString& message, MessageType type);
    void showReply(const TeamReply& reply);

    TeamMembersServices m_services;
    TeamMemberPages m_pages;
    std::optional<QString> m_teamId;
    std::optional<UserTeam> m_team;
    ViewerRole m_viewer = ViewerRole::member;
    PendingRequestKind m_kind = PendingRequestKind::join;
    std::vector<TeamMember> m_members;
    std::vector<TeamMember> m_filtered;
    std::vector<PendingRequest> m_requests;
    int m_requestsGeneration = 0;
    int m_callsRunning = 0;
    // Memberships and requests whose action is on its way: further clicks on them are ignored.
    QSet<QString> m_busyMembers;
    QSet<QString> m_busyRequests;
    TeamMembersModel* m_membersModel = nullptr;
    PendingRequestsModel* m_requestsModel = nullptr;
    RowPictures* m_pictures = nullptr;
};

}  // namespace velmora
