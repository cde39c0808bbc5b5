#pragma once
// The teams tab: the row of team buttons, and for the selected team its live statistics (asked over the
// live channel every tick), its week goal or its rank with stars, its top members and its members ranked
// by the week's results, paged in as the list scrolls. A user without profile sees the sign-in prompt.
#include "foundation/clock.h"
#include "foundation/enums.h"
#include "foundation/notificationcenter.h"
#include "server/teamoperations.h"
#include "teams/memberthumbnails.h"
#include "teams/rankedmemberpages.h"
#include "teams/teamstatscycle.h"
#include "teams/teamstatsreading.h"
#include "teams/topmembers.h"
#include "ui/shell/baseviewcontroller.h"
#include "ui/teams/teammanagement.h"

#include <QPointer>
#include <QVariantMap>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QListView;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QHBoxLayout;

namespace velmora {

class BestTimesViewWrapper;
class MasterViewController;
class RankedMembersModel;
class TeamsBackend;
class UserDefaults;

namespace widgets {
class FlatButton;
class HoverableFlatButtonView;
class ImageView;
class SpeedoMeterView;
class Spinner;
}  // namespace widgets

struct TeamsServices {
    TeamsBackend& backend;
    UserDefaults& defaults;
    Clock& clock;
    NotificationCenter& notifications;
    std::function<UserState()> userState;
    std::function<MasterViewController*()> master;
    // Not owned; the actions that change teams.
    TeamManagement& management;
    // Multiplies the statistics tick (the network timer scale).
    double timerScale = 1.0;
};

class TeamsViewController : public BaseViewController, public TeamsScreenPort {
    Q_OBJECT
public:
    static constexpr int compactHeight = 400;

    explicit TeamsViewController(TeamsServices services, QWidget* parent = nullptr);
    ~TeamsViewController() override;

    void screenDidAppear() override;
    // The arrow keys switch tabs unless a child screen lies over this one.
    bool allowsArrowKeyTabSwitch() const override { return !m_services.management.hasOpenChild(); }

    // For the team screens opened over this one.
    QWidget* childArea() override { return contentView; }
    void reloadTeams() override { fetchTeams(); }
    void forgetSelection(const std::optional<QString>& selectTeamId) override;
    void setCompactWindowSize() override;

    // One team's statistics from the live channel, on the main thread.
    void didReceiveTeamStats(const QVariantMap& stats);

    // The height the tab last asked the window for.
    int requestedHeight() const { return m_requestedHeight; }
    std::optional<QString> selectedTeamId() const { return m_selectedTeamId; }
    const std::vector<widgets::HoverableFlatButtonView*>& teamButtons() const { return m_buttons; }
    // Clicks the team button at `index` (0: the add button).
    void clickTeamButton(int index);
    QListView* rankedMembersView() const { return m_rankedList; }
    RankedMembersModel& rankedMembers() const { return *m_rankedModel; }
    const TeamStatsCycle& statsCycle() const { return m_cycle; }

private:
    void buildInterface();
    QWidget* buildSignInPrompt();
    QWidget* buildTeamDetails();
    QWidget* buildStatsPanel();
    QWidget* buildRankingArea();

    void fetchTeams();
    void populateTeamButtons(const std::optional<GetTeamsQuery::Data>& answer);
    void removeTeamButtons();
    void selectTeam(int index);
    void layOutForPrivacy(bool isPrivate);
    void showControlsFor(const UserTeam& team);

    void restoreWindowSize();
    void requestHeight(int height);
    void resetTeamButtons();
    void resetTeamStatsView();

    void showTeamStats();
    // The selected team's statistics are awaited: the spinner turns until an answer, or for one tick.
    void startStatsWait();
    void endStatsWait();
    void statsTimedOut();
    void updateTeamGoalsAndPoints(const TeamStatsReading& reading);
    void showTeamStars(int stars);
    void updateTopPerformerView(const TeamStatsReading& reading);

    void hideTopMembers();
    void fetchTopMembers(const UserTeam& team);
    void showTopMembers(const TopMembersStrip& strip);
    void showPicture(widgets::ImageView* view, const QString& address, const QImage& placeholder);

    void loadNextRankedPage();
    void rankedPageAnswered(const RankedMemberPages::Request& request, const QVariant& answer,
                            const std::optional<QString>& error);
    void rankingTimedOut(const RankedMemberPages::Request& request);
    void rankedListScrolled(int y);
    // The spinner while a page is on its way; without rows and without a page awaited, why the list is empty.
    void showRankingStatus();
    bool eventFilter(QObject* watched, QEvent* event) override;

    void perform(TeamAction action, const std::optional<UserTeam>& team);
    void showError(const QString& message);
    // The server answered: a banner saying it could not be reached is no longer true.
    void withdrawServerFailure();
    void observe(const QString& name, std::function<void()> reaction);
    QString userId() const;

    TeamsServices m_services;
    TeamStatsCycle m_cycle;
    RankedMemberPages m_pages;
    MemberThumbnails m_thumbnails;
    QSize m_originalSize;
    int m_requestedHeight = 0;

    std::vector<UserTeam> m_buttonTeams;  // entry 0: the add entry
    std::vector<widgets::HoverableFlatButtonView*> m_buttons;
    QPointer<widgets::FlatButton> m_lastSelectedButton;
    std::optional<int> m_lastSelectedIndex;
    std::optional<QString> m_selectedTeamId;
    std::optional<UserTeam> m_currentTeam;
    int m_lastScrollY = 0;
    int m_queuedPageLoads = 0;
    int m_starCount = -1;
    bool m_rankingFailed = false;
    TimerPtr m_statsDeadline;
    TimerPtr m_rankingDeadline;
    std::vector<ScopedObserver> m_observers;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

public:
    // The views, named as tests and accessibility find them.
    QWidget* customLoginView = nullptr;
    QLabel* signInText = nullptr;
    QPushButton* createAccountButton = nullptr;
    QWidget* contentView = nullptr;
    QScrollArea* teamsButtonScrollView = nullptr;
    QWidget* teamsButtonRow = nullptr;
    QHBoxLayout* teamsButtonLayout = nullptr;
    QWidget* noTeamOnboardView = nullptr;
    QWidget* teamDetailsView = nullptr;
    QLabel* biographyText = nullptr;
    QPushButton* privateButton = nullptr;
    QPushButton* settingsButton = nullptr;
    QPushButton* inviteMemberButton = nullptr;
    QPushButton* newMemberRequestButton = nullptr;
    QLabel* totalPoints = nullptr;
    QLabel* totalAvgPro = nullptr;
    QLabel* totalActiveTime = nullptr;
    QLabel* memberActiveStatus = nullptr;
    widgets::Spinner* statsSpinner = nullptr;
    // Under the figures once their wait has ended without an answer.
    QLabel* statsNote = nullptr;
    widgets::SpeedoMeterView* speedoMeterView = nullptr;
    QStackedWidget* teamStatsTabView = nullptr;
    QLabel* teamGoalTital = nullptr;
    QLabel* teamGoalPoints = nullptr;
    widgets::ImageView* teamGoalInfo = nullptr;
    QLabel* teamRankTextField = nullptr;
    QLabel* teamPositionTextField = nullptr;
    QWidget* teamStarsStackView = nullptr;
    QStackedWidget* teamIndividualStatsTabView = nullptr;
    widgets::ImageView* yesterdayTopPerformerImage = nullptr;
    QLabel* yesterdayTopPerformerProductivity = nullptr;
    std::array<widgets::ImageView*, kTopMembersCount> memberPics{};
    QLabel* plusMemberLabel = nullptr;
    QLabel* rankingColummLabel = nullptr;
    QWidget* membersRankingWrapperView = nullptr;
    QListView* m_rankedList = nullptr;
    // Over the ranked list while it has no rows: why it is empty.
    QLabel* rankingEmptyText = nullptr;
    widgets::Spinner* rankingSpinner = nullptr;
    BestTimesViewWrapper* bestTimesGraphContainerView = nullptr;

private:
    RankedMembersModel* m_rankedModel = nullptr;
};

}  // namespace velmora
