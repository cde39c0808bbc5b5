#pragma once
// The selected team's members ranked by the week's results. A public team's come in pages as the list
// scrolls down, each page awaited for at most a minute with a spinner; a private team's come with its live
// statistics. Without rows the list says why: no one ranked yet, or the ranking could not be loaded (then
// it is asked again once the server answers again); nothing while the first answer is awaited.
#include "foundation/clock.h"
#include "server/teamoperations.h"
#include "teams/rankedmemberpages.h"
#include "teams/rankedmemberrow.h"

#include <QVariant>
#include <QVariantList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QListView;

namespace velmora {

class MemberThumbnails;
class RankedMembersModel;
class TeamsBackend;

namespace widgets {
class ListNote;
class Spinner;
}

class TeamRanking : public QWidget {
    Q_OBJECT
public:
    struct Services {
        TeamsBackend& backend;
        Clock& clock;
        MemberThumbnails& thumbnails;
        // The signed-in user's id: that user's row is marked.
        std::function<QString()> userId;
        // Multiplies the wait for a page (the network timer scale).
        double timerScale = 1.0;
    };

    explicit TeamRanking(Services services, QWidget* parent = nullptr);
    ~TeamRanking() override;

    QSize minimumSizeHint() const override;

    // A fresh list laid out for the team; a public team with an id asks for its first page, as the member
    // `memberId` of the team.
    void select(const UserTeam& team, const QString& memberId);
    // A private team's rows, from its statistics.
    void setPrivateMembers(const QVariantList& members);
    void reload();
    // The server answers again: a first page that could not be loaded is asked for anew; a private team's
    // rows are its statistics' to give.
    void reloadIfFailed();
    // A private team's statistics did not come: without rows its list could not be loaded.
    void privateMembersMissing();
    // At a change of sign-in: the members' pictures are loaded anew for the next one.
    void forgetPictures();

    QListView* rankedMembersView() const { return m_rankedList; }
    RankedMembersModel& rankedMembers() const { return *m_rankedModel; }

Q_SIGNALS:
    // The signed-in user's own row offers a role: its marker was clicked.
    void offerClicked(RankedMemberRow::Offer offer);

public:
    QLabel* rankingColummLabel = nullptr;
    // Over the ranked list while it has no rows: why it is empty.
    widgets::ListNote* rankingEmptyText = nullptr;
    widgets::Spinner* rankingSpinner = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The ranking asks for a height (a few rows of a public team's, the first rows of a private team's), and
    // the window is sized for it where the screen has the room; a short screen gives it less, and its list
    // scrolls (it has no hard minimum, which the widget would keep to even past the screen's edge). Room
    // the window has beyond that goes to the list.
    void fitHeight(bool isPrivate);
    void loadNextRankedPage();
    void rankedPageAnswered(const RankedMemberPages::Request& request, const QVariant& answer,
                            const std::optional<QString>& error);
    void rankingTimedOut(const RankedMemberPages::Request& request);
    void rankedListScrolled(int y);
    // The spinner while a page is on its way; without rows and without a page awaited, why the list is empty.
    void showRankingStatus();

    Services m_services;
    RankedMemberPages m_pages;
    std::optional<UserTeam> m_team;
    int m_askedHeight = 0;
    int m_lastScrollY = 0;
    int m_queuedPageLoads = 0;
    bool m_rankingFailed = false;
    // A private team's rows come with its statistics: until they answer, the list says nothing of the team.
    bool m_privateRowsAwaited = false;
    TimerPtr m_rankingDeadline;
    QListView* m_rankedList = nullptr;
    RankedMembersModel* m_rankedModel = nullptr;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace velmora
