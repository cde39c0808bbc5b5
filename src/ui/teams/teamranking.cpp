/*
 * Drives the ranked list of the selected team from two sources: pages fetched here for a public
 * team, and rows handed in from outside for a private one. Selecting a team clears the list and
 * forgets the awaited page; a public team then asks for its first page, and scrolling to a new
 * depth asks for the next. Each request ends in an answer, an error or a deadline, which update
 * the page bookkeeping and the failure flag. From these and the row count one status method
 * decides between spinner, explanatory note and neither, so it has to run after each change of
 * them.
 */
#include "ui/teams/teamranking.h"

#include "foundation/executor.h"
#include "foundation/log.h"
#include "server/connectionfailure.h"
#include "teams/teamlist.h"
#include "teams/teamsbackend.h"
#include "ui/teams/rankedmembersmodel.h"
#include "ui/teams/teamsviewparts.h"
#include "widgets/listnote.h"
#include "widgets/screenpanel.h"
#include "widgets/spinner.h"

#include <QEvent>
#include <QLabel>
#include <QListView>
#include <QScrollBar>
#include <QVBoxLayout>

namespace velmora {

using namespace teamsview;

namespace {
constexpr int publicRankingHeight = 167;
constexpr int privateRankingHeight = 70;
// How long a ranked page is awaited before the ranking says it could not be loaded (the request's own
// time-out, so the wait ends with the tab's sentence, not the network's).
constexpr double rankingWaitSeconds = 60;
}  // namespace

TeamRanking::TeamRanking(Services services, QWidget* parent)
    : QWidget(parent), m_services(std::move(services))
{
    setObjectName(QStringLiteral("membersRankingWrapperView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(rankingColummLabel = label(QStringLiteral("rankingColummLabel"), tr("Ranking")));
    m_rankedModel = new RankedMembersModel(
        m_services.thumbnails,
        [this](const QUrl& url, QSize shown, std::function<void(QImage)> done) {
            m_services.backend.loadImage(url, shown, std::move(done));
        },
        this);
    m_rankedList = named(new QListView, QStringLiteral("tableView"));
    m_rankedList->setAccessibleName(tr("Team members"));
    m_rankedList->setModel(m_rankedModel);
    m_rankedList->setUniformItemSizes(true);
    m_rankedList->setSelectionMode(QAbstractItemView::NoSelection);
    m_rankedList->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_rankedList->setFrameShape(QFrame::NoFrame);
    m_rankedList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* delegate = new RankedMemberDelegate(*m_rankedModel, m_rankedList);
    m_rankedList->setItemDelegate(delegate);
    connect(delegate, &RankedMemberDelegate::offerMarkerClicked, this,
            [this](int row) { Q_EMIT offerClicked(m_rankedModel->member(row).offer); });
    connect(m_rankedList->verticalScrollBar(), &QScrollBar::valueChanged, this, &TeamRanking::rankedListScrolled);
    // The list's room below its rows is the panel's own colour; without rows a sentence says why.
    m_rankedList->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    m_rankedList->viewport()->setAutoFillBackground(false);
    rankingEmptyText = new widgets::ListNote(m_rankedList, 8);
    rankingEmptyText->setObjectName(QStringLiteral("rankingEmptyText"));
    // Inside the list the panel's palette does not reach: the panel's text colour, readable on it.
    rankingEmptyText->setStyleSheet(QStringLiteral("color: %1;").arg(widgets::ScreenPanel::textColor().name()));
    rankingSpinner = waitSpinner(QStringLiteral("rankingSpinner"), tr("Loading the ranking"), 32);
    // As a child of the viewport the spinner takes its geometry in the same coordinates as the
    // viewport's rectangle, which showRankingStatus relies on.
    rankingSpinner->setParent(m_rankedList->viewport());
    // These connections come after the note and the spinner exist, because the slot uses both
    // without a null check.
    connect(m_rankedModel, &QAbstractItemModel::modelReset, this, &TeamRanking::showRankingStatus);
    connect(m_rankedModel, &QAbstractItemModel::rowsInserted, this, &TeamRanking::showRankingStatus);
    connect(m_rankedModel, &QAbstractItemModel::rowsRemoved, this, &TeamRanking::showRankingStatus);
    // The spinner is placed by hand, not by a layout, so a resize of the viewport has to place it
    // again.
    m_rankedList->viewport()->installEventFilter(this);
    showRankingStatus();
    layout->addWidget(m_rankedList, 1);
    fitHeight(false);
}

// Answers, deadlines and queued scroll loads hold only a weak pointer to this flag. Once it is
// reset they find it expired and return before touching the destroyed widget.
TeamRanking::~TeamRanking() { m_alive.reset(); }

void TeamRanking::fitHeight(bool isPrivate)
{
    m_askedHeight = isPrivate ? privateRankingHeight : publicRankingHeight;
    setSizePolicy(sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    // The new height is reported by minimumSizeHint; this call makes the parent layout ask for it
    // again.
    updateGeometry();
}

QSize TeamRanking::minimumSizeHint() const
{
    return {QWidget::minimumSizeHint().width(), m_askedHeight};
}

void TeamRanking::select(const UserTeam& team, const QString& memberId)
{
    m_team = team;
    m_rankedModel->clear();
    m_pages.select({}, {}, {});  // nothing of the team before is awaited any more
    m_rankingFailed = false;
    const bool isPrivate = isPrivateTeam(team);
    // A private team with an id stays without a note until setPrivateMembers or
    // privateMembersMissing is called. Without an id nothing is awaited, so the note may show at
    // once.
    m_privateRowsAwaited = isPrivate && !team.id().isEmpty();
    showRankingStatus();
    setText(rankingColummLabel, isPrivate ? QStringLiteral("Your private score") : QStringLiteral("Ranking"));
    fitHeight(isPrivate);
    if (team.id().isEmpty())
        return;
    // Starting again from zero lets small scroll positions count in the new list; a depth kept
    // from a longer list would hold back its page loads.
    m_lastScrollY = 0;
    m_rankedList->verticalScrollBar()->setValue(0);
    if (isPrivate)
        return;
    m_pages.select(team.id(), memberId, team.noOfMembers().value_or(QString()));
    loadNextRankedPage();
}

void TeamRanking::setPrivateMembers(const QVariantList& members)
{
    // Both flags are settled before the model changes, because the model's signals run
    // showRankingStatus, which reads them.
    m_privateRowsAwaited = false;
    m_rankingFailed = false;
    m_rankedModel->setMembers(members, m_services.userId());
}

void TeamRanking::forgetPictures() { m_rankedModel->forgetPictures(); }

void TeamRanking::privateMembersMissing()
{
    // Rows that are already shown stay, without a failure note; a public team is not concerned.
    if (!m_team || !isPrivateTeam(*m_team) || m_rankedModel->rowCount() > 0)
        return;
    m_privateRowsAwaited = false;
    m_rankingFailed = true;
    showRankingStatus();
}

void TeamRanking::reload() { m_rankedModel->reload(); }

void TeamRanking::reloadIfFailed()
{
    if (m_team && isPrivateTeam(*m_team)) {
        m_privateRowsAwaited = false;
        m_rankingFailed = false;
        showRankingStatus();
        return;
    }
    // Only a failed first page is repeated here. With rows on display a failed later page is left
    // to further scrolling, and a page still on its way is not asked for twice.
    if (!m_rankingFailed || !m_pages.rows().isEmpty() || m_pages.isLoading())
        return;
    LOG_INFO("The server answers again, asking for the ranking that could not be loaded....");
    loadNextRankedPage();
}

void TeamRanking::loadNextRankedPage()
{
    if (!m_team || isPrivateTeam(*m_team))
        return;
    const auto request = m_pages.nextRequest();
    if (!request)
        return;
    std::weak_ptr<bool> alive = m_alive;
    const bool sent = m_services.backend.sendRankedPage(
        *request, [this, alive, request = *request](QVariant answer, std::optional<QString> error) {
            if (!alive.expired())
                rankedPageAnswered(request, answer, error);
        });
    if (!sent) {
        m_pages.pageFailed(*request);
        return;
    }
    // The wait is scaled: a timerScale of 0.5 gives 30 seconds. An answer does not cancel the
    // timer here, so rankingTimedOut checks whether the request is still awaited.
    m_rankingDeadline = m_services.clock.schedule(rankingWaitSeconds * m_services.timerScale, false,
                                                  [this, alive, request = *request] {
                                                      if (!alive.expired())
                                                          rankingTimedOut(request);
                                                  });
    showRankingStatus();
}

void TeamRanking::rankingTimedOut(const RankedMemberPages::Request& request)
{
    if (!m_pages.isAwaited(request))
        return;
    LOG_ERROR("Unable to load public team members - no answer in time");
    m_pages.pageFailed(request);
    showError(server::kCouldNotConnect);
    m_rankingFailed = true;
    showRankingStatus();
}

void TeamRanking::rankedPageAnswered(const RankedMemberPages::Request& request, const QVariant& answer,
                                     const std::optional<QString>& error)
{
    if (error) {
        LOG_ERROR(QStringLiteral("Unable to load public team members - ") + *error);
        // An error for a request no longer awaited, such as one that has timed out or belongs to
        // the team before, is logged but neither shown nor counted as a failure.
        if (m_pages.isAwaited(request)) {
            showError(*error);
            m_rankingFailed = true;
        }
        m_pages.pageFailed(request);
        showRankingStatus();
        return;
    }
    // The row count before the page is merged marks where the new rows begin: with 20 rows before
    // and 30 after, mid(20) passes just the 10 new ones to the model. The first page replaces the
    // model's rows instead.
    const int before = int(m_pages.rows().size());
    switch (m_pages.pageArrived(request, answer)) {
    case RankedMemberPages::Arrival::appended:
        withdrawServerFailure();
        m_rankingFailed = false;
        if (request.startFromMember)
            m_rankedModel->setMembers(m_pages.rows(), m_services.userId());
        else
            m_rankedModel->appendMembers(m_pages.rows().mid(before), m_services.userId());
        if (request.startFromMember)
            LOG_DEBUG("******** Loaded first set of data *********");
        break;
    // The answer is for an earlier selection, so the rows and the failure flag of the present team
    // stay as they are.
    case RankedMemberPages::Arrival::dropped:
        LOG_ERROR("Selected team has changed....");
        break;
    case RankedMemberPages::Arrival::invalid:
        LOG_ERROR("Unable to load public team members - the answer is not a page of members");
        showError(QStringLiteral("Failed. Please try again."));
        m_rankingFailed = true;
        break;
    }
    showRankingStatus();
}

void TeamRanking::showRankingStatus()
{
    const QRect area = m_rankedList->viewport()->rect();
    const bool empty = m_rankedModel->rowCount() == 0;
    const bool loading = m_pages.isLoading();
    rankingEmptyText->say(m_rankingFailed ? tr("The ranking could not be loaded.") : tr("No one is ranked yet."),
                          empty && !loading && !m_privateRowsAwaited);
    // A page on its way: the spinner in the empty list's middle, or under the rows already shown.
    QRect spinner(QPoint(0, 0), rankingSpinner->size());
    // Under existing rows the spinner ends just above the lower edge. In a viewport 167 high,
    // bottom() is 166; a spinner 32 high is centred at 166 - 16 - 2 = 148 and covers 133 to 164,
    // leaving two pixels free.
    spinner.moveCenter(empty ? area.center() : QPoint(area.center().x(), area.bottom() - spinner.height() / 2 - 2));
    rankingSpinner->setGeometry(spinner);
    rankingSpinner->setAnimate(loading);
    rankingSpinner->raise();
}

bool TeamRanking::eventFilter(QObject* watched, QEvent* event)
{
    if (m_rankedList && watched == m_rankedList->viewport() && event->type() == QEvent::Resize)
        showRankingStatus();
    return QWidget::eventFilter(watched, event);
}

void TeamRanking::rankedListScrolled(int y)
{
    if (!m_team || isPrivateTeam(*m_team) || y <= 0)
        return;
    // Only a position deeper than any before it counts, and only from 25 on, as 24 + 10 is still
    // 34. After reaching 200, going back to 50 and down to 180 loads nothing; 201 does.
    if (y <= m_lastScrollY || y + 10 <= 34)
        return;
    m_lastScrollY = y;
    // One drag can report many positions before the main queue runs, so at most two loads wait
    // there at a time. The count drops as each one starts, whether or not it finds a page to
    // request.
    if (m_queuedPageLoads >= 2)
        return;
    ++m_queuedPageLoads;
    std::weak_ptr<bool> alive = m_alive;
    mainQueue().async([this, alive] {
        if (alive.expired())
            return;
        --m_queuedPageLoads;
        loadNextRankedPage();
    });
}

}  // namespace velmora
