/*
 * Switches the tab between a sign-in prompt and the teams area, and inside that area between team
 * details, a no-team text and a load-failure note. screenDidAppear picks the state and starts
 * fetchTeams; the answer passes through showTeamList to the selector, whose teamSelected signal
 * hands the chosen team to the ranking, the best times, the top members and the statistics. The
 * statistics panel's signals then drive the ranking. Notifications and the team list answer check
 * a weak pointer to m_alive first, so they do nothing once the screen is gone. Setting the window
 * height also empties the team bar, so the height has to be settled before teams are shown.
 */
#include "ui/teams/teamsscreen.h"

#include "account/sessionkeys.h"
#include "foundation/constants.h"
#include "foundation/executor.h"
#include "foundation/log.h"
#include "foundation/userdefaults.h"
#include "server/serversettings.h"
#include "teams/teaminfo.h"
#include "teams/teamlist.h"
#include "teams/teamsbackend.h"
#include "ui/shell/masterviewcontroller.h"
#include "ui/shell/screenfactories.h"
#include "ui/shell/tabdisplay.h"
#include "ui/stats/besttimesviewwrapper.h"
#include "ui/teams/arealoader.h"
#include "ui/teams/teamranking.h"
#include "ui/teams/teamselector.h"
#include "ui/teams/teamstatspanel.h"
#include "ui/teams/teamsviewparts.h"
#include "ui/teams/topmembersview.h"
#include "widgets/flatbutton.h"
#include "widgets/hoverableflatbuttonview.h"
#include "widgets/scrollingtext.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace velmora {

using namespace teamsview;

namespace {
constexpr int bestTimesHeight = 104;
constexpr int descriptionLines = 4;

// The painted title keeps its leading space before "Private"; the name screen readers say has none.
QString teamPrivacyTitle(bool isPrivate) { return isPrivate ? QStringLiteral(" Private") : QStringLiteral("Public"); }

// Also called with false while the interface is built, so the button has a title before the first
// team is selected.
void showPrivacy(QPushButton* button, bool isPrivate)
{
    const QString title = teamPrivacyTitle(isPrivate);
    button->setText(title);
    button->setAccessibleName(title.trimmed());
}
}  // namespace

TeamsScreen::TeamsScreen(TeamsServices services, QWidget* parent)
    : BaseViewController(parent)
    , m_services(services)
    , m_originalSize(ScreenFactories::tabSize(TabIdentifier::TeamsTabID))
{
    setObjectName(QStringLiteral("TeamsScreen"));
    resize(m_originalSize);
    // Must come before the observers are registered: their reactions use m_stats, m_selector and
    // the views without null checks.
    buildInterface();
    if (m_services.backend.isConfigured())
        m_services.backend.clearCache();  // the first team list comes from the server
    // A pushed change of the user's requests or invitations: the open child screen shows old data.
    observe(notifications::InvitationStatus, [this] { m_services.management.closeChild(); });
    observe(notifications::LiveChannelAuthorized, [this] { m_stats->channelAuthorized(); });
    // Clearing the cache first makes the fetch below ask the server. This runs whether or not the
    // tab is visible, unlike the user-state reaction below.
    observe(notifications::EmailVerificationSuccessful, [this] {
        m_services.backend.clearCache();
        m_selector->forgetSelection(std::nullopt);
        fetchTeams();
    });
    // The tab shown while the stored user was still loading (or as the sign-in ended) shows what the
    // user is now: the teams, or their load's failure, in place of the sign-in prompt, and the reverse.
    observe(notifications::UserStateDidChange, [this] {
        // Acts only when the prompt on display disagrees with the user's state, so repeated
        // notifications do not refetch. Example: prompt visible (true) and asksToSignIn false
        // differ, so screenDidAppear swaps in the teams; both true, nothing happens. The screen's
        // own isVisible is tested first because a child of a hidden screen reports itself
        // invisible whatever its own flag says, which would make the comparison meaningless.
        const bool asksToSignIn = tabDisplayFor(m_services.userState()) == TabDisplay::AskToSignIn;
        if (isVisible() && m_services.backend.isConfigured() && customLoginView->isVisible() != asksToSignIn)
            screenDidAppear();
    });
    observe(notifications::SignInDidChange, [this] {
        std::weak_ptr<bool> alive = m_alive;
        // The work is put on the main queue instead of running inside the notification, so the
        // check made by observe is already old when it starts. That is why the weak pointer is
        // taken again and tested inside the block.
        mainQueue().async([this, alive] {
            if (alive.expired())
                return;
            // Nothing of the sign-in that ended stays open for the next one, which finds its own teams.
            m_services.management.closeChildrenWithoutReload();
            // Everything tied to the previous user is dropped before screenDidAppear can load for
            // the next one; the order matters, since a reset after that call would wipe what it
            // had just set up.
            m_selector->forgetSelection(std::nullopt);
            resetTeamButtons();
            m_stats->reset();
            m_ranking->forgetPictures();
            // Assigns into the existing member, so the object passed to the top members and the
            // ranking at build time keeps its address.
            m_thumbnails = MemberThumbnails();
            setCompactWindowSize();
            if (isVisible())
                screenDidAppear();
        });
    });
    // Compact before anything is fetched, so a fast answer cannot be undone by it.
    setCompactWindowSize();
}

TeamsScreen::~TeamsScreen()
{
    // Expires the weak pointers first, so a callback that fires during the teardown below returns
    // at once. The child widgets are still alive here; QWidget's destructor deletes them only
    // after this body and the members are done, which is why the loader needs its own delete while
    // contentView exists.
    m_alive.reset();
    m_stats->stop();
    // Before the area it watches.
    delete std::exchange(m_loader, nullptr);
}

// Registers a reaction that runs on the main queue and is skipped once m_alive has been reset. The
// token is wrapped and kept in m_observers, so registrations live as long as the screen and need
// no separate bookkeeping by callers.
void TeamsScreen::observe(const QString& name, std::function<void()> reaction)
{
    std::weak_ptr<bool> alive = m_alive;
    auto token = m_services.notifications.addObserver(name, nullptr, &mainQueue(),
                                                      [alive, reaction = std::move(reaction)](const Notification&) {
                                                          if (!alive.expired())
                                                              reaction();
                                                      });
    m_observers.emplace_back(m_services.notifications, token);
}

QString TeamsScreen::userId() const { return m_services.defaults.string(sessionkeys::userId); }

// ---- Interface ----

void TeamsScreen::buildInterface()
{
    // Builds two siblings, the prompt and contentView, and leaves both hidden; screenDidAppear
    // decides which one shows.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->addWidget(customLoginView = buildSignInPrompt());

    contentView = named(new QWidget, QStringLiteral("contentView"));
    auto* content = new QVBoxLayout(contentView);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(6);
    m_selector = new TeamSelector;
    connect(m_selector, &TeamSelector::teamSelected, this, &TeamsScreen::teamSelected);
    // Choosing the selected team again does not go through teamSelected: the details are shown and
    // the ranking is reloaded, while the statistics and best times keep their current selection.
    connect(m_selector, &TeamSelector::teamReselected, this, [this] {
        teamDetailsView->show();
        m_ranking->reload();
    });
    connect(m_selector, &TeamSelector::addClicked, this, [this] {
        if (customLoginView->isVisible())
            return;
        // The no-team text gives way to the find-or-create screen. showTeamList brings it back if
        // the next list is still empty.
        noTeamOnboardView->hide();
        perform(TeamAction::findOrCreate, std::nullopt);
    });
    connect(m_selector, &TeamSelector::leaveClicked, this,
            [this](const UserTeam& team) { perform(TeamAction::leave, team); });
    content->addWidget(m_selector);

    noTeamOnboardView = named(new QWidget, QStringLiteral("noTeamOnboardView"));
    auto* onboard = new QVBoxLayout(noTeamOnboardView);
    auto* onboardText = label(QStringLiteral("noTeamOnboardText"),
                              tr("You are not in a team yet. Join a team to compare your week with others, or "
                                 "create your own."));
    onboardText->setWordWrap(true);
    onboardText->setAlignment(Qt::AlignCenter);
    onboard->addWidget(onboardText);
    noTeamOnboardView->hide();
    content->addWidget(noTeamOnboardView);

    // A team list the server did not give: said here, where the teams would be, and asked for again when the
    // user comes back to the tab.
    loadFailedText = new widgets::LoadFailedNote(tr("Your teams"));
    content->addWidget(loadFailedText);

    content->addWidget(teamDetailsView = buildTeamDetails());
    teamDetailsView->hide();
    // The room below the team bar: the team's details take it while they show (their ranking grows into it).
    content->addStretch(1);
    // Installed after the initial hide, so that hide does not reach eventFilter. It does not need
    // to: the details were added with stretch 0 and the trailing spacer with 1, which is already
    // the hidden arrangement.
    teamDetailsView->installEventFilter(this);
    layout->addWidget(contentView);
    contentView->hide();
    m_loader = new AreaLoader(contentView);
}

QWidget* TeamsScreen::buildSignInPrompt()
{
    auto* view = named(new QWidget, QStringLiteral("customLoginView"));
    auto* layout = new QVBoxLayout(view);
    layout->addStretch(1);
    signInText = label(QStringLiteral("signInText"), tr("Sign in to see your teams, their goals and rankings."));
    signInText->setAlignment(Qt::AlignCenter);
    signInText->setWordWrap(true);
    layout->addWidget(signInText);
    createAccountButton = button(QStringLiteral("createAccountButton"), tr("Sign in or create an account"));
    connect(createAccountButton, &QPushButton::clicked, this, [this] {
        m_selector->forgetSelection(std::nullopt);
        // This screen opens no sign-in itself; it only posts the notification and leaves the rest
        // to its observers.
        m_services.notifications.post(notifications::UserDidLogout);
    });
    layout->addWidget(createAccountButton, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    view->hide();
    return view;
}

QWidget* TeamsScreen::buildTeamDetails()
{
    auto* view = named(new QWidget, QStringLiteral("teamDetailsView"));
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    auto* header = new QHBoxLayout;
    privateButton = button(QStringLiteral("privateButton"), QString());
    showPrivacy(privateButton, false);
    privateButton->setFlat(true);
    // It only says the team's privacy: nothing to press, so no stop of the Tab chain.
    privateButton->setFocusPolicy(Qt::NoFocus);
    privateButton->setStyleSheet(QStringLiteral("color: white;"));
    settingsButton = button(QStringLiteral("settingsButton"), tr("Settings"));
    inviteMemberButton = button(QStringLiteral("inviteMemberButton"), tr("Invite member"));
    newMemberRequestButton = button(QStringLiteral("newMemberRequestButton"), QString());
    newMemberRequestButton->hide();
    connect(settingsButton, &QPushButton::clicked, this, [this] { perform(TeamAction::settings, m_currentTeam); });
    connect(inviteMemberButton, &QPushButton::clicked, this, [this] { perform(TeamAction::invite, m_currentTeam); });
    connect(newMemberRequestButton, &QPushButton::clicked, this,
            [this] { perform(TeamAction::pendingRequests, m_currentTeam); });
    header->addWidget(privateButton);
    header->addWidget(settingsButton);
    header->addWidget(inviteMemberButton);
    header->addWidget(newMemberRequestButton);
    header->addStretch(1);
    layout->addLayout(header);
    biographyText = named(new widgets::ScrollingText(descriptionLines), QStringLiteral("biographyText"));
    biographyText->setAccessibleName(tr("Team description"));
    layout->addWidget(biographyText);

    m_stats = new TeamStatsPanel(
        TeamStatsPanel::Services{m_services.backend, m_services.clock, m_services.userState, m_services.timerScale});
    connect(m_stats, &TeamStatsPanel::pendingRequestsRead, this, &TeamsScreen::showPendingRequests);
    layout->addWidget(m_stats);

    m_topMembers = new TopMembersView(m_services.backend, m_thumbnails);
    layout->addWidget(m_topMembers);

    m_ranking = new TeamRanking(TeamRanking::Services{m_services.backend, m_services.clock, m_thumbnails,
                                                      [this] { return userId(); }, m_services.timerScale});
    connect(m_ranking, &TeamRanking::offerClicked, this, [this](RankedMemberRow::Offer offer) {
        perform(offer == RankedMemberRow::Offer::admin ? TeamAction::adminOffers : TeamAction::ownerOffers,
                m_currentTeam);
    });
    // The ranking depends on the statistics panel for private teams' members and for its retry
    // rhythm: a tick without an answer reloads it, an answer reloads it only if its last load
    // failed, and missing statistics are reported so that it does not wait for members that will
    // not come.
    connect(m_stats, &TeamStatsPanel::privateMembersRead, m_ranking, &TeamRanking::setPrivateMembers);
    connect(m_stats, &TeamStatsPanel::tickWithoutAnswer, m_ranking, &TeamRanking::reload);
    connect(m_stats, &TeamStatsPanel::statsAnswered, m_ranking, &TeamRanking::reloadIfFailed);
    connect(m_stats, &TeamStatsPanel::statsMissing, m_ranking, &TeamRanking::privateMembersMissing);
    layout->addWidget(m_ranking, 1);

    bestTimesGraphContainerView = named(
        new BestTimesViewWrapper(m_services.clock,
                                 [this](const QString& teamId, BestTimesViewWrapper::Completion done) {
                                     m_services.backend.fetchBestTimes(teamId, std::move(done));
                                 }),
        QStringLiteral("bestTimesGraphContainerView"));
    bestTimesGraphContainerView->setupGraphHostingView();
    bestTimesGraphContainerView->setFixedHeight(bestTimesHeight);
    bestTimesGraphContainerView->hide();
    layout->addWidget(bestTimesGraphContainerView);
    return view;
}

// Moves the spare height between the details and the spacer at the bottom: details shown gives 1
// and 0, details hidden gives 0 and 1. The ToParent events are used because they follow the
// widget's own show and hide calls even while contentView is hidden, and do not fire when only an
// ancestor changes. The event is passed on, never swallowed.
bool TeamsScreen::eventFilter(QObject* watched, QEvent* event)
{
    const bool shownOrHidden = event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent;
    if (watched == teamDetailsView && shownOrHidden) {
        auto* content = static_cast<QBoxLayout*>(contentView->layout());
        const bool shown = event->type() == QEvent::ShowToParent;
        content->setStretchFactor(teamDetailsView, shown ? 1 : 0);
        // Relies on the spacer being the last item of the layout; a widget appended after it would
        // receive this stretch instead.
        content->setStretch(content->count() - 1, shown ? 0 : 1);
    }
    return BaseViewController::eventFilter(watched, event);
}

// Common gate for the buttons and signals. An unavailable action is ignored, and so is one without
// a team, except findOrCreate, which a user in no team must be able to start.
void TeamsScreen::perform(TeamAction action, const std::optional<UserTeam>& team)
{
    if (!m_services.management.isAvailable(action))
        return;
    if (action != TeamAction::findOrCreate && !team)
        return;
    m_services.management.perform(action, team, *this);
}

void TeamsScreen::forgetSelection(const std::optional<QString>& selectTeamId)
{
    m_selector->forgetSelection(selectTeamId);
}

// Gives the selected team's button, else the first one in the bar, else null when the bar is
// empty, so callers must handle null.
QWidget* TeamsScreen::firstControl()
{
    const auto& buttons = m_selector->teamButtons();
    for (auto* view : buttons) {
        if (m_selector->selectedTeamId() == view->teamId)
            return view->buttonToAdd();
    }
    return buttons.empty() ? nullptr : buttons.front()->buttonToAdd();
}

void TeamsScreen::showLoader(bool shown)
{
    m_requestRunning = shown;
    updateLoader();
}

// The team list and a request of the team screens each show the loader until their own answer.
void TeamsScreen::updateLoader()
{
    // Either flag alone keeps the loader up: if a request ends while the list is still being
    // fetched, false || true leaves it shown. The pointer is null until buildInterface has
    // finished and again once the destructor has deleted the loader.
    if (m_loader)
        m_loader->setShown(m_fetchingTeams || m_requestRunning);
}

void TeamsScreen::didReceiveTeamStats(const QVariantMap& stats) { m_stats->receive(stats); }

// ---- Life cycle ----

void TeamsScreen::screenDidAppear()
{
    m_stats->resetAttempts();
    if (!m_services.backend.isConfigured()) {
        setText(signInText, server::serverNotSetUpFor(server::noServerConfiguredMessage()));
        createAccountButton->hide();
        customLoginView->show();
        contentView->hide();
        resetTeamButtons();
        setCompactWindowSize();
        return;
    }
    if (tabDisplayFor(m_services.userState()) == TabDisplay::AskToSignIn) {
        // Needed because the branch for an unconfigured server hides this button.
        createAccountButton->show();
        customLoginView->show();
        resetTeamButtons();
        contentView->hide();
        setCompactWindowSize();
        return;
    }
    contentView->show();
    customLoginView->hide();
    // What failed to load on the dashboard or on a child screen over it is asked for again.
    widgets::LoadFailedNote::retryFailedWithin(*this);
    // A child screen lies over the dashboard: it stays as it was left, and so does what is under it.
    if (m_services.management.hasOpenChild())
        return;
    // isHidden reads the widget's own flag, not its ancestors'. A user last seen without a team
    // keeps the compact height while the list is fetched again, instead of the window growing and
    // shrinking back.
    if (noTeamOnboardView->isHidden())
        restoreWindowSize();
    fetchTeams();
    m_ranking->reload();
}

void TeamsScreen::setCompactWindowSize()
{
    // Besides resizing, this stops the statistics and empties the team bar. Call it before showing
    // teams, not after, or the new buttons are lost; restoreWindowSize has the same effect.
    m_stats->stop();
    resetTeamButtons();
    requestHeight(compactHeight);
}

void TeamsScreen::restoreWindowSize()
{
    m_stats->stop();
    resetTeamButtons();
    requestHeight(m_originalSize.height());
}

void TeamsScreen::requestHeight(int height)
{
    m_requestedHeight = height;
    const int width = m_originalSize.width();
    // The size is also stored in the master controller's table when there is one; a missing
    // provider or a null result skips only that step, and the window is still asked to change.
    if (MasterViewController* master = m_services.master ? m_services.master() : nullptr)
        master->viewControllerSizes[rawValue(TabIdentifier::TeamsTabID)] = QRect(0, 0, width, height);
    updateWindowSize(true, TabIdentifier::TeamsTabID, width, height);
}

void TeamsScreen::resetTeamButtons()
{
    newMemberRequestButton->hide();
    m_selector->clear();
    m_ranking->reload();
}

// ---- Team list and selection ----

void TeamsScreen::fetchTeams()
{
    m_stats->resetAttempts();
    // Repeated here because reloadTeams and the e-mail verification reaction arrive without
    // passing through screenDidAppear's check.
    if (!m_services.backend.isConfigured())
        return;
    // Set before the request, since a cached answer can run the callback inside the call below and
    // must find the flag to lower.
    m_fetchingTeams = true;
    // From the next turn of the event loop: a team list the cache answers comes first and shows no loader.
    QMetaObject::invokeMethod(this, &TeamsScreen::updateLoader, Qt::QueuedConnection);
    std::weak_ptr<bool> alive = m_alive;
    m_services.backend.fetchTeams(userId(), [this, alive](const GraphQLResult<GetTeamsQuery::Data>& result) {
        if (alive.expired())
            return;
        // Lowered before the result is examined, so a cancelled request also releases the loader.
        // Cancellation otherwise leaves the screen as it is, without an error or a new list.
        m_fetchingTeams = false;
        updateLoader();
        if (result.cancelled())
            return;
        if (!result.succeeded()) {
            LOG_INFO(QStringLiteral("FetchTeams failed: ") + result.error);
            showError(result.error);
            showTeamList(std::nullopt);
            return;
        }
        withdrawServerFailure();
        loadFailedText->loaded();
        showTeamList(result.data);
    });
}

void TeamsScreen::showTeamList(const std::optional<GetTeamsQuery::Data>& answer)
{
    // No answer and an empty answer differ: nullopt means the load failed and shows the failure
    // note, while a list with no usable entries leads to the no-team text below.
    if (!answer) {
        m_selector->clear();
        noTeamOnboardView->hide();
        teamDetailsView->hide();
        setCompactWindowSize();
        loadFailedText->failed();
        return;
    }
    std::vector<UserTeam> teams;
    if (const auto list = answer->records()) {
        // Entries can be null and are skipped, so a list of only null entries counts as no team.
        for (const auto& team : *list) {
            if (team)
                teams.push_back(*team);
        }
    }
    if (!teams.empty()) {
        restoreWindowSize();
        noTeamOnboardView->hide();
    } else {
        setCompactWindowSize();
        noTeamOnboardView->show();
        teamDetailsView->hide();
    }
    // Stored before the selector gets the teams, because teamSelected loads the memberships from
    // the same defaults to find the user's member id.
    rememberMemberships(m_services.defaults, *answer);
    m_selector->showTeams(teams, m_services.management.isAvailable(TeamAction::findOrCreate),
                          m_services.management.isAvailable(TeamAction::leave));
    // The team bar, made just now, lies above the team's own controls.
    orderTabChain({m_selector, teamDetailsView});
}

void TeamsScreen::teamSelected(const UserTeam& team)
{
    teamDetailsView->show();
    // Kept as a copy for the settings, invite, request and offer actions, which run later and act
    // on whichever team was selected last.
    m_currentTeam = team;
    const bool isPrivate = isPrivateTeam(team);
    QString memberId;
    // For a private team the ranking gets an empty member id. For a public one the id is looked up
    // by team, and stays empty when no memberships are stored or this team is not among them.
    if (!isPrivate) {
        const auto memberships = TeamInfo::load(m_services.defaults).value_or(TeamMemberships{});
        const auto mine = memberships.find(team.id());
        memberId = mine == memberships.end() ? QString() : mine->second;
    }
    // The ranking takes its new height before the best times show, so the window never has to hold both.
    m_ranking->select(team, memberId);
    biographyText->setText(team.bio().value_or(QString()));
    showPrivacy(privateButton, isPrivate);
    bestTimesGraphContainerView->setVisible(isPrivate);
    showControlsFor(team);
    // A team without an id skips the best times and top members, which are selected by team; the
    // ranking and statistics are still told of the selection.
    if (!team.id().isEmpty()) {
        if (isPrivate)
            bestTimesGraphContainerView->updateSelectedTeam(team);
        m_topMembers->select(team);
    }
    m_stats->select(team);
}

void TeamsScreen::showControlsFor(const UserTeam& team)
{
    // Role decides what is visible, availability what is enabled. Example: a plain member of a
    // team with usersCanInvite true sees the invite button but not settings; an unset
    // usersCanInvite counts as false.
    const bool ownerOrAdmin = VelmoraUtils::isUserOwnerOrAdmin(team);
    const bool mayInvite = ownerOrAdmin || team.usersCanInvite().value_or(false);
    settingsButton->setVisible(ownerOrAdmin);
    inviteMemberButton->setVisible(mayInvite);
    settingsButton->setEnabled(m_services.management.isAvailable(TeamAction::settings));
    inviteMemberButton->setEnabled(m_services.management.isAvailable(TeamAction::invite));
    // Only enabled or disabled here; whether it shows is decided by showPendingRequests when the
    // statistics panel reports.
    newMemberRequestButton->setEnabled(m_services.management.isAvailable(TeamAction::pendingRequests));
}

// An empty title means there is nothing to show and hides the button; its old text stays on it
// unseen until the next title replaces it.
void TeamsScreen::showPendingRequests(const QString& title)
{
    if (!title.isEmpty())
        setTitle(newMemberRequestButton, title);
    newMemberRequestButton->setVisible(!title.isEmpty());
}

}  // namespace velmora
