#pragma once
// The teams tab: the row of team buttons, and for the selected team its live statistics, its top members
// and its members ranked by the week's results, with the actions that change teams. A user without
// profile sees the sign-in prompt. The screen loads the team list and wires its parts to the selection.
#include "foundation/clock.h"
#include "foundation/enums.h"
#include "foundation/notificationcenter.h"
#include "server/teamoperations.h"
#include "teams/memberthumbnails.h"
#include "ui/shell/baseviewcontroller.h"
#include "ui/teams/teammanagement.h"
#include "widgets/loadfailednote.h"

#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;

namespace velmora {

class AreaLoader;
class BestTimesViewWrapper;
class MasterViewController;
class TeamRanking;
class TeamSelector;
class TeamStatsPanel;
class TeamsBackend;
class TopMembersView;
class UserDefaults;
namespace widgets {
class ScrollingText;
}

struct TeamsServices {
    TeamsBackend& backend;
    UserDefaults& defaults;
    Clock& clock;
    NotificationCenter& notifications;
    std::function<UserState()> userState;
    std::function<MasterViewController*()> master;
    // Not owned; the actions that change teams.
    TeamManagement& management;
    // Multiplies the statistics tick and the waits for answers (the network timer scale).
    double timerScale = 1.0;
};

class TeamsScreen : public BaseViewController, public TeamsScreenPort {
    Q_OBJECT
public:
    static constexpr int compactHeight = 400;

    explicit TeamsScreen(TeamsServices services, QWidget* parent = nullptr);
    ~TeamsScreen() override;

    void screenDidAppear() override;
    // The arrow keys switch tabs unless a child screen lies over this one.
    bool allowsArrowKeyTabSwitch() const override { return !m_services.management.hasOpenChild(); }
    // Escape closes a question of the team screens, and only the question.
    bool takeEscape() override { return m_services.management.closeQuestion(); }

    // For the team screens opened over this one.
    QWidget* childArea() override { return contentView; }
    void reloadTeams() override { fetchTeams(); }
    void forgetSelection(const std::optional<QString>& selectTeamId) override;
    void setCompactWindowSize() override;
    QWidget* firstControl() override;
    void showLoader(bool shown) override;
    std::weak_ptr<const bool> lifetime() const override { return m_alive; }

    // One team's statistics from the live channel, on the main thread.
    void didReceiveTeamStats(const QVariantMap& stats);

    // The loader over the teams area, shown while the team list or a request of the team screens is on its way.
    AreaLoader& loader() const { return *m_loader; }
    bool isLoadingTeamList() const { return m_fetchingTeams; }
    // The height the tab last asked the window for.
    int requestedHeight() const { return m_requestedHeight; }
    TeamSelector& selector() const { return *m_selector; }
    TeamStatsPanel& stats() const { return *m_stats; }
    TopMembersView& topMembers() const { return *m_topMembers; }
    TeamRanking& ranking() const { return *m_ranking; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildInterface();
    QWidget* buildSignInPrompt();
    QWidget* buildTeamDetails();

    void fetchTeams();
    void updateLoader();
    void showTeamList(const std::optional<GetTeamsQuery::Data>& answer);
    void teamSelected(const UserTeam& team);
    void showControlsFor(const UserTeam& team);
    void showPendingRequests(const QString& title);

    void restoreWindowSize();
    void requestHeight(int height);
    void resetTeamButtons();

    void perform(TeamAction action, const std::optional<UserTeam>& team);
    void observe(const QString& name, std::function<void()> reaction);
    QString userId() const;

    TeamsServices m_services;
    MemberThumbnails m_thumbnails;
    QSize m_originalSize;
    int m_requestedHeight = 0;
    std::optional<UserTeam> m_currentTeam;
    std::vector<ScopedObserver> m_observers;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    TeamSelector* m_selector = nullptr;
    TeamStatsPanel* m_stats = nullptr;
    TopMembersView* m_topMembers = nullptr;
    TeamRanking* m_ranking = nullptr;
    AreaLoader* m_loader = nullptr;
    bool m_fetchingTeams = false;
    bool m_requestRunning = false;

public:
    // The views, named as tests and accessibility find them.
    QWidget* customLoginView = nullptr;
    QLabel* signInText = nullptr;
    QPushButton* createAccountButton = nullptr;
    QWidget* contentView = nullptr;
    QWidget* noTeamOnboardView = nullptr;
    widgets::LoadFailedNote* loadFailedText = nullptr;
    QWidget* teamDetailsView = nullptr;
    // The team's description, as long as anyone wrote it: a few lines high, scrolled inside.
    widgets::ScrollingText* biographyText = nullptr;
    QPushButton* privateButton = nullptr;
    QPushButton* settingsButton = nullptr;
    QPushButton* inviteMemberButton = nullptr;
    QPushButton* newMemberRequestButton = nullptr;
    BestTimesViewWrapper* bestTimesGraphContainerView = nullptr;
};

}  // namespace velmora
