#pragma once
// The live statistics of the selected team: its points, average productivity, active time and active
// members, the speedometer of the members active now, its week goal (private team) or its rank with stars
// (public team), and yesterday's top performer. The figures are asked over the live channel on every
// selection and then on every tick; a team selected again shows its last figures at once. While the
// selection's answer is awaited a spinner turns, for one tick at most; then the panel says the figures are
// missing or may be out of date.
#include "foundation/clock.h"
#include "foundation/enums.h"
#include "server/teamoperations.h"
#include "teams/teamstatscycle.h"
#include "teams/teamstatsreading.h"

#include <QVariantList>
#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QStackedWidget;

namespace velmora {

class TeamsBackend;

namespace widgets {
class ElidingLabel;
class ImageView;
class SpeedoMeterView;
class Spinner;
}  // namespace widgets

class TeamStatsPanel : public QWidget {
    Q_OBJECT
public:
    struct Services {
        TeamsBackend& backend;
        Clock& clock;
        std::function<UserState()> userState;
        // Multiplies the tick (the network timer scale).
        double timerScale = 1.0;
    };

    explicit TeamStatsPanel(Services services, QWidget* parent = nullptr);
    ~TeamStatsPanel() override;

    // The team's layout and its last figures, if any; a team with an id is asked at once and on every tick.
    void select(const UserTeam& team);
    // One team's statistics from the live channel, on the main thread.
    void receive(const QVariantMap& stats);
    // The empty panel: no figures, no wait.
    void reset();
    void stop() { m_cycle.stop(); }
    void resetAttempts() { m_cycle.resetAttempts(); }
    void channelAuthorized() { m_cycle.askAgainIfAwaited(); }
    const TeamStatsCycle& cycle() const { return m_cycle; }

Q_SIGNALS:
    // The answer's pending join requests as the button's title; empty: none.
    void pendingRequestsRead(const QString& title);
    // The rows of a private team's ranking, from its answer.
    void privateMembersRead(const QVariantList& members);
    // A tick passed while an answer is awaited.
    void tickWithoutAnswer();
    // The selected team's statistics arrived: the server answers again.
    void statsAnswered();
    // The selection's wait ended without an answer.
    void statsMissing();

public:
    // The views, named as tests and accessibility find them.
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
    widgets::ElidingLabel* yesterdayTopPerformerProductivity = nullptr;

private:
    void buildInterface();
    // The selected team's last answer, or its figures unknown when none was read.
    void showTeamStats();
    // The one drawing of the panel's figures.
    void showReading(const TeamStatsReading& reading);
    void updateTeamGoalsAndPoints(const TeamStatsReading& reading);
    void showTeamStars(int stars);
    void updateTopPerformerView(const TeamStatsReading& reading);
    void startStatsWait();
    void endStatsWait();
    void statsTimedOut();

    Services m_services;
    TeamStatsCycle m_cycle;
    std::optional<UserTeam> m_team;
    int m_starCount = -1;
    TimerPtr m_statsDeadline;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace velmora
