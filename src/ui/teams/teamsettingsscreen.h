#pragma once
// Creating a team or editing one: name, bio, privacy, whether members may invite, and the week goal.
// Create -> (a created team) Created, whose "Next" opens the invite screen; Edit for an existing team.
#include "teams/teamformrules.h"
#include "ui/teams/teamscreens.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace velmora {

struct TeamReply;
struct TeamSettingsFields;

class TeamSettingsScreen : public QWidget {
    Q_OBJECT
public:
    enum class Mode { Create, Created, Edit };

    // Edit mode for `team`; create mode, from a clean form, without one.
    TeamSettingsScreen(TeamScreens& screens, const std::optional<Team>& team, QWidget* parent = nullptr);
    ~TeamSettingsScreen() override;

    // A team was created from this form: the Created state, whose "Next" invites into `teamId`.
    void showCreated(const QString& teamId);

    Mode mode() const { return m_mode; }
    // The goal saved: the default while the team's own is unknown.
    long long weekGoal() const { return m_weekGoal.value_or(kDefaultWeekGoal); }
    std::optional<QString> createdTeamId() const { return m_createdTeamId; }

    QLabel* titleField = nullptr;
    QLineEdit* teamName = nullptr;
    QPlainTextEdit* biographyTextView = nullptr;
    QCheckBox* groupPrivacy = nullptr;
    QCheckBox* inviteMember = nullptr;
    QLabel* teamWeekGoalButton = nullptr;
    QPushButton* goalDownButton = nullptr;
    QPushButton* goalUpButton = nullptr;
    QPushButton* saveButton = nullptr;
    QPushButton* deleteButton = nullptr;
    QPushButton* editMembersButton = nullptr;
    QPushButton* backButton = nullptr;

private:
    void buildInterface();
    void fillFrom(const Team& team);
    void showMode();
    void stepGoal(bool up);
    TeamSettingsFields fields() const;

    // The name rule and a signed-in user; a refusal is shown.
    bool readyToSend() const;
    // The create and update answers' failures: the transport's own words, else the fixed text.
    static void saveFailed(const TeamReply& reply, const QString& logPrefix);
    void save();
    void createTeam();
    void updateTeam();
    void goBack();
    void askToDelete();
    void privacyClicked(bool nowPrivate);

    TeamScreens& m_screens;
    std::optional<Team> m_team;
    Mode m_mode;
    std::optional<long long> m_weekGoal;  // unknown: the team's goal is no whole number of points
    QString m_unreadTarget;                // that goal as the server sent it, until the user sets one
    std::optional<QString> m_createdTeamId;
    bool m_saving = false;
};

}  // namespace velmora
