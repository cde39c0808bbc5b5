#pragma once
// Finding the teams the user is not in: a name search, join for a public team, request access for a
// private one, "request sent" for a team already asked, and the way to create a new team. Rows are painted
// by one delegate, so thousands of teams cost no widgets; the keyboard reaches each row's button.
#include "teams/joinableteams.h"
#include "ui/teams/teamscreens.h"

#include <QAbstractListModel>
#include <QSet>
#include <QStyledItemDelegate>
#include <QWidget>

class QLabel;
class QLineEdit;
class QListView;
class QPushButton;

namespace velmora {

namespace widgets {
class ListNote;
class LoadFailedNote;
class RowButtonKeys;
}

class JoinableTeamsModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit JoinableTeamsModel(JoinableTeams& teams, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The list or its states changed.
    void refresh();
    const JoinableTeams& teams() const { return m_teams; }

private:
    JoinableTeams& m_teams;
};

class JoinableTeamDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int rowHeight = 45;
    // `keys` says which row's button holds the keyboard focus.
    JoinableTeamDelegate(const JoinableTeams& teams, const widgets::RowButtonKeys& keys, QObject* parent = nullptr);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    static QRect buttonRect(const QRect& row);
    static QString buttonTitle(JoinableTeams::RowState state);

Q_SIGNALS:
    void buttonClicked(int row);

private:
    const JoinableTeams& m_teams;
    const widgets::RowButtonKeys& m_keys;
};

class FindTeamsScreen : public QWidget {
    Q_OBJECT
public:
    explicit FindTeamsScreen(TeamScreens& screens, QWidget* parent = nullptr);
    ~FindTeamsScreen() override;

    const JoinableTeams& teams() const { return m_teams; }
    // What a click on the row's button does (the tests and the list call it alike).
    void clickRow(int row);

    QLineEdit* searchField = nullptr;
    QListView* teamsTableView = nullptr;
    QPushButton* createButton = nullptr;
    QPushButton* closeButton = nullptr;
    // Over the list while it has no row: no team to join, or none that the search matches.
    widgets::ListNote* emptyListText = nullptr;
    // In place of the list when the teams to join, or those already asked, could not be loaded; asked for again
    // on return to the tab.
    widgets::LoadFailedNote* loadFailedText = nullptr;

private:
    void showEmptyListText();
    void loadTeams();
    void loadRequestedTeams();
    // The note in place of the list, which is asked for again when the user comes back.
    void showLoadFailed();
    void join(const QString& teamId);
    void showLoader(bool shown);

    TeamScreens& m_screens;
    JoinableTeams m_teams;
    JoinableTeamsModel* m_model;
    QSet<QString> m_joining;
    bool m_loaderShown = false;  // by a load or a request of this screen, not hidden yet
    bool m_teamsAnswered = false;  // by the cache or the server, in the current load
};

}  // namespace velmora
