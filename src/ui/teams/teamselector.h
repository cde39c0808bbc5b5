#pragma once
// The row of team buttons: the add button first ("+ Add", or "+ Join or create new team" without a team),
// then one button per team with its leave button ("Leave <team>"), which shows while the pointer is over
// the team button or the keys are on it (one Tab on from the team button). One team is selected at a
// time; a new list keeps the selected team by id, else by place, else selects the first.
#include "server/teamoperations.h"

#include <QPointer>
#include <QScrollArea>

#include <optional>
#include <vector>

class QHBoxLayout;

namespace velmora {

namespace widgets {
class FlatButton;
class HoverableFlatButtonView;
}  // namespace widgets

class TeamSelector : public QScrollArea {
    Q_OBJECT
public:
    explicit TeamSelector(QWidget* parent = nullptr);

    // Makes the buttons of `teams` and selects one (none without a team).
    void showTeams(const std::vector<UserTeam>& teams, bool canFindOrCreate, bool canLeave);
    // No buttons.
    void clear();
    // Clicks the team button at `index` (0: the add button).
    void clickTeamButton(int index);
    // The teams changed: no button is remembered; `selectTeamId` becomes the team to select, if given.
    void forgetSelection(const std::optional<QString>& selectTeamId);

    std::optional<QString> selectedTeamId() const { return m_selectedTeamId; }
    const std::vector<widgets::HoverableFlatButtonView*>& teamButtons() const { return m_buttons; }

Q_SIGNALS:
    void teamSelected(const UserTeam& team);
    // The selected team's button was clicked again.
    void teamReselected();
    void addClicked();
    void leaveClicked(const UserTeam& team);

private:
    void selectTeam(int index);

    QWidget* m_row;
    QHBoxLayout* m_layout;
    std::vector<UserTeam> m_buttonTeams;  // entry 0: the add entry
    std::vector<widgets::HoverableFlatButtonView*> m_buttons;
    QPointer<widgets::FlatButton> m_lastSelectedButton;
    std::optional<int> m_lastSelectedIndex;
    std::optional<QString> m_selectedTeamId;
};

}  // namespace velmora
