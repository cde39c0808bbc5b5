/*
 * Shows a team's members and pending requests, and runs the actions on them. open() stores the
 * team, viewer role and kind, then starts the loads; members arrive page by page and are shown
 * after the last page. m_members holds the full list, and the filter copies its matches into
 * m_filtered and the members model, so a painted row number is an index into m_filtered;
 * m_requests and its model match in the same way. Each backend request is counted for the loader
 * and guards its callback with a QPointer, since the screen may be gone when the reply comes.
 */
#include "ui/teams/teammembersscreen.h"

#include "foundation/log.h"
#include "foundation/redact.h"
#include "teams/teammembersbackend.h"
#include "teams/teamreply.h"
#include "ui/shell/confirmationpopup.h"
#include "ui/teams/arealoader.h"
#include "ui/teams/teamsviewparts.h"
#include "widgets/errormessageview.h"
#include "widgets/loadfailednote.h"
#include "widgets/rowbuttonkeys.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora {

namespace {
constexpr int bannerSeconds = 5;

template <class W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QListView* rowList(const char* name)
{
    auto* list = named(new QListView, name);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setUniformItemSizes(true);
    list->setMouseTracking(true);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setFrameShape(QFrame::NoFrame);
    list->setStyleSheet(QStringLiteral("QListView { background: #222a3a; }"));
    return list;
}
}  // namespace

TeamMembersScreen::TeamMembersScreen(TeamMembersServices services, QWidget* parent)
    : QWidget(parent), m_services(std::move(services))
{
    setObjectName(QStringLiteral("TeamMembersScreen"));
    // Laid over the dashboard: painted over its whole area, so nothing under it shows through its gaps.
    setAutoFillBackground(true);
    // Must run before passKeysTo(), which needs the search field built here.
    buildInterface();
    // Opened, it has the keys in its search field, ready to find a member.
    teamsview::passKeysTo(this, searchField);
}

TeamMembersScreen::~TeamMembersScreen()
{
    // Replies that come after this find the QPointer null and return before callEnded(), so a
    // loader still shown for them has to be taken down here.
    if (m_callsRunning > 0 && m_services.showLoader)
        m_services.showLoader(false);
}

void TeamMembersScreen::buildInterface()
{
    // Made first, because the delegates below keep references to the pictures and the models; all
    // three belong to the screen.
    m_pictures = new RowPictures(m_services.pictures, this);
    m_membersModel = new TeamMembersModel(this);
    m_requestsModel = new PendingRequestsModel(this);

    teamName = named(new QLabel(QStringLiteral("Members")), "teamName");
    closeButton = named(new QPushButton(tr("Close")), "closeButton");
    AreaLoader::markExit(closeButton);
    auto* header = new QHBoxLayout;
    header->addWidget(teamName);
    header->addStretch();
    header->addWidget(closeButton);

    requestContentView = named(new QWidget, "requestContentView");
    requestMembersTableView = rowList("requestMembersTableView");
    requestMembersTableView->setAccessibleName(tr("Requests to join"));
    requestMembersTableView->setModel(m_requestsModel);
    auto* requestKeys = new widgets::RowButtonKeys(*requestMembersTableView, [](int) { return requestRowButtons; });
    auto* requestDelegate =
        new PendingRequestDelegate(*m_requestsModel, *m_pictures, *requestKeys, requestMembersTableView);
    requestMembersTableView->setItemDelegate(requestDelegate);
    requestsLoadFailedText = new widgets::LoadFailedNote(tr("The new requests"));
    requestsLoadFailedText->standInFor(requestMembersTableView);
    auto* requestLayout = new QVBoxLayout(requestContentView);
    requestLayout->setContentsMargins(0, 0, 0, 0);
    requestLayout->addWidget(requestMembersTableView);
    requestLayout->addWidget(requestsLoadFailedText);
    // Stays hidden until showRequests() gets a request or requestsFailed() has a failure to tell.
    requestContentView->hide();

    membersContentView = named(new QWidget, "membersContentView");
    searchField = named(new QLineEdit, "searchField");
    searchField->setPlaceholderText(tr("Search"));
    searchField->setAccessibleName(searchField->placeholderText());
    memberCountLabel = named(new QLabel(memberCountText(std::nullopt)), "memberCountLabel");
    membersTableView = rowList("membersTableView");
    membersTableView->setAccessibleName(tr("Members"));
    membersTableView->setModel(m_membersModel);
    // The count is read from the model at each call, so rows get three buttons or none as the
    // viewer's rights change, matching what the delegate paints.
    auto* memberKeys = new widgets::RowButtonKeys(
        *membersTableView, [this](int) { return m_membersModel->viewerManagesTeam() ? memberRowButtons : 0; });
    auto* memberDelegate = new TeamMemberDelegate(*m_membersModel, *m_pictures, *memberKeys, membersTableView);
    membersTableView->setItemDelegate(memberDelegate);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(searchField, 1);
    searchRow->addWidget(memberCountLabel);
    auto* membersLayout = new QVBoxLayout(membersContentView);
    membersLayout->setContentsMargins(0, 0, 0, 0);
    membersLayout->addLayout(searchRow);
    membersLayout->addWidget(membersTableView, 1);
    membersLoadFailedText = new widgets::LoadFailedNote(tr("The team's members"));
    membersLoadFailedText->standInFor(membersTableView);
    membersLayout->addWidget(membersLoadFailedText, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(requestContentView);
    layout->addWidget(membersContentView, 1);

    connect(closeButton, &QPushButton::clicked, this, &TeamMembersScreen::dismissRequested);
    connect(searchField, &QLineEdit::textChanged, this, &TeamMembersScreen::filterMembers);
    teamsview::onReturn(searchField, [this] {
        // Puts the cursor at the end with nothing selected, so that typing goes on after the text
        // instead of replacing it.
        searchField->end(false);
        filterMembers(searchField->text());
    });
    // The signal does not say which picture came: the rows are repainted and ask RowPictures
    // again, now getting the cached image.
    connect(m_pictures, &RowPictures::pictureArrived, this, &TeamMembersScreen::refreshRows);
    // One path for mouse and keyboard: the delegate's click signal and the key handler's pressed
    // signal both end here. The key handler speaks in numbers, so the order of MemberRowButton
    // matters: 2 is remove.
    const auto memberButton = [this, memberKeys](int row, MemberRowButton button) {
        memberKeys->setButton(int(button));
        switch (button) {
        case MemberRowButton::adminBadge:
            adminBadgeClicked(row);
            break;
        case MemberRowButton::ownerBadge:
            ownerBadgeClicked(row);
            break;
        case MemberRowButton::remove:
            removeClicked(row);
            break;
        }
    };
    connect(memberDelegate, &TeamMemberDelegate::buttonClicked, this, memberButton);
    connect(memberKeys, &widgets::RowButtonKeys::pressed, this,
            [memberButton](int row, int button) { memberButton(row, MemberRowButton(button)); });
    const auto requestButton = [this, requestKeys](int row, RequestRowButton button) {
        requestKeys->setButton(int(button));
        answerRequest(row, button == RequestRowButton::accept);
    };
    connect(requestDelegate, &PendingRequestDelegate::buttonClicked, this, requestButton);
    connect(requestKeys, &widgets::RowButtonKeys::pressed, this,
            [requestButton](int row, int button) { requestButton(row, RequestRowButton(button)); });
}

// ---- Opening and loading ----

void TeamMembersScreen::open(const UserTeam& team, PendingRequestKind kind)
{
    // Another team's rows must not show for this one, and its busy ids mean nothing here.
    // Reopening the same team keeps its rows and busy ids, so an action still under way cannot be
    // sent twice.
    if (m_teamId != team.id()) {
        m_members.clear();
        m_filtered.clear();
        m_busyMembers.clear();
        m_busyRequests.clear();
    }
    // These are set before the calls below, which read them: the queries need the team, the
    // request load the role and kind as well.
    m_teamId = team.id();
    m_team = team;
    m_viewer = viewerRole(team);
    m_kind = kind;
    teamName->setText(QStringLiteral("Members"));
    // Until the members are read, their count is unknown; an earlier load of this team still shows its rows.
    memberCountLabel->setText(memberCountText(m_members.empty() ? std::nullopt : std::optional(m_members.size())));
    // Unlike the members, requests of an earlier opening are dropped at once, as the kind may
    // differ.
    showRequests({});
    loadPendingRequests();
    loadMembers();
    showFilteredMembers();
}

void TeamMembersScreen::loadMembers()
{
    if (!m_teamId)
        return;
    // begin() comes before generation(), so the pages carry the number of this load and replies of
    // an earlier one can be told apart.
    const TeamMembersByIdQuery first = m_pages.begin(*m_teamId);
    fetchPage(m_pages.generation(), first);
}

void TeamMembersScreen::fetchPage(int generation, const TeamMembersByIdQuery& query)
{
    callStarted();
    QPointer<TeamMembersScreen> self(this);
    m_services.backend.fetchMembers(query, [self, generation, query](const GraphQLResult<TeamMembersByIdQuery::Data>& result) {
        if (!self)
            return;
        // Comes before the checks for stale or cancelled results: each callStarted() needs its
        // callEnded(), even when the answer is dropped.
        self->callEnded();
        if (!self->m_pages.isCurrent(generation) || result.cancelled())
            return;
        if (!result.data) {
            self->m_pages.pageFailed(generation);
            self->membersFailed(result.error);
            return;
        }
        // With three pages this callback runs three times: the first two fetch the next page under
        // the same generation, and the third finds no next query and shows everything collected.
        // Until then the old rows stay.
        if (const auto next = self->m_pages.pageArrived(generation, query, *result.data))
            self->fetchPage(generation, *next);
        else
            self->showMembers(self->m_pages.members());
    });
}

void TeamMembersScreen::membersFailed(const QString& error)
{
    LOG_ERROR(QStringLiteral("The team's members could not be loaded: ") + redact::redactedText(error));
    // The rows of an earlier load of this team stay; the banner says they could not be brought up to date.
    if (!m_members.empty()) {
        showMessage(tr("The team's members could not be brought up to date."), MessageType::Error);
        return;
    }
    showFilteredMembers();
    memberCountLabel->setText(memberCountText(std::nullopt));
    membersLoadFailedText->failed([this] { loadMembers(); });
}

void TeamMembersScreen::showMembers(std::vector<TeamMember> members)
{
    m_members = std::move(members);
    memberCountLabel->setText(memberCountText(m_members.size()));
    showFilteredMembers();
}

void TeamMembersScreen::loadPendingRequests()
{
    // Counted up before the early return: when this opening loads no requests, a reply still on
    // its way for an earlier one must be dropped too.
    const int generation = ++m_requestsGeneration;
    if (!m_teamId || !loadsPendingRequests(m_kind, managesTeam(m_viewer)))
        return;
    callStarted();
    QPointer<TeamMembersScreen> self(this);
    m_services.backend.fetchPendingRequests(
        pendingRequestsQuery(m_services.userId(), *m_teamId, m_kind),
        [self, generation](const GraphQLResult<GetPendingRequestToQuery::Data>& result) {
            if (!self)
                return;
            self->callEnded();
            if (generation != self->m_requestsGeneration || result.cancelled())
                return;
            if (!result.data) {
                self->requestsFailed(result.error);
                return;
            }
            std::vector<PendingRequest> requests;
            if (const auto list = result.data->records()) {
                for (const auto& entry : *list) {
                    if (entry)
                        requests.push_back(*entry);
                }
            }
            self->showRequests(std::move(requests));
        });
}

void TeamMembersScreen::requestsFailed(const QString& error)
{
    LOG_ERROR(QStringLiteral("The pending requests could not be loaded: ") + redact::redactedText(error));
    // With an empty list showRequests() hides the whole section and calls loaded() on the note, so
    // showing the section and reporting the failure must come after it.
    showRequests({});
    requestContentView->show();
    requestsLoadFailedText->failed([this] { loadPendingRequests(); });
}

void TeamMembersScreen::showRequests(std::vector<PendingRequest> requests)
{
    requestsLoadFailedText->loaded();
    m_requests = std::move(requests);
    m_requestsModel->setRequests(m_requests, m_kind);
    // Up to three rows show at once; more scroll.
    const int shownRows = std::clamp(int(m_requests.size()), 1, 3);
    // One request gives 45 pixels, five give 3 * 45 = 135. An empty list counts as one row, but
    // the next line hides the section.
    requestMembersTableView->setFixedHeight(shownRows * TeamMembersModel::rowHeight);
    requestContentView->setVisible(!m_requests.empty());
}

void TeamMembersScreen::filterMembers(const QString& text)
{
    // The prefix is needed: inside the class the plain name means this method, which hides the
    // free function.
    m_filtered = velmora::filterMembers(m_members, text);
    m_membersModel->setMembers(m_filtered, managesTeam(m_viewer));
}

void TeamMembersScreen::showFilteredMembers() { filterMembers(searchField->text()); }

void TeamMembersScreen::refreshRows()
{
    m_membersModel->reload();
    // The requests model has no reload(), so its view is told to repaint directly.
    requestMembersTableView->viewport()->update();
}

// ---- Member actions ----

void TeamMembersScreen::adminBadgeClicked(int row) { askThenOffer(MemberAction::offerAdmin, row); }

void TeamMembersScreen::ownerBadgeClicked(int row) { askThenOffer(MemberAction::offerOwnership, row); }

void TeamMembersScreen::askThenOffer(MemberAction action, int row)
{
    // The row is checked against the filtered list, as that is what the view shows. With a filter,
    // row 0 may be the fifth member of m_members.
    if (row < 0 || std::size_t(row) >= m_filtered.size()) {
        showMessage(teamtext::kNotSent, MessageType::Error);
        return;
    }
    // Kept by value, since the list can be filtered or reloaded while the question is open, and
    // the row would then name another member.
    const TeamMember member = m_filtered[std::size_t(row)];
    const MemberActionCheck check = checkMemberAction(action, m_viewer, member);
    // A refusal is explained in the banner; a second click while a call for this member runs is
    // dropped without a word.
    if (refuse(check) || m_busyMembers.contains(member.id()))
        return;
    // The lambda may use a bare this because ask() runs it only while its QPointer says the screen
    // exists.
    ask(check, [this, action, member] { offerRole(action, member); });
}

void TeamMembersScreen::removeClicked(int row)
{
    if (row < 0 || std::size_t(row) >= m_filtered.size()) {
        showMessage(teamtext::kNotSent, MessageType::Error);
        return;
    }
    const TeamMember member = m_filtered[std::size_t(row)];
    const MemberActionCheck check = checkMemberAction(MemberAction::remove, m_viewer, member);
    if (refuse(check) || m_busyMembers.contains(member.id()))
        return;
    ask(check, [this, member] { removeMember(member); });
}

bool TeamMembersScreen::refuse(const MemberActionCheck& check)
{
    if (!check.refusal)
        return false;
    refreshRows();
    showMessage(check.refusal->message, check.refusal->type);
    return true;
}

void TeamMembersScreen::ask(const MemberActionCheck& check, std::function<void()> confirmed)
{
    ConfirmationPopup* popup = m_services.popup ? m_services.popup() : nullptr;
    // Without a popup the action ends here: nothing is sent that was not confirmed.
    if (!popup)
        return;
    QPointer<TeamMembersScreen> self(this);
    popup->present(Confirmation{check.question, check.confirmTitle, check.cancelTitle,
                                [self, confirmed = std::move(confirmed)] {
                                    if (self)
                                        confirmed();
                                },
                                [self] {
                                    if (self)
                                        self->refreshRows();
                                },
                                {},
                                check.name},
                   this);
}

void TeamMembersScreen::offerRole(MemberAction action, const TeamMember& member)
{
    const QString membershipId = member.id();
    const auto user = member.user();
    // Tested again, since a call for the same member may have started between question and answer.
    if (!m_teamId || m_busyMembers.contains(membershipId))
        return;
    m_busyMembers.insert(membershipId);
    callStarted();
    QPointer<TeamMembersScreen> self(this);
    const QString teamId = *m_teamId;
    m_services.backend.offerRole(
        action, user ? user->id() : QString(), teamId, [self, action, membershipId](const TeamReply& reply) {
            if (!self)
                return;
            self->callEnded();
            self->m_busyMembers.remove(membershipId);
            if (!reply.accepted()) {
                self->showReply(reply);
                return;
            }
            // The offer is marked on the local row rather than by a reload. If the member has gone
            // from the list meanwhile, updateMember() does nothing.
            self->updateMember(membershipId, [action](TeamMember& row) {
                if (action == MemberAction::offerAdmin)
                    row.setIsAdminPendingRequest(true);
                else
                    row.setIsOwnerPendingRequest(true);
                return true;
            });
            // An accepted offer tells its message in an alert, a refused one in the banner through
            // showReply().
            if (reply.message && self->m_services.infoAlert)
                self->m_services.infoAlert(QStringLiteral("Info"), *reply.message);
        });
}

void TeamMembersScreen::removeMember(const TeamMember& member)
{
    const QString membershipId = member.id();
    if (!m_teamId || m_busyMembers.contains(membershipId))
        return;
    m_busyMembers.insert(membershipId);
    callStarted();
    QPointer<TeamMembersScreen> self(this);
    m_services.backend.removeMember(*m_teamId, membershipId, [self, membershipId](const TeamReply& reply) {
        if (!self)
            return;
        self->callEnded();
        self->m_busyMembers.remove(membershipId);
        self->showReply(reply);
        if (reply.accepted())
            self->updateMember(membershipId, [](TeamMember&) { return false; });
    });
}

void TeamMembersScreen::updateMember(const QString& membershipId, const std::function<bool(TeamMember&)>& update)
{
    // Searches by id in the full list, because a filtered row number says nothing about the place
    // there.
    const auto member = std::find_if(m_members.begin(), m_members.end(),
                                     [&](const TeamMember& row) { return row.id() == membershipId; });
    if (member == m_members.end())
        return;
    if (!update(*member)) {
        m_members.erase(member);
        memberCountLabel->setText(memberCountText(m_members.size()));
    }
    // m_filtered and the model still hold the list built before the change, so both are rebuilt
    // from m_members.
    showFilteredMembers();
}

// ---- Requests ----

void TeamMembersScreen::answerRequest(int row, bool approve)
{
    if (row < 0 || std::size_t(row) >= m_requests.size()) {
        showMessage(teamtext::kNotSent, MessageType::Error);
        return;
    }
    const PendingRequest request = m_requests[std::size_t(row)];
    const QString requestId = request.id();
    if (m_busyRequests.contains(requestId) || !m_teamId)
        return;
    // Blocks a second answer to the same request, accept or decline, until the reply comes; other
    // requests can still be answered.
    m_busyRequests.insert(requestId);
    callStarted();
    QPointer<TeamMembersScreen> self(this);
    const QString teamId = *m_teamId;
    m_services.backend.answerRequest(m_kind, request, approve,
                                     [self, requestId, teamId, approve](const TeamReply& reply) {
        if (!self)
            return;
        self->callEnded();
        self->m_busyRequests.remove(requestId);
        self->showReply(reply);
        if (!reply.accepted())
            return;
        // Done before the team check: an approval outdates cached answers even when the screen has
        // moved on to another team.
        if (approve)
            self->m_services.backend.clearCache();
        if (self->m_teamId != teamId)
            return;
        // Removed by id, as the requests may have been loaded anew and the rows moved since the
        // click.
        std::vector<PendingRequest> remaining = self->m_requests;
        std::erase_if(remaining, [&](const PendingRequest& r) { return r.id() == requestId; });
        self->showRequests(std::move(remaining));
        self->loadMembers();
    });
}

// ---- Loader and messages ----

void TeamMembersScreen::callStarted()
{
    // Two loads running together take the count to 2: only the step from 0 to 1 shows the loader,
    // and only the step from 1 to 0 hides it.
    if (m_callsRunning++ == 0 && m_services.showLoader)
        m_services.showLoader(true);
}

void TeamMembersScreen::callEnded()
{
    if (m_callsRunning > 0 && --m_callsRunning == 0 && m_services.showLoader)
        m_services.showLoader(false);
}

void TeamMembersScreen::showMessage(const QString& message, MessageType type)
{
    // Without a shared banner the message is dropped.
    if (auto* banner = widgets::sharedErrorMessageView())
        banner->show(message, type, bannerSeconds);
}

void TeamMembersScreen::showReply(const TeamReply& reply)
{
    // A reply without a message shows nothing, whether accepted or not.
    if (reply.message)
        showMessage(*reply.message, reply.accepted() ? MessageType::Info : MessageType::Error);
}

}  // namespace velmora
