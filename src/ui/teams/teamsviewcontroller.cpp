/*
 * Runs the Teams tab: a row of team buttons and, below it, the selected team's live statistics,
 * top members and ranking or best times. Appearing on screen picks the sign-in prompt or the
 * dashboard and fetches the team list; the list rebuilds the buttons and ends by selecting a team,
 * which starts that team's requests. Buttons and teams are parallel lists whose entry 0 is the
 * join-or-create entry, so teams start at index 1. Answers arrive later, so their callbacks check
 * that the screen still lives, and a team's answers are matched against the current selection.
 */
#include "ui/teams/teamsviewcontroller.h"

#include "account/sessionkeys.h"
#include "foundation/constants.h"
#include "foundation/executor.h"
#include "foundation/log.h"
#include "foundation/userdefaults.h"
#include "server/connectionfailure.h"
#include "server/serversettings.h"
#include "teams/teaminfo.h"
#include "teams/teamlist.h"
#include "teams/teamsbackend.h"
#include "teams/teamstanding.h"
#include "ui/shell/masterviewcontroller.h"
#include "ui/shell/screenfactories.h"
#include "ui/stats/besttimesviewwrapper.h"
#include "ui/teams/rankedmembersmodel.h"
#include "ui/teams/teammanagement.h"
#include "widgets/errormessageview.h"
#include "widgets/flatbutton.h"
#include "widgets/hoverableflatbuttonview.h"
#include "widgets/imagehelpers.h"
#include "widgets/imageview.h"
#include "widgets/screenpanel.h"
#include "widgets/speedometerview.h"
#include "widgets/spinner.h"
#include "widgets/widgetimages.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace velmora {

namespace {
// Fills the id of list entry 0, which is no team. Clicks recognise that entry by its index, not by
// this id.
const QString addEntryId = QStringLiteral("addButton");
const QString offlineMessage = QStringLiteral("The Internet connection appears to be offline.");
const QColor darkButton(0x22, 0x2a, 0x3a);
const QColor selectedButton(0x3d, 0x5a, 0x9e);
const QColor addButtonColor(0x5b, 0x3d, 0x9e);
const QColor goalColor(255, 193, 25);
constexpr int bannerSeconds = 5;
constexpr int publicRankingHeight = 167;
// A private team's smaller ranking makes room for the best-times graph: 70 + 6 spacing + 104 = 180
// pixels, against 167 for a public team's ranking alone.
constexpr int privateRankingHeight = 70;
constexpr int bestTimesHeight = 104;
// How long a ranked page is awaited before the ranking says it could not be loaded (the request's own
// time-out, so the wait ends with the tab's sentence, not the network's).
constexpr double rankingWaitSeconds = 60;
const QString staleStatsText = QStringLiteral("Could not update: what you see may be out of date.");
const QString missingStatsText = QStringLiteral("The statistics could not be loaded.");

// Hands the same pointer back, so a widget can be created, named and assigned to its member in one
// expression.
template <class W>
W* named(W* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

QLabel* label(const QString& name, const QString& text = {})
{
    auto* field = named(new QLabel, name);
    field->setTextFormat(Qt::PlainText);  // names, bios and messages from outside are never markup
    field->setText(text);
    field->setAccessibleName(text);
    return field;
}

// The accessible name does not follow the text by itself once it has been set. Changing a label
// with QLabel::setText() alone would leave a screen reader with the old text.
void setText(QLabel* field, const QString& text)
{
    field->setText(text);
    field->setAccessibleName(text);
}

void setTitle(QAbstractButton* button, const QString& title)
{
    button->setText(title);
    button->setAccessibleName(title);
}

QPushButton* button(const QString& name, const QString& title)
{
    auto* control = named(new QPushButton, name);
    setTitle(control, title);
    return control;
}

// The goal icon: a cup drawn in white, so the fill tints it from the bottom.
QImage goalIcon()
{
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // An alpha of 90 out of 255 leaves the untinted cup about a third opaque.
    painter.setBrush(QColor(255, 255, 255, 90));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(10, 4, 28, 26), 6, 6);
    painter.drawRect(QRectF(21, 30, 6, 8));
    painter.drawRoundedRect(QRectF(13, 38, 22, 6), 2, 2);
    return image;
}

QImage placeholderPicture() { return widgets::namedImage(QStringLiteral("white-circle"), QSize(50, 50)); }

widgets::Spinner* waitSpinner(const QString& name, const QString& accessibleName, int side)
{
    auto* spinner = named(new widgets::Spinner, name);
    spinner->setFixedSize(side, side);
    // The proportions follow the side length: a side of 16 gives stars of 2 by 4 at a distance of
    // about 5.3, a side of 32 gives 4 by 8 at about 10.7.
    spinner->setStarSize(QSizeF(side / 8.0, side / 4.0));
    spinner->setDistance(side / 3.0);
    spinner->setForeground(Qt::white);
    spinner->setBackground(Qt::transparent);
    spinner->setAccessibleName(accessibleName);
    spinner->hide();
    return spinner;
}

QString teamPrivacyTitle(bool isPrivate) { return isPrivate ? QStringLiteral(" Private") : QStringLiteral("Public"); }
}  // namespace

// The hooks capture this before m_rankedModel exists, so nothing may start the cycle until
// buildInterface() has made the model. The reset and the compact size further down also write to
// built widgets and must stay behind that call.
TeamsViewController::TeamsViewController(TeamsServices services, QWidget* parent)
    : BaseViewController(parent)
    , m_services(services)
    , m_cycle(services.clock, TeamStatsCycle::tickSeconds * services.timerScale,
              TeamStatsCycle::Hooks{
                  [this] { return m_services.userState() == UserState::Authorized; },
                  [this](const QString& teamId) { m_services.backend.requestTeamStats(teamId); },
                  [this] { m_rankedModel->reload(); },
                  [this] { showError(offlineMessage); },
              })
    , m_originalSize(ScreenFactories::placeholderSize(TabIdentifier::TeamsTabID))
{
    setObjectName(QStringLiteral("TeamsViewController"));
    resize(m_originalSize);
    buildInterface();
    resetTeamStatsView();
    if (m_services.backend.isConfigured())
        m_services.backend.clearCache();  // the first team list comes from the server
    // A pushed change of the user's requests or invitations: the open child screen shows old data.
    observe(notifications::InvitationStatus, [this] { m_services.management.closeChild(); });
    // With button and index forgotten, the next list selects index 1, its first team.
    // m_selectedTeamId may still hold an id, but it is looked at only when an index is remembered.
    observe(notifications::EmailVerificationSuccessful, [this] {
        m_services.backend.clearCache();
        m_lastSelectedButton.clear();
        m_lastSelectedIndex.reset();
        fetchTeams();
    });
    observe(notifications::UserDidLogout, [this] {
        std::weak_ptr<bool> alive = m_alive;
        // The clean-up is queued once more instead of running inside the notification. The screen
        // can be destroyed between the two, so this step needs an alive check of its own besides
        // the one in observe().
        mainQueue().async([this, alive] {
            if (alive.expired())
                return;
            // Nothing of the signed-out account stays open for the next one.
            m_services.management.closeChildrenWithoutReload();
            resetTeamButtons();
            resetTeamStatsView();
            setCompactWindowSize();
        });
    });
    // Compact before anything is fetched, so a fast answer cannot be undone by it.
    setCompactWindowSize();
}

TeamsViewController::~TeamsViewController()
{
    // The callbacks hold weak pointers to this flag. It goes first, so that anything still queued
    // or running late finds it expired and returns without using the screen.
    m_alive.reset();
    m_cycle.stop();
}

void TeamsViewController::observe(const QString& name, std::function<void()> reaction)
{
    // The handler is delivered through the main queue and may already be waiting there when the
    // screen is destroyed, so it tests the flag before it runs the reaction.
    std::weak_ptr<bool> alive = m_alive;
    auto token = m_services.notifications.addObserver(name, nullptr, &mainQueue(),
                                                      [alive, reaction = std::move(reaction)](const Notification&) {
                                                          if (!alive.expired())
                                                              reaction();
                                                      });
    m_observers.emplace_back(m_services.notifications, token);
}

QString TeamsViewController::userId() const { return m_services.defaults.string(sessionkeys::userId); }

// ---- Interface ----

void TeamsViewController::buildInterface()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->addWidget(customLoginView = buildSignInPrompt());

    contentView = named(new QWidget, QStringLiteral("contentView"));
    auto* content = new QVBoxLayout(contentView);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(6);
    teamsButtonScrollView = named(new QScrollArea, QStringLiteral("teamsButtonScrollView"));
    teamsButtonScrollView->setFrameShape(QFrame::NoFrame);
    teamsButtonScrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    teamsButtonScrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    teamsButtonScrollView->setWidgetResizable(true);
    teamsButtonScrollView->setFixedHeight(40);
    teamsButtonRow = named(new QWidget, QStringLiteral("teamsButtonRow"));
    teamsButtonLayout = new QHBoxLayout(teamsButtonRow);
    teamsButtonLayout->setContentsMargins(0, 0, 0, 0);
    teamsButtonLayout->setSpacing(6);
    // The trailing stretch keeps the buttons to the left. populateTeamButtons() inserts each
    // button at its own index, in front of the stretch.
    teamsButtonLayout->addStretch(1);
    teamsButtonScrollView->setWidget(teamsButtonRow);
    content->addWidget(teamsButtonScrollView);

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

    content->addWidget(teamDetailsView = buildTeamDetails());
    teamDetailsView->hide();
    content->addStretch(1);
    layout->addWidget(contentView);
    // Prompt and dashboard both start hidden; screenDidAppear() shows one of them once it knows
    // the server configuration and the user's state.
    contentView->hide();
}

QWidget* TeamsViewController::buildSignInPrompt()
{
    auto* view = named(new QWidget, QStringLiteral("customLoginView"));
    auto* layout = new QVBoxLayout(view);
    layout->addStretch(1);
    signInText = label(QStringLiteral("signInText"), tr("Sign in to see your teams, their goals and rankings."));
    signInText->setAlignment(Qt::AlignCenter);
    signInText->setWordWrap(true);
    layout->addWidget(signInText);
    createAccountButton = button(QStringLiteral("createAccountButton"), tr("Sign in or create an account"));
    // The button posts the logout notification that this screen observes too, so the constructor's
    // clean-up runs as well. The selection is dropped here because that clean-up leaves the
    // remembered button and index alone.
    connect(createAccountButton, &QPushButton::clicked, this, [this] {
        m_lastSelectedButton.clear();
        m_lastSelectedIndex.reset();
        m_services.notifications.post(notifications::UserDidLogout);
    });
    layout->addWidget(createAccountButton, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    view->hide();
    return view;
}

QWidget* TeamsViewController::buildTeamDetails()
{
    auto* view = named(new QWidget, QStringLiteral("teamDetailsView"));
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    auto* header = new QHBoxLayout;
    privateButton = button(QStringLiteral("privateButton"), teamPrivacyTitle(false));
    privateButton->setFlat(true);
    privateButton->setStyleSheet(QStringLiteral("color: white;"));
    settingsButton = button(QStringLiteral("settingsButton"), tr("Settings"));
    inviteMemberButton = button(QStringLiteral("inviteMemberButton"), tr("Invite member"));
    newMemberRequestButton = button(QStringLiteral("newMemberRequestButton"), QString());
    newMemberRequestButton->hide();
    // m_currentTeam is read when the button is clicked, not when it is built, so the three header
    // buttons act on the team selected at that moment. Before any selection it is empty and
    // perform() returns.
    connect(settingsButton, &QPushButton::clicked, this, [this] { perform(TeamAction::settings, m_currentTeam); });
    connect(inviteMemberButton, &QPushButton::clicked, this, [this] { perform(TeamAction::invite, m_currentTeam); });
    connect(newMemberRequestButton, &QPushButton::clicked, this, [this] { perform(TeamAction::pendingRequests, m_currentTeam); });
    header->addWidget(privateButton);
    header->addWidget(settingsButton);
    header->addWidget(inviteMemberButton);
    header->addWidget(newMemberRequestButton);
    header->addStretch(1);
    layout->addLayout(header);
    biographyText = label(QStringLiteral("biographyText"));
    biographyText->setWordWrap(true);
    layout->addWidget(biographyText);
    layout->addWidget(buildStatsPanel());

    auto* strip = new QHBoxLayout;
    strip->setSpacing(4);
    // Object names count from 1 while the array counts from 0: memberPics[0] is "memberPic1". The
    // array must have room for kTopMembersCount pictures.
    for (int i = 0; i < kTopMembersCount; ++i) {
        auto* picture = named(new widgets::ImageView, QStringLiteral("memberPic%1").arg(i + 1));
        picture->setFixedSize(36, 36);
        picture->setCircular(true);
        picture->setAccessibleName(tr("Top member %1").arg(i + 1));
        memberPics[std::size_t(i)] = picture;
        strip->addWidget(picture);
    }
    plusMemberLabel = label(QStringLiteral("plusMemberLabel"));
    strip->addWidget(plusMemberLabel);
    strip->addStretch(1);
    layout->addLayout(strip);

    layout->addWidget(buildRankingArea());
    bestTimesGraphContainerView = named(
        new BestTimesViewWrapper(m_services.clock,
                                 [this](const QString& teamId, BestTimesViewWrapper::Completion done) {
                                     m_services.backend.fetchBestTimes(teamId, std::move(done));
                                 }),
        QStringLiteral("bestTimesGraphContainerView"));
    bestTimesGraphContainerView->setupGraphHostingView();
    bestTimesGraphContainerView->setFixedHeight(bestTimesHeight);
    // Stays hidden until layOutForPrivacy() shows it for a private team; only those get their best
    // times loaded, by selectTeam().
    bestTimesGraphContainerView->hide();
    layout->addWidget(bestTimesGraphContainerView);
    return view;
}

QWidget* TeamsViewController::buildStatsPanel()
{
    auto* panel = named(new QWidget, QStringLiteral("teamStatsPanel"));
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* numbers = new QVBoxLayout;
    // The reference parameter lets one helper create the row and also store the figure's label in
    // the member it is given.
    auto addFigure = [&](QLabel*& field, const QString& name, const QString& caption) {
        auto* row = new QHBoxLayout;
        row->addWidget(label(name + QStringLiteral("Caption"), caption));
        field = label(name);
        row->addWidget(field, 1, Qt::AlignRight);
        numbers->addLayout(row);
    };
    addFigure(totalPoints, QStringLiteral("totalPoints"), tr("Points"));
    addFigure(totalAvgPro, QStringLiteral("totalAvgPro"), tr("Average productivity"));
    addFigure(totalActiveTime, QStringLiteral("totalActiveTime"), tr("Active time"));
    auto* activity = new QHBoxLayout;
    statsSpinner = waitSpinner(QStringLiteral("statsSpinner"), tr("Loading the team's statistics"), 16);
    activity->addWidget(statsSpinner);
    memberActiveStatus = label(QStringLiteral("memberActiveStatus"));
    activity->addWidget(memberActiveStatus, 1);
    numbers->addLayout(activity);
    statsNote = label(QStringLiteral("statsNote"));
    statsNote->setWordWrap(true);
    statsNote->setStyleSheet(QStringLiteral("color: #F5C26B;"));
    statsNote->hide();
    numbers->addWidget(statsNote);
    layout->addLayout(numbers, 1);

    speedoMeterView = named(new widgets::SpeedoMeterView, QStringLiteral("speedoMeterView"));
    speedoMeterView->setFixedSize(120, 80);
    speedoMeterView->setAccessibleName(tr("Live average productivity"));
    layout->addWidget(speedoMeterView);

    teamStatsTabView = named(new QStackedWidget, QStringLiteral("teamStatsTabView"));
    auto* privateTab = named(new QWidget, QStringLiteral("private-team-view"));
    auto* goal = new QHBoxLayout(privateTab);
    teamGoalInfo = named(new widgets::ImageView, QStringLiteral("teamGoalInfo"));
    teamGoalInfo->setFixedSize(40, 40);
    goal->addWidget(teamGoalInfo);
    auto* goalTexts = new QVBoxLayout;
    goalTexts->addWidget(teamGoalTital = label(QStringLiteral("teamGoalTital")));
    goalTexts->addWidget(teamGoalPoints = label(QStringLiteral("teamGoalPoints")));
    goal->addLayout(goalTexts, 1);
    auto* publicTab = named(new QWidget, QStringLiteral("public-team-view"));
    auto* rank = new QVBoxLayout(publicTab);
    rank->addWidget(teamRankTextField = label(QStringLiteral("teamRankTextField")));
    rank->addWidget(teamPositionTextField = label(QStringLiteral("teamPositionTextField")));
    teamStarsStackView = named(new QWidget, QStringLiteral("teamStarsStackView"));
    auto* stars = new QHBoxLayout(teamStarsStackView);
    stars->setContentsMargins(0, 0, 0, 0);
    stars->setSpacing(0);
    // Must remain the last item of the row: showTeamStars() counts its insert positions from 0 and
    // relies on the stretch moving right.
    stars->addStretch(1);
    rank->addWidget(teamStarsStackView);
    teamStatsTabView->addWidget(privateTab);
    teamStatsTabView->addWidget(publicTab);
    teamStatsTabView->setMinimumWidth(160);
    layout->addWidget(teamStatsTabView, 1);

    teamIndividualStatsTabView = named(new QStackedWidget, QStringLiteral("teamIndividualStatsTabView"));
    teamIndividualStatsTabView->addWidget(named(new QWidget, QStringLiteral("private-team-view")));
    auto* performer = named(new QWidget, QStringLiteral("public-team-view"));
    auto* top = new QVBoxLayout(performer);
    top->addWidget(label(QStringLiteral("yesterdayTopPerformerCaption"), tr("Yesterday's top performer")));
    auto* who = new QHBoxLayout;
    yesterdayTopPerformerImage = named(new widgets::ImageView, QStringLiteral("yesterdayTopPerformerImage"));
    yesterdayTopPerformerImage->setFixedSize(32, 32);
    yesterdayTopPerformerImage->setCircular(true);
    who->addWidget(yesterdayTopPerformerImage);
    who->addWidget(yesterdayTopPerformerProductivity = label(QStringLiteral("yesterdayTopPerformerProductivity")), 1);
    // A long name with its figure wraps onto further lines, as the column has a fixed width of
    // 200.
    yesterdayTopPerformerProductivity->setWordWrap(true);
    top->addLayout(who);
    teamIndividualStatsTabView->addWidget(performer);
    teamIndividualStatsTabView->setFixedWidth(200);
    layout->addWidget(teamIndividualStatsTabView);
    // A private team has no top performer: its goal takes the room instead of an empty column.
    teamIndividualStatsTabView->hide();
    // Ties the column's visibility to its page: 0, the empty private page, hides it, and 1 shows
    // it. Page 0 is current before the connection is made, so no signal comes for it and the
    // hide() above sets the start state.
    connect(teamIndividualStatsTabView, &QStackedWidget::currentChanged, teamIndividualStatsTabView,
            [view = teamIndividualStatsTabView](int page) { view->setVisible(page != 0); });
    return panel;
}

QWidget* TeamsViewController::buildRankingArea()
{
    membersRankingWrapperView = named(new QWidget, QStringLiteral("membersRankingWrapperView"));
    auto* layout = new QVBoxLayout(membersRankingWrapperView);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(rankingColummLabel = label(QStringLiteral("rankingColummLabel"), tr("Ranking")));
    // Created before the delegate, the connections and showRankingStatus(), which all use it. The
    // screen is its parent, so the model is deleted along with it.
    m_rankedModel = new RankedMembersModel(
        m_thumbnails,
        [this](const QUrl& url, std::function<void(QImage)> done) { m_services.backend.loadImage(url, std::move(done)); },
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
    connect(delegate, &RankedMemberDelegate::offerMarkerClicked, this, [this](int row) {
        // Any offer other than admin opens the ownership offers, so the delegate is expected to
        // signal only for rows that carry an offer.
        const auto offer = m_rankedModel->member(row).offer;
        perform(offer == RankedMemberRow::Offer::admin ? TeamAction::adminOffers : TeamAction::ownerOffers,
                m_currentTeam);
    });
    connect(m_rankedList->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &TeamsViewController::rankedListScrolled);
    // The list's room below its rows is the panel's own colour; without rows a sentence says why.
    m_rankedList->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    m_rankedList->viewport()->setAutoFillBackground(false);
    rankingEmptyText = label(QStringLiteral("rankingEmptyText"));
    // As a child of the viewport the sentence lies over the row area and belongs to no layout.
    // showRankingStatus() therefore has to place it by hand, and the spinner likewise.
    rankingEmptyText->setParent(m_rankedList->viewport());
    rankingEmptyText->setAlignment(Qt::AlignCenter);
    rankingEmptyText->setWordWrap(true);
    // Inside the list the panel's palette does not reach: the panel's text colour, readable on it.
    rankingEmptyText->setStyleSheet(QStringLiteral("color: %1;").arg(widgets::ScreenPanel::textColor().name()));
    rankingSpinner = waitSpinner(QStringLiteral("rankingSpinner"), tr("Loading the ranking"), 32);
    rankingSpinner->setParent(m_rankedList->viewport());
    // Whether the sentence shows, and where the spinner sits, depends on the list being empty, so
    // each of the model's row changes has to lead back to showRankingStatus().
    connect(m_rankedModel, &QAbstractItemModel::modelReset, this, &TeamsViewController::showRankingStatus);
    connect(m_rankedModel, &QAbstractItemModel::rowsInserted, this, &TeamsViewController::showRankingStatus);
    connect(m_rankedModel, &QAbstractItemModel::rowsRemoved, this, &TeamsViewController::showRankingStatus);
    // The viewport's resize events are the only sign that the hand-placed sentence and spinner
    // need a new position; eventFilter() catches them.
    m_rankedList->viewport()->installEventFilter(this);
    showRankingStatus();
    layout->addWidget(m_rankedList, 1);
    membersRankingWrapperView->setFixedHeight(publicRankingHeight);
    return membersRankingWrapperView;
}

void TeamsViewController::perform(TeamAction action, const std::optional<UserTeam>& team)
{
    if (!m_services.management.isAvailable(action))
        return;
    // Finding or creating is the one action that makes sense without a team. For the others a
    // missing team ends the call silently.
    if (action != TeamAction::findOrCreate && !team)
        return;
    m_services.management.perform(action, team, *this);
}

void TeamsViewController::forgetSelection(const std::optional<QString>& selectTeamId)
{
    m_lastSelectedButton.clear();
    m_lastSelectedIndex.reset();
    // Example: in a list of two teams, whose indexes are 1 and 2, an id that belongs to the second
    // selects index 2. If the id is not in the list, the remembered 1 is used. Without an id no
    // index is remembered either, and the next list starts at its first team.
    if (selectTeamId) {
        m_selectedTeamId = selectTeamId;
        // Any remembered index makes the next list look for the selected id first.
        m_lastSelectedIndex = 1;
    }
}

void TeamsViewController::showError(const QString& message)
{
    // A server out of reach stays said until the teams load again or the user leaves the tab.
    const bool unreachable = message == server::kCouldNotConnect;
    // The kind of failure is told by comparing the text, so callers must pass kCouldNotConnect
    // unchanged for the banner to stay. Other messages get bannerSeconds, that is 5 seconds. With
    // no shared banner the message is dropped.
    if (auto* banner = widgets::sharedErrorMessageView())
        banner->show(message, MessageType::Error,
                     unreachable ? widgets::ErrorMessageView::untilReplaced : bannerSeconds);
}

// Called where an answer shows that the server can be reached again: after a team list and after a
// ranked page.
void TeamsViewController::withdrawServerFailure()
{
    if (auto* banner = widgets::sharedErrorMessageView())
        banner->withdraw(server::kCouldNotConnect);
}

// ---- Life cycle ----

void TeamsViewController::screenDidAppear()
{
    m_cycle.resetAttempts();
    // The order of the checks matters. A missing server configuration wins over a missing profile,
    // because signing in needs a server; its prompt therefore has no button. Both branches also
    // empty the team row, so no team stays behind the prompt.
    if (!m_services.backend.isConfigured()) {
        setText(signInText, server::noServerConfiguredMessage());
        createAccountButton->hide();
        customLoginView->show();
        contentView->hide();
        resetTeamButtons();
        setCompactWindowSize();
        return;
    }
    if (m_services.userState() == UserState::NoProfile) {
        // The branch above may have hidden the button on an earlier visit, so it is shown again
        // explicitly.
        createAccountButton->show();
        customLoginView->show();
        resetTeamButtons();
        contentView->hide();
        setCompactWindowSize();
        return;
    }
    contentView->show();
    customLoginView->hide();
    // A child screen lies over the dashboard: it stays as it was left, and so does what is under it.
    if (m_services.management.hasOpenChild())
        return;
    // The onboarding text belongs to the compact window, so the full height is not asked for while
    // it is up. isHidden() reads the widget's own state and does not depend on whether its parents
    // are visible.
    if (noTeamOnboardView->isHidden())
        restoreWindowSize();
    fetchTeams();
    m_rankedModel->reload();
}

// Changing the size also stops the cycle and empties the team buttons and their list. A caller
// that wants buttons has to fill them afterwards, which is why populateTeamButtons() sets the size
// before it adds entries.
void TeamsViewController::setCompactWindowSize()
{
    m_cycle.stop();
    resetTeamButtons();
    requestHeight(compactHeight);
}

void TeamsViewController::restoreWindowSize()
{
    m_cycle.stop();
    resetTeamButtons();
    requestHeight(m_originalSize.height());
}

void TeamsViewController::requestHeight(int height)
{
    m_requestedHeight = height;
    const int width = m_originalSize.width();
    // The height is noted in the master's table of sizes as well as requested, so both hold the
    // same value. The width is the original one in either case. Without a master only the request
    // is made.
    if (MasterViewController* master = m_services.master ? m_services.master() : nullptr)
        master->viewControllerSizes[rawValue(TabIdentifier::TeamsTabID)] = QRect(0, 0, width, height);
    updateWindowSize(true, TabIdentifier::TeamsTabID, width, height);
}

// Leaves the remembered index and team id alone, so a list fetched afterwards can select the same
// team again.
void TeamsViewController::resetTeamButtons()
{
    newMemberRequestButton->hide();
    removeTeamButtons();
    m_buttonTeams.clear();
    m_rankedModel->reload();
}

void TeamsViewController::resetTeamStatsView()
{
    // Ends a running wait too; otherwise its deadline could put a note on the emptied panel.
    endStatsWait();
    setText(yesterdayTopPerformerProductivity, QStringLiteral("Not available"));
    yesterdayTopPerformerImage->setImage(placeholderPicture());
    setText(teamGoalTital, QStringLiteral("Alliance week goal"));
    setText(teamGoalPoints, QStringLiteral("0 of 0 points"));
    teamGoalInfo->setImage(widgets::tinted(goalIcon(), goalColor, 0));
    speedoMeterView->rotateNeedle(-135);
    setText(memberActiveStatus, QStringLiteral("0 of 0 active now"));
    setText(totalPoints, QStringLiteral("0"));
    setText(totalAvgPro, QStringLiteral("0%"));
    setText(totalActiveTime, QStringLiteral("0m"));
    // showTeamStats() changes stars, rank, goal, needle and performer only where a reading has
    // them, so whatever is not put back here would be carried over to the next team.
    showTeamStars(0);
    setText(teamRankTextField, QStringLiteral("Not Ranked"));
    setText(teamPositionTextField, QStringLiteral("Not Ranked"));
}

// ---- Team list and selection ----

void TeamsViewController::fetchTeams()
{
    m_cycle.resetAttempts();
    if (!m_services.backend.isConfigured())
        return;
    if (MasterViewController* master = m_services.master ? m_services.master() : nullptr)
        master->showLoader(true);
    std::weak_ptr<bool> alive = m_alive;
    // One callback handles success and failure, and takes the loader away before it looks at the
    // result, so a failed fetch does not leave it turning.
    m_services.backend.fetchTeams(userId(), [this, alive](const GraphQLResult<GetTeamsQuery::Data>& result) {
        if (alive.expired())
            return;
        if (MasterViewController* master = m_services.master ? m_services.master() : nullptr)
            master->showLoader(false);
        if (!result.succeeded()) {
            LOG_INFO(QStringLiteral("FetchTeams failed: ") + result.error);
            showError(result.error);
            // No answer is not the same as no team: passing nullopt removes the buttons but leaves
            // onboarding text, window height and stored memberships untouched.
            populateTeamButtons(std::nullopt);
            return;
        }
        withdrawServerFailure();
        populateTeamButtons(result.data);
    });
}

void TeamsViewController::removeTeamButtons()
{
    for (auto* view : m_buttons)
        view->deleteLater();
    // Hidden at once, since the deletion comes later and the old buttons would otherwise stand
    // beside the new ones until then.
    for (auto* view : m_buttons)
        view->hide();
    m_buttons.clear();
}

void TeamsViewController::populateTeamButtons(const std::optional<GetTeamsQuery::Data>& answer)
{
    removeTeamButtons();
    m_buttonTeams.clear();
    if (answer) {
        std::vector<UserTeam> teams;
        if (const auto list = answer->records()) {
            // Single records can be null and are skipped, so a list made of nulls alone counts as
            // having no team.
            for (const auto& team : *list) {
                if (team)
                    teams.push_back(*team);
            }
        }
        if (!teams.empty()) {
            // Both size calls clear m_buttonTeams and stop the cycle, so they have to come before
            // the entries are added below.
            restoreWindowSize();
            noTeamOnboardView->hide();
        } else {
            setCompactWindowSize();
            noTeamOnboardView->show();
            teamDetailsView->hide();
        }
        // Goes in first so that it gets index 0. With two teams the list becomes the add entry,
        // then the teams at 1 and 2.
        m_buttonTeams.emplace_back(addEntryId, teams.empty() ? QStringLiteral("+ Join or create new team")
                                                             : QStringLiteral("+ Add"));
        m_buttonTeams.insert(m_buttonTeams.end(), teams.begin(), teams.end());
        // Has to come before the selection at the end, because selectTeam() looks up the user's
        // memberships in the same defaults.
        rememberMemberships(m_services.defaults, *answer);
    }

    const bool canFindOrCreate = m_services.management.isAvailable(TeamAction::findOrCreate);
    const bool canLeave = m_services.management.isAvailable(TeamAction::leave);
    // After a failed fetch m_buttonTeams is empty and the loop builds nothing.
    for (std::size_t i = 0; i < m_buttonTeams.size(); ++i) {
        auto* view = named(new widgets::HoverableFlatButtonView(teamsButtonRow), QStringLiteral("teamButton%1").arg(i));
        view->teamId = m_buttonTeams[i].id();
        view->enableEditButton = i != 0 && canLeave;
        widgets::FlatButton* flat = view->buttonToAdd();
        const QString title = m_buttonTeams[i].name();
        flat->setObjectName(i == 0 ? QStringLiteral("addTeamButton") : QStringLiteral("teamButton"));
        setTitle(flat, title);
        flat->setCornerRadius(6);
        flat->setButtonColor(i == 0 ? addButtonColor : darkButton);
        flat->setTitleColor(Qt::white);
        // The width leaves 20 pixels beyond the title, so a title 80 pixels wide gives a button of
        // at least 100.
        flat->setMinimumWidth(flat->fontMetrics().horizontalAdvance(title) + 20);
        flat->setFixedHeight(flat->fontMetrics().height() + 15);
        if (i == 0)
            flat->setEnabled(canFindOrCreate);
        // The index is captured by value. It stays right because buttons and teams are replaced
        // together, so no button outlasts the list it counts in.
        connect(flat, &QAbstractButton::clicked, this, [this, i] { clickTeamButton(int(i)); });
        if (i != 0 && view->editButton()) {
            // The leave button acts on the team of its own button, whatever is selected then.
            connect(view->editButton(), &QAbstractButton::clicked, this,
                    [this, team = m_buttonTeams[i]] { perform(TeamAction::leave, team); });
        }
        // Old buttons awaiting deletion may still be in the layout. Inserting at i puts the new
        // ones in front of them and of the stretch, in list order.
        teamsButtonLayout->insertWidget(int(i), view);
        view->show();
        m_buttons.push_back(view);
    }

    // More than one button means at least one real team besides the add entry.
    if (m_buttons.size() > 1) {
        std::optional<int> index;
        // The remembered index must still fit. With four buttons and index 3 remembered, the team
        // with the selected id is taken if it is in the list, else index 3. If the list has shrunk
        // to three buttons, 3 no longer fits and the first team is selected.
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

void TeamsViewController::clickTeamButton(int index)
{
    if (index == 0) {
        // The add entry does nothing while the sign-in prompt is on screen.
        if (customLoginView->isVisible())
            return;
        noTeamOnboardView->hide();
        perform(TeamAction::findOrCreate, std::nullopt);
        return;
    }
    selectTeam(index);
}

void TeamsViewController::selectTeam(int index)
{
    // Index 0 is the add entry and cannot be selected; an index outside the row is ignored.
    if (index <= 0 || index >= int(m_buttons.size()))
        return;
    widgets::FlatButton* button = m_buttons[std::size_t(index)]->buttonToAdd();
    teamDetailsView->show();
    // Clicking the selected team again only repaints its rows and sends no request. A rebuilt list
    // has new button objects, so the same team then goes through the full selection.
    if (m_lastSelectedButton && m_lastSelectedButton == button) {
        LOG_INFO("team already selected..");
        m_rankedModel->reload();
        return;
    }
    if (m_lastSelectedButton)
        m_lastSelectedButton->setButtonColor(darkButton);
    button->setButtonColor(selectedButton);
    m_lastSelectedButton = button;
    m_lastSelectedIndex = index;
    // Rows go first, then the pages are given an empty team, so that a page still under way for
    // the former team no longer counts as awaited.
    m_rankedModel->clear();
    m_pages.select({}, {}, {});  // nothing of the team before is awaited any more

    // A copy, so m_currentTeam does not depend on m_buttonTeams, which is cleared whenever the row
    // is rebuilt.
    const UserTeam team = m_buttonTeams[std::size_t(index)];
    m_currentTeam = team;
    // Rank, stars, goal and top performer are the new team's or none: its answers may not carry them.
    resetTeamStatsView();
    // Cleared before the status is drawn, or the new team's empty list would claim a failure that
    // belonged to the team before.
    m_rankingFailed = false;
    showRankingStatus();
    setText(biographyText, team.bio().value_or(QString()));
    setText(memberActiveStatus, QStringLiteral("Refreshing..."));
    const bool isPrivate = isPrivateTeam(team);
    layOutForPrivacy(isPrivate);
    setText(totalPoints, QStringLiteral("0"));
    setText(totalAvgPro, QStringLiteral("0"));
    setText(totalActiveTime, QStringLiteral("0"));
    showControlsFor(team);

    if (team.id().isEmpty())
        return;
    m_selectedTeamId = team.id();
    // Reset together with the scroll bar: rankedListScrolled() reacts only to positions beyond
    // this value, so an old one would keep the new team's first scrolling from loading pages.
    m_lastScrollY = 0;
    m_rankedList->verticalScrollBar()->setValue(0);
    // A public team's rows come in pages through loadNextRankedPage(). A private team's rows come
    // with its statistics, in showTeamStats(), so here it only needs its best times.
    if (!isPrivate) {
        const auto memberships = TeamInfo::load(m_services.defaults).value_or(TeamMemberships{});
        const auto mine = memberships.find(team.id());
        m_pages.select(team.id(), mine == memberships.end() ? QString() : mine->second,
                       team.noOfMembers().value_or(QString()));
        loadNextRankedPage();
    } else {
        bestTimesGraphContainerView->updateSelectedTeam(team);
    }
    hideTopMembers();
    // The order counts: figures of an earlier answer replace "Refreshing..." and the zeros at
    // once, then the wait starts, and only after that does the cycle take the team and ask.
    showTeamStats();
    startStatsWait();
    fetchTopMembers(team);
    m_cycle.select(team.id());
}

void TeamsViewController::layOutForPrivacy(bool isPrivate)
{
    setTitle(privateButton, teamPrivacyTitle(isPrivate));
    setText(rankingColummLabel, isPrivate ? QStringLiteral("Your private score") : QStringLiteral("Ranking"));
    membersRankingWrapperView->setFixedHeight(isPrivate ? privateRankingHeight : publicRankingHeight);
    bestTimesGraphContainerView->setVisible(isPrivate);
    // The page numbers follow the order in which buildStatsPanel() added them: 0 private, 1
    // public. Changing the second stack also shows or hides its column.
    teamStatsTabView->setCurrentIndex(isPrivate ? 0 : 1);
    teamIndividualStatsTabView->setCurrentIndex(isPrivate ? 0 : 1);
}

void TeamsViewController::showControlsFor(const UserTeam& team)
{
    const bool ownerOrAdmin = VelmoraUtils::isUserOwnerOrAdmin(team);
    // An absent usersCanInvite counts as no. Visibility follows the user's rights in the team,
    // while the enabled state follows what team management offers; the request button's visibility
    // is left to the statistics.
    const bool mayInvite = ownerOrAdmin || team.usersCanInvite().value_or(false);
    settingsButton->setVisible(ownerOrAdmin);
    inviteMemberButton->setVisible(mayInvite);
    settingsButton->setEnabled(m_services.management.isAvailable(TeamAction::settings));
    inviteMemberButton->setEnabled(m_services.management.isAvailable(TeamAction::invite));
    newMemberRequestButton->setEnabled(m_services.management.isAvailable(TeamAction::pendingRequests));
}

// ---- Live statistics ----

void TeamsViewController::didReceiveTeamStats(const QVariantMap& stats)
{
    // An answer the cycle refuses leaves spinner, note and figures as they are.
    if (!m_cycle.receive(stats))
        return;
    endStatsWait();
    showTeamStats();
}

void TeamsViewController::startStatsWait()
{
    endStatsWait();
    // With no team or no authorized user no request goes out, so a spinner would wait for nothing.
    // An old note has already been removed by then.
    if (!m_selectedTeamId || m_services.userState() != UserState::Authorized)
        return;  // nothing is asked
    statsSpinner->setAnimate(true);
    std::weak_ptr<bool> alive = m_alive;
    // The wait is as long as one tick of the cycle and uses the same scale: a timerScale of 0.5
    // halves both.
    m_statsDeadline = m_services.clock.schedule(TeamStatsCycle::tickSeconds * m_services.timerScale, false,
                                                [this, alive] {
                                                    if (!alive.expired())
                                                        statsTimedOut();
                                                });
}

void TeamsViewController::endStatsWait()
{
    m_statsDeadline.reset();
    statsSpinner->setAnimate(false);
    statsNote->hide();
}

void TeamsViewController::statsTimedOut()
{
    LOG_INFO("No team statistics answered within a tick");
    statsSpinner->setAnimate(false);
    // Numbers of an earlier answer stay, marked; without them the panel says there are none.
    const bool earlier = m_selectedTeamId && m_cycle.lastStats(*m_selectedTeamId);
    // Replaces the "Refreshing..." text that selectTeam() wrote. The other figures still stand at
    // zero, because no answer has filled them.
    if (!earlier)
        setText(memberActiveStatus, QStringLiteral("0 of 0 active now"));
    setText(statsNote, earlier ? staleStatsText : missingStatsText);
    statsNote->show();
}

void TeamsViewController::showTeamStats()
{
    if (!m_selectedTeamId || !m_currentTeam)
        return;
    const auto stats = m_cycle.lastStats(*m_selectedTeamId);
    // Nothing is drawn without an answer, so the text and zeros from selectTeam() stay until one
    // comes or the wait runs out.
    if (!stats)
        return;
    const TeamStatsReading reading = readTeamStats(*stats);
    if (reading.needle)
        speedoMeterView->rotateNeedle(*reading.needle);
    setText(memberActiveStatus, reading.activeMembers);
    setText(totalPoints, QString::number(reading.totalPoints));
    setText(totalAvgPro, reading.averageProductivity);
    setText(totalActiveTime, reading.activeTime);
    // The button is shown or hidden with each reading, so it goes away once an answer no longer
    // reports requests.
    if (reading.pendingRequests) {
        setTitle(newMemberRequestButton, *reading.pendingRequests);
        newMemberRequestButton->show();
    } else {
        newMemberRequestButton->hide();
    }
    updateTeamGoalsAndPoints(reading);
    updateTopPerformerView(reading);
    // An empty or absent member list leaves the rows shown before. Public teams are kept out
    // because their rows come from the ranked pages.
    if (isPrivateTeam(*m_currentTeam) && reading.members && !reading.members->isEmpty())
        m_rankedModel->setMembers(*reading.members, userId());
}

void TeamsViewController::updateTeamGoalsAndPoints(const TeamStatsReading& reading)
{
    // m_currentTeam is used here without a check; showTeamStats(), the caller, returns early when
    // it is empty. The same holds for updateTopPerformerView().
    if (isPrivateTeam(*m_currentTeam)) {
        teamStatsTabView->setCurrentIndex(0);
        const auto goal = weekGoalOf(*m_currentTeam, reading.totalPoints);
        if (!goal)
            return;
        setText(teamGoalTital, goal->title);
        setText(teamGoalPoints, goal->points);
        teamGoalInfo->setImage(widgets::tinted(goalIcon(), goalColor, goal->fillFraction));
        return;
    }
    teamStatsTabView->setCurrentIndex(1);
    // An answer without a standing leaves rank and stars alone: "Not Ranked" right after the
    // selection, otherwise the values of the team's previous answer.
    if (!reading.standing)
        return;
    showTeamStars(starsForTopPercent(reading.standing->topPercent));
    const RankTexts texts = rankTexts(*reading.standing);
    setText(teamRankTextField, texts.rank);
    if (texts.position)
        setText(teamPositionTextField, *texts.position);
}

void TeamsViewController::showTeamStars(int stars)
{
    // The statistics come again with every tick, so an unchanged count skips rebuilding the
    // widgets.
    if (stars == m_starCount)
        return;
    m_starCount = stars;
    auto* layout = static_cast<QHBoxLayout*>(teamStarsStackView->layout());
    // Deleting at once takes the old stars out of the layout as well, leaving the stretch at index
    // 0 for the inserts below. The loop runs over a list of its own, which the deletions do not
    // change.
    for (auto* star : teamStarsStackView->findChildren<widgets::ImageView*>(Qt::FindDirectChildrenOnly))
        delete star;
    const QImage image = widgets::namedImage(QStringLiteral("star-icon"), QSize(15, 15));
    for (int i = 0; i < stars; ++i) {
        auto* star = named(new widgets::ImageView(teamStarsStackView), QStringLiteral("star"));
        star->setFixedSize(15, 15);
        star->setImage(image);
        layout->insertWidget(i, star);
        star->show();
    }
    teamStarsStackView->setAccessibleName(tr("%n stars", nullptr, stars));
}

void TeamsViewController::updateTopPerformerView(const TeamStatsReading& reading)
{
    if (isPrivateTeam(*m_currentTeam)) {
        teamIndividualStatsTabView->setCurrentIndex(0);
        return;
    }
    teamIndividualStatsTabView->setCurrentIndex(1);
    // Keeps the performer already shown. After a new selection that is "Not available", since the
    // reset has cleared the former team's.
    if (!reading.topPerformer)
        return;
    setText(yesterdayTopPerformerProductivity, reading.topPerformer->text);
    showPicture(yesterdayTopPerformerImage, reading.topPerformer->pictureUrl.value_or(QString()),
                placeholderPicture());
}

// ---- Top members ----

void TeamsViewController::hideTopMembers()
{
    for (auto* picture : memberPics)
        picture->hide();
    plusMemberLabel->hide();
}

void TeamsViewController::fetchTopMembers(const UserTeam& team)
{
    std::weak_ptr<bool> alive = m_alive;
    m_services.backend.fetchTopMembers(
        team.id(), [this, alive](const QString& teamId, const GraphQLResult<TeamMembersByIdQuery::Data>& result) {
            // Example: team A is selected, then B before A has answered. A's answer carries A's
            // id, differs from the selection and is dropped, errors included. An empty selection
            // compares unequal to any id, so it drops the answer too.
            if (alive.expired() || teamId != m_selectedTeamId || !m_currentTeam)
                return;  // an answer for a team no longer selected
            if (!result.succeeded()) {
                LOG_INFO(QStringLiteral("failed ") + result.error);
                showError(result.error);
                return;
            }
            showTopMembers(topMembersStrip(*result.data, m_currentTeam->noOfMembers(), m_thumbnails));
        });
}

void TeamsViewController::showTopMembers(const TopMembersStrip& strip)
{
    for (std::size_t i = 0; i < strip.pictures.size(); ++i) {
        // Slots without a picture stay hidden, as hideTopMembers() left them when the team was
        // selected. The strip must not be longer than memberPics.
        if (!strip.pictures[i])
            continue;
        memberPics[i]->show();
        showPicture(memberPics[i], *strip.pictures[i], placeholderPicture());
    }
    if (strip.moreMembers) {
        setText(plusMemberLabel, *strip.moreMembers);
        plusMemberLabel->show();
    }
}

void TeamsViewController::showPicture(widgets::ImageView* view, const QString& address, const QImage& placeholder)
{
    view->setImage(placeholder);
    // The address is noted on the view as the mark of its latest picture. If A is asked for and
    // then B, a late A no longer matches and is dropped. It is set even for an empty address, so
    // the placeholder is not overwritten by an earlier load either.
    view->setProperty("pictureUrl", address);
    const QUrl url(address);
    if (address.isEmpty() || !url.isValid())
        return;
    // The view can be deleted while the picture loads; the QPointer then turns null and the
    // callback does nothing.
    QPointer<widgets::ImageView> target(view);
    m_services.backend.loadImage(url, [target, address](QImage image) {
        // A view that shows another picture by now keeps it.
        if (target && !image.isNull() && target->property("pictureUrl").toString() == address)
            target->setImage(image);
    });
}

// ---- Ranked members ----

void TeamsViewController::loadNextRankedPage()
{
    if (!m_currentTeam || isPrivateTeam(*m_currentTeam))
        return;
    // The page keeper decides whether there is something to ask for, so this may be called more
    // often than pages are needed.
    const auto request = m_pages.nextRequest();
    if (!request)
        return;
    std::weak_ptr<bool> alive = m_alive;
    const bool sent = m_services.backend.sendRankedPage(
        *request, [this, alive, request = *request](QVariant answer, std::optional<QString> error) {
            if (!alive.expired())
                rankedPageAnswered(request, answer, error);
        });
    // A page that could not be sent gets no answer and no deadline, so it is given back here;
    // otherwise it would go on counting as awaited.
    if (!sent) {
        m_pages.pageFailed(*request);
        return;
    }
    // The callback carries its own request, so a deadline that fires for a page already settled is
    // recognised in rankingTimedOut() and ignored.
    m_rankingDeadline = m_services.clock.schedule(rankingWaitSeconds * m_services.timerScale, false,
                                                  [this, alive, request = *request] {
                                                      if (!alive.expired())
                                                          rankingTimedOut(request);
                                                  });
    showRankingStatus();
}

void TeamsViewController::rankingTimedOut(const RankedMemberPages::Request& request)
{
    if (!m_pages.isAwaited(request))
        return;
    LOG_ERROR("Unable to load public team members - no answer in time");
    // Comes before showRankingStatus(), which reads the loading state to choose between spinner
    // and sentence.
    m_pages.pageFailed(request);
    showError(server::kCouldNotConnect);
    m_rankingFailed = true;
    showRankingStatus();
}

void TeamsViewController::rankedPageAnswered(const RankedMemberPages::Request& request, const QVariant& answer,
                                             const std::optional<QString>& error)
{
    if (error) {
        LOG_ERROR(QStringLiteral("Unable to load public team members - ") + *error);
        // Has to be asked before pageFailed() settles the request. An error for a page nobody
        // awaits any more, such as one of a former team, is logged but shows no banner and marks
        // no failure.
        if (m_pages.isAwaited(request)) {
            showError(*error);
            m_rankingFailed = true;
        }
        m_pages.pageFailed(request);
        showRankingStatus();
        return;
    }
    // Taken before pageArrived() adds rows. With 20 rows before and 40 after, mid(20) passes on
    // just the 20 new ones.
    const int before = int(m_pages.rows().size());
    switch (m_pages.pageArrived(request, answer)) {
    case RankedMemberPages::Arrival::appended:
        withdrawServerFailure();
        // A request with startFromMember set is the first page and replaces the model's rows;
        // later pages are added below, which leaves the rows already there in place.
        if (request.startFromMember)
            m_rankedModel->setMembers(m_pages.rows(), userId());
        else
            m_rankedModel->appendMembers(m_pages.rows().mid(before), userId());
        if (request.startFromMember)
            LOG_DEBUG("******** Loaded first set of data *********");
        break;
    // A page for another selection is no failure to the user, so there is neither a banner nor a
    // changed sentence.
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

void TeamsViewController::showRankingStatus()
{
    const QRect area = m_rankedList->viewport()->rect();
    const bool empty = m_rankedModel->rowCount() == 0;
    const bool loading = m_pages.isLoading();
    setText(rankingEmptyText, m_rankingFailed ? tr("The ranking could not be loaded.") : tr("No one is ranked yet."));
    rankingEmptyText->setGeometry(area.adjusted(8, 0, -8, 0));
    // The sentence waits until loading is over, so that "No one is ranked yet." does not appear
    // while the first page is still on its way.
    rankingEmptyText->setVisible(empty && !loading);
    // A page on its way: the spinner in the empty list's middle, or under the rows already shown.
    QRect spinner(QPoint(0, 0), rankingSpinner->size());
    // Under the rows, a viewport 100 pixels high has its bottom at 99. A spinner of 32 is then
    // centred on 99 - 16 - 2 = 81 and covers 66 to 97, which leaves two pixels free below it.
    spinner.moveCenter(empty ? area.center() : QPoint(area.center().x(), area.bottom() - spinner.height() / 2 - 2));
    rankingSpinner->setGeometry(spinner);
    rankingSpinner->setAnimate(loading);
    rankingSpinner->raise();
}

bool TeamsViewController::eventFilter(QObject* watched, QEvent* event)
{
    // Only looks at the resize; the event still goes on to the base class, so the list handles it
    // as usual.
    if (m_rankedList && watched == m_rankedList->viewport() && event->type() == QEvent::Resize)
        showRankingStatus();
    return BaseViewController::eventFilter(watched, event);
}

void TeamsViewController::rankedListScrolled(int y)
{
    if (!m_currentTeam || isPrivateTeam(*m_currentTeam) || y <= 0)
        return;
    // Only scrolling further down than before counts, and only from 25 on: 24 + 10 is 34 and is
    // ignored, 25 + 10 passes. After reaching 60, going back to 50 asks for nothing, and 61 does.
    if (y <= m_lastScrollY || y + 10 <= 34)
        return;
    m_lastScrollY = y;
    // One drag can send many positions before the queue runs, so at most two loads wait at a time.
    // The position has been noted already, so a skipped one does not count again.
    if (m_queuedPageLoads >= 2)
        return;
    ++m_queuedPageLoads;
    std::weak_ptr<bool> alive = m_alive;
    mainQueue().async([this, alive] {
        if (alive.expired())
            return;
        // Counted down before loading, so the place in the queue is free again even when
        // loadNextRankedPage() finds nothing to ask for.
        --m_queuedPageLoads;
        loadNextRankedPage();
    });
}

}  // namespace velmora
