/*
 * Lists the teams a user can join, filters them by a search and sends the request for the row
 * whose button is pressed. Loading takes two steps: loadTeams() fetches the teams, and its answer
 * starts loadRequestedTeams(), which fetches those already asked. The screen owns the one
 * JoinableTeams; model and delegate only refer to it, so the view learns of changed rows through
 * the model's refresh(). Mouse clicks from the delegate and key presses from RowButtonKeys meet in
 * clickRow(), which either explains why nothing is sent or goes on to join().
 */
#include "ui/teams/findteamsscreen.h"

#include "foundation/log.h"
#include "foundation/redact.h"
#include "teams/teamrequests.h"
#include "teams/teamsbackend.h"
#include "ui/teams/arealoader.h"
#include "ui/teams/teamsviewparts.h"
#include "widgets/controlhelpers.h"
#include "widgets/elidinglabel.h"
#include "widgets/focusring.h"
#include "widgets/listnote.h"
#include "widgets/loadfailednote.h"
#include "widgets/onelinefields.h"
#include "widgets/rowbuttonkeys.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora {

// ---- Model ----

JoinableTeamsModel::JoinableTeamsModel(JoinableTeams& teams, QObject* parent) : QAbstractListModel(parent), m_teams(teams) {}

// A flat list: only the root has rows. They are the teams that the search lets through, so a row
// number holds only until the search or the teams change.
int JoinableTeamsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_teams.shownCount(); }

QVariant JoinableTeamsModel::data(const QModelIndex& index, int role) const
{
    // m_teams changes before refresh() tells the view, so for a moment an index can lie past the
    // end.
    if (!index.isValid() || index.row() >= m_teams.shownCount())
        return {};
    const JoinableTeam& team = m_teams.shown(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return widgets::shownLine(team.name);
    case Qt::AccessibleTextRole:
        // The button is painted and is no widget of its own, so its title has to be part of the
        // row's accessible text.
        return widgets::oneLine(team.name) + QStringLiteral(", ") + team.memberCount + QStringLiteral(", ") +
               JoinableTeamDelegate::buttonTitle(m_teams.state(team));
    case Qt::ToolTipRole:
        return widgets::plainToolTip(widgets::shownLine(team.name) + QLatin1Char('\n') + team.memberCount);
    default:
        return {};
    }
}

Qt::ItemFlags JoinableTeamsModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

void JoinableTeamsModel::refresh()
{
    // Call this after m_teams has changed, not before. A full reset fits a search that can change
    // any number of rows, and its modelReset signal is also what makes the screen decide anew
    // about the empty-list note.
    beginResetModel();
    endResetModel();
}

// ---- Delegate ----

JoinableTeamDelegate::JoinableTeamDelegate(const JoinableTeams& teams, const widgets::RowButtonKeys& keys,
                                           QObject* parent)
    : QStyledItemDelegate(parent), m_teams(teams), m_keys(keys)
{
}

QString JoinableTeamDelegate::buttonTitle(JoinableTeams::RowState state)
{
    switch (state) {
    case JoinableTeams::RowState::join:
        return QStringLiteral("Join");
    case JoinableTeams::RowState::requestAccess:
        return QStringLiteral("Request access");
    case JoinableTeams::RowState::requestSent:
        return QStringLiteral("Request sent");
    }
    return {};
}

// Painting and hit testing both take the button's place from here, so they cannot drift apart. For
// a row at (0, 0) of 400 x 45, right() is 399, which puts the button at x = 399 - 118 - 8 = 273
// and y = (45 - 26) / 2 = 9.
QRect JoinableTeamDelegate::buttonRect(const QRect& row)
{
    const int width = 118;
    const int height = 26;
    return QRect(row.right() - width - 8, row.top() + (row.height() - height) / 2, width, height);
}

QSize JoinableTeamDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return QSize(option.rect.width(), rowHeight);
}

void JoinableTeamDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!index.isValid() || index.row() >= m_teams.shownCount())
        return;
    const JoinableTeam& team = m_teams.shown(index.row());
    const auto state = m_teams.state(team);
    const QRect row = option.rect;
    const QRect button = buttonRect(row);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QPalette& palette = option.palette;
    QFont nameFont = option.font;
    nameFont.setBold(true);
    painter->setFont(nameFont);
    painter->setPen(palette.color(QPalette::Text));
    // The name gets the upper half and the member count the same rectangle moved down. In a 400 x
    // 45 row with the button at 273, the text starts at 10 and is 273 - 18 = 255 wide, so it ends
    // 8 pixels before the button; the second line starts 45 / 2 - 2 = 20 pixels lower.
    const QRect text(row.left() + 10, row.top() + 4, button.left() - row.left() - 18, row.height() / 2 - 2);
    // Shortened with the metrics of the bold font it is drawn in; the regular font's narrower
    // widths could let the end run out of the rectangle.
    painter->drawText(text, Qt::AlignLeft | Qt::AlignBottom,
                      widgets::elidedLine(QFontMetrics(nameFont), team.name, text.width()));
    painter->setFont(option.font);
    painter->setPen(palette.color(QPalette::PlaceholderText));
    painter->drawText(text.translated(0, row.height() / 2 - 2), Qt::AlignLeft | Qt::AlignTop, team.memberCount);
    const QColor fill = state == JoinableTeams::RowState::requestSent ? QColor(0x69, 0x6e, 0x78)
                        : state == JoinableTeams::RowState::join      ? QColor(0x3d, 0x5a, 0x9e)
                                                                      : QColor(0x5b, 0x3d, 0x9e);
    painter->setPen(Qt::NoPen);
    painter->setBrush(fill);
    painter->drawRoundedRect(button, 6, 6);
    painter->setPen(Qt::white);
    painter->drawText(button, Qt::AlignCenter, buttonTitle(state));
    // Button 0 is the row's only one: the screen sets up RowButtonKeys with one button per row.
    if (m_keys.rings(option, index.row(), 0))
        widgets::paintFocusRing(*painter, button, 6);
    painter->setPen(palette.color(QPalette::Mid));
    painter->drawLine(row.bottomLeft(), row.bottomRight());
    painter->restore();
}

bool JoinableTeamDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                       const QModelIndex& index)
{
    // option.rect and the event's position are both in the viewport's coordinates, so buttonRect()
    // can be compared with the position directly.
    if (event->type() == QEvent::MouseButtonRelease && index.isValid() &&
        buttonRect(option.rect).contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
        // The slot may reset the model, which leaves `index` out of date, so nothing uses it after
        // the signal.
        Q_EMIT buttonClicked(index.row());
        return true;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

// ---- Screen ----

FindTeamsScreen::FindTeamsScreen(TeamScreens& screens, QWidget* parent)
    : QWidget(parent), m_screens(screens), m_model(new JoinableTeamsModel(m_teams, this))
{
    setObjectName(QStringLiteral("FindTeamsScreen"));
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    closeButton = new QPushButton(tr("Close"));
    closeButton->setObjectName(QStringLiteral("closeButton"));
    AreaLoader::markExit(closeButton);
    auto* title = new QLabel(tr("Join or create a team"));
    title->setObjectName(QStringLiteral("findTitle"));
    createButton = new QPushButton(tr("Create new team"));
    createButton->setObjectName(QStringLiteral("createButton"));
    header->addWidget(closeButton);
    header->addWidget(title, 1);
    header->addWidget(createButton);
    layout->addLayout(header);
    searchField = new QLineEdit;
    searchField->setObjectName(QStringLiteral("searchField"));
    searchField->setPlaceholderText(tr("Search teams"));
    searchField->setAccessibleName(searchField->placeholderText());
    searchField->setClearButtonEnabled(true);
    layout->addWidget(searchField);
    teamsTableView = new QListView;
    teamsTableView->setObjectName(QStringLiteral("teamsTableView"));
    teamsTableView->setAccessibleName(tr("Teams to join"));
    teamsTableView->setModel(m_model);
    // Spares the view from measuring each row; this holds because sizeHint() gives the same height
    // for all rows.
    teamsTableView->setUniformItemSizes(true);
    teamsTableView->setSelectionMode(QAbstractItemView::NoSelection);
    teamsTableView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    teamsTableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    teamsTableView->setMouseTracking(true);
    auto* keys = new widgets::RowButtonKeys(*teamsTableView, [](int) { return 1; });
    auto* delegate = new JoinableTeamDelegate(m_teams, *keys, teamsTableView);
    teamsTableView->setItemDelegate(delegate);
    layout->addWidget(teamsTableView, 1);
    emptyListText = new widgets::ListNote(teamsTableView, 12);
    emptyListText->setObjectName(QStringLiteral("emptyListText"));
    connect(m_model, &QAbstractItemModel::modelReset, this, &FindTeamsScreen::showEmptyListText);
    loadFailedText = new widgets::LoadFailedNote(tr("The teams to join"));
    loadFailedText->standInFor(teamsTableView);
    layout->addWidget(loadFailedText, 1);

    connect(delegate, &JoinableTeamDelegate::buttonClicked, this, &FindTeamsScreen::clickRow);
    connect(keys, &widgets::RowButtonKeys::pressed, this, &FindTeamsScreen::clickRow);
    connect(searchField, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_teams.setSearch(text);
        m_model->refresh();
    });
    teamsview::onReturn(searchField, [this] {
        m_teams.setSearch(searchField->text());
        m_model->refresh();
    });
    connect(closeButton, &QPushButton::clicked, this, [this] { m_screens.finish(); });
    connect(createButton, &QPushButton::clicked, this, [this] { m_screens.openSettingsToCreate(); });
    teamsview::passKeysTo(this, searchField);
    // Comes last, since the answer uses the model, the notes and the list, which have to exist by
    // then.
    loadTeams();
}

FindTeamsScreen::~FindTeamsScreen()
{
    // Closed while an answer was on its way: that answer will not come here to hide the loader.
    if (m_loaderShown)
        m_screens.showLoader(false);
}

void FindTeamsScreen::showEmptyListText()
{
    // Until the teams are answered the loader shows; a failure takes the list's place with its note.
    emptyListText->say(m_teams.search().isEmpty()
                           ? tr("There is no team to join yet. Create your own with “Create new team”.")
                           : tr("No team's name matches the search."),
                       m_teamsAnswered && m_teams.shownCount() == 0);
}

void FindTeamsScreen::showLoader(bool shown)
{
    m_loaderShown = shown;
    m_screens.showLoader(shown);
}

void FindTeamsScreen::loadTeams()
{
    // Starts a new load: a failure is now judged by what this load has brought, not by an earlier
    // one.
    m_teamsAnswered = false;
    // From here until the requested teams are known, clickRow() sends nothing for a private team
    // that shows “Request access”.
    m_teams.setRequestedUnknown();
    showLoader(true);
    // The screen can be closed before the backend answers, so the callback holds a guarded pointer
    // and not `this`.
    QPointer<FindTeamsScreen> self(this);
    m_screens.backend().fetchTeamsToJoin(
        m_screens.userId(),
        [self](const GraphQLResult<GetAllOtherTeamsToJoinQuery::Data>& result) {
            if (!self)
                return;
            self->showLoader(false);
            if (result.cancelled())
                return;
            if (!result.succeeded()) {
                LOG_ERROR(QStringLiteral("get all team for search failed: ") + redact::redactedText(result.error));
                if (self->m_teamsAnswered)
                    return;  // the list the cache gave stays
                self->showLoadFailed();
                return;
            }
            // Must be set before refresh(): the reset runs showEmptyListText(), which shows its
            // note only with this flag set. An empty answer would otherwise leave a blank list
            // without a word.
            self->m_teamsAnswered = true;
            self->m_teams.setTeams(*result.data);
            self->m_model->refresh();
            // Runs after each successful answer, so it can run twice in one load when the cache
            // answers first and the server after it.
            self->loadRequestedTeams();
        });
}

void FindTeamsScreen::loadRequestedTeams()
{
    showLoader(true);
    QPointer<FindTeamsScreen> self(this);
    m_screens.backend().fetchRequestedTeams(
        m_screens.userId(),
        [self](const GraphQLResult<GetAlreadyRequestedTeamsQuery::Data>& result) {
            if (!self)
                return;
            self->showLoader(false);
            if (result.cancelled())
                return;
            if (!result.succeeded()) {
                LOG_ERROR(QStringLiteral("get all invited teams failed: ") + result.error);
                // Which private teams were asked is unknown: a row would offer to ask one again.
                self->showLoadFailed();
                return;
            }
            self->m_teams.setRequested(*result.data);
            self->m_model->refresh();
        });
}

void FindTeamsScreen::showLoadFailed()
{
    QPointer<FindTeamsScreen> self(this);
    // Trying again repeats both steps, even when only the second one failed, because loadTeams()
    // leads on to loadRequestedTeams().
    loadFailedText->failed([self] {
        if (self)
            self->loadTeams();
    });
}

void FindTeamsScreen::clickRow(int row)
{
    if (row < 0 || row >= m_teams.shownCount())
        return;
    const JoinableTeam& team = m_teams.shown(row);
    // Only private teams wait for the second answer. A public team's row is in the state `join`
    // and goes straight on to join().
    if (m_teams.state(team) == JoinableTeams::RowState::requestAccess && !m_teams.requestedKnown()) {
        LOG_INFO(QStringLiteral("Find teams: whether the team was asked already is not known yet; nothing sent"));
        return;
    }
    if (m_teams.state(team) == JoinableTeams::RowState::requestSent) {
        LOG_ERROR(QStringLiteral("requestSendButtonClicked tag:") + QString::number(row));
        TeamScreens::showMessage(QStringLiteral("Already requested."), MessageType::Info);
        return;
    }
    join(team.id);
}

void FindTeamsScreen::join(const QString& teamId)
{
    // One request per team at a time: a second click on the same row does nothing until the reply,
    // while other teams can be asked meanwhile.
    if (m_joining.contains(teamId))
        return;
    m_joining.insert(teamId);
    showLoader(true);
    // The lambda keeps its own copy of teamId, since the reference from clickRow() points into
    // m_teams, which a new answer can replace before the reply arrives.
    m_screens.requests().requestAccess(teamId, this, [this, teamId](const TeamReply& reply) {
        // Cleared whatever the outcome, so that the user can try again after a refusal or a
        // failure.
        m_joining.remove(teamId);
        showLoader(false);
        // A reply that was not accepted is expected to carry a message: both uses below read it
        // without a check.
        if (!reply.accepted()) {
            if (reply.outcome == TeamReply::Outcome::Failed)
                LOG_ERROR(QStringLiteral("TeamJoinRequest Failed ") + redact::redactedText(*reply.message));
            TeamScreens::showMessage(*reply.message, MessageType::Error);
            return;
        }
        if (reply.message)
            TeamScreens::showMessage(*reply.message, MessageType::Info);
        if (reply.type() == QLatin1String("JOINED")) {
            // Tell the others about the new team first and finish last, since finish() closes this
            // screen.
            m_screens.teamsChanged(teamId);
            m_screens.finish();
        } else if (reply.type() == QLatin1String("ACCESS_REQUESTED")) {
            // The row is marked from the reply itself, without loading again; the next click on it
            // then ends at “Already requested.”
            m_teams.addRequested(teamId);
            m_model->refresh();
        }
    });
}

}  // namespace velmora
