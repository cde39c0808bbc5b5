#include "ui/teams/teamselector.h"

#include "foundation/log.h"
#include "ui/teams/teamsviewparts.h"
#include "widgets/controlhelpers.h"
#include "widgets/elidinglabel.h"
#include "widgets/flatbutton.h"
#include "widgets/hoverableflatbuttonview.h"
#include "widgets/onelinefields.h"

#include <QHBoxLayout>
#include <QScrollBar>

namespace velmora {

using namespace teamsview;

namespace {
const QString addEntryId = QStringLiteral("addButton");
const QColor darkButton(0x22, 0x2a, 0x3a);
const QColor selectedButton(0x3d, 0x5a, 0x9e);
const QColor addButtonColor(0x5b, 0x3d, 0x9e);
// A team's name longer than this is shortened on its button, whole in its tooltip and for screen readers.
constexpr int widestTitle = 180;
constexpr int buttonRowHeight = 40;
}  // namespace

TeamSelector::TeamSelector(QWidget* parent)
    : QScrollArea(parent), m_row(named(new QWidget, QStringLiteral("teamsButtonRow"))), m_layout(new QHBoxLayout(m_row))
{
    setObjectName(QStringLiteral("teamsButtonScrollView"));
    setFrameShape(QFrame::NoFrame);
    // More teams than the bar's width holds: a scroll bar under the buttons leads to the rest, for the
    // mouse and the wheel; Tab through the buttons scrolls each into sight.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    setFixedHeight(buttonRowHeight);
    horizontalScrollBar()->setSingleStep(40);
    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int most) {
        setFixedHeight(buttonRowHeight + (most > 0 ? horizontalScrollBar()->sizeHint().height() : 0));
    });
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(6);
    m_layout->addStretch(1);
    setWidget(m_row);
    // The keys go to the team buttons, never to the bar that holds them.
    widgets::passFocusToContents(this);
}

void TeamSelector::clear()
{
    for (auto* view : m_buttons)
        view->deleteLater();
    for (auto* view : m_buttons)
        view->hide();
    m_buttons.clear();
    m_buttonTeams.clear();
}

void TeamSelector::showTeams(const std::vector<UserTeam>& teams, bool canFindOrCreate, bool canLeave)
{
    clear();
    m_buttonTeams.emplace_back(addEntryId, teams.empty() ? QStringLiteral("+ Join or create new team")
                                                         : QStringLiteral("+ Add"));
    m_buttonTeams.insert(m_buttonTeams.end(), teams.begin(), teams.end());
    for (std::size_t i = 0; i < m_buttonTeams.size(); ++i) {
        auto* view = named(new widgets::HoverableFlatButtonView(m_row), QStringLiteral("teamButton%1").arg(i));
        view->teamId = m_buttonTeams[i].id();
        view->enableEditButton = i != 0 && canLeave;
        widgets::FlatButton* flat = view->buttonToAdd();
        const QString title = widgets::oneLine(m_buttonTeams[i].name());
        const QString shown = widgets::elidedLine(flat->fontMetrics(), title, widestTitle);
        flat->setObjectName(i == 0 ? QStringLiteral("addTeamButton") : QStringLiteral("teamButton"));
        flat->setText(shown);
        flat->setAccessibleName(title);
        if (shown != title)
            widgets::setPlainToolTip(flat, widgets::isolated(title));
        flat->setCornerRadius(6);
        flat->setButtonColor(i == 0 ? addButtonColor : darkButton);
        flat->setTitleColor(Qt::white);
        flat->setMinimumWidth(flat->fontMetrics().horizontalAdvance(shown) + 20);
        flat->setFixedHeight(flat->fontMetrics().height() + 15);
        if (i == 0)
            flat->setEnabled(canFindOrCreate);
        connect(flat, &QAbstractButton::clicked, this, [this, i] { clickTeamButton(int(i)); });
        if (i != 0 && view->editButton()) {
            // It shows a pencil, but it leaves the team: so it is named, for screen readers and its tooltip.
            view->editButton()->setAccessibleName(tr("Leave %1").arg(title));
            widgets::setPlainToolTip(view->editButton(), tr("Leave %1").arg(shown));
            // The leave button acts on the team of its own button, whatever is selected then.
            connect(view->editButton(), &QAbstractButton::clicked, this,
                    [this, team = m_buttonTeams[i]] { Q_EMIT leaveClicked(team); });
        }
        m_layout->insertWidget(int(i), view);
        view->show();
        m_buttons.push_back(view);
    }

    if (m_buttons.size() > 1) {
        std::optional<int> index;
        if (m_lastSelectedIndex && *m_lastSelectedIndex < int(m_buttons.size())) {
            if (m_selectedTeamId && !m_selectedTeamId->isEmpty()) {
                for (std::size_t i = 1; i < m_buttons.size() && !index; ++i) {
                    if (m_buttons[i]->teamId == *m_selectedTeamId)
                        index = int(i);
                }
            }
            if (!index)
                index = *m_lastSelectedIndex;
        }
        selectTeam(index.value_or(1));
    }
}

void TeamSelector::clickTeamButton(int index)
{
    if (index == 0) {
        Q_EMIT addClicked();
        return;
    }
    selectTeam(index);
}

void TeamSelector::selectTeam(int index)
{
    if (index <= 0 || index >= int(m_buttons.size()))
        return;
    widgets::FlatButton* button = m_buttons[std::size_t(index)]->buttonToAdd();
    if (m_lastSelectedButton && m_lastSelectedButton == button) {
        LOG_INFO("team already selected..");
        Q_EMIT teamReselected();
        return;
    }
    if (m_lastSelectedButton)
        m_lastSelectedButton->setButtonColor(darkButton);
    button->setButtonColor(selectedButton);
    m_lastSelectedButton = button;
    m_lastSelectedIndex = index;
    const UserTeam team = m_buttonTeams[std::size_t(index)];
    if (!team.id().isEmpty())
        m_selectedTeamId = team.id();
    Q_EMIT teamSelected(team);
}

void TeamSelector::forgetSelection(const std::optional<QString>& selectTeamId)
{
    m_lastSelectedButton.clear();
    m_lastSelectedIndex.reset();
    if (selectTeamId) {
        m_selectedTeamId = selectTeamId;
        // Any remembered index makes the next list look for the selected id first.
        m_lastSelectedIndex = 1;
    }
}

}  // namespace velmora
