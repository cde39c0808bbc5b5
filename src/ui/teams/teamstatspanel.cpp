/*
 * Builds the statistics panel of one team and redraws it from the last answer the stats cycle
 * holds. Selecting a team empties the panel, draws what is already known, starts a wait of one
 * tick and then lets the cycle ask; an incoming answer goes to the cycle first and is drawn only
 * if accepted. The figures pass through one drawing method, fed either with a reading of an answer
 * or with the reading for unknown figures. The cycle's hooks and the wait's timer call back into
 * the panel, so destruction has to cut them off.
 */
#include "ui/teams/teamstatspanel.h"

#include "foundation/countednoun.h"
#include "foundation/log.h"
#include "server/serverfigures.h"
#include "teams/teamlist.h"
#include "teams/teamsbackend.h"
#include "teams/teamstanding.h"
#include "ui/teams/teamsviewparts.h"
#include "widgets/elidinglabel.h"
#include "widgets/imagehelpers.h"
#include "widgets/imageview.h"
#include "widgets/speedometerview.h"
#include "widgets/spinner.h"
#include "widgets/widgetimages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace velmora {

using namespace teamsview;

namespace {
const QString offlineMessage = QStringLiteral("The Internet connection appears to be offline.");
const QString staleStatsText = QStringLiteral("Could not update: what you see may be out of date.");
const QString missingStatsText = QStringLiteral("The statistics could not be loaded.");
const QColor goalColor(255, 193, 25);

// The goal icon: a cup drawn in white, so the fill tints it from the bottom.
QImage goalIcon()
{
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(255, 255, 255, 90));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(10, 4, 28, 26), 6, 6);
    painter.drawRect(QRectF(21, 30, 6, 8));
    painter.drawRoundedRect(QRectF(13, 38, 22, 6), 2, 2);
    return image;
}
}  // namespace

// m_services has to stay declared before m_cycle: the cycle takes its clock and tick length from
// the member, because the parameter has been moved from by then.
TeamStatsPanel::TeamStatsPanel(Services services, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_cycle(m_services.clock, TeamStatsCycle::tickSeconds * m_services.timerScale,
              TeamStatsCycle::Hooks{
                  [this] { return m_services.userState() == UserState::Authorized; },
                  [this](const QString& teamId) { m_services.backend.requestTeamStats(teamId); },
                  [this] { Q_EMIT tickWithoutAnswer(); },
                  [] { showError(offlineMessage); },
              })
{
    setObjectName(QStringLiteral("teamStatsPanel"));
    buildInterface();
    // Needs the finished interface, since it writes into the labels. m_starCount starts at -1,
    // which matches no real count, so this first pass also sets the accessible name of an empty
    // star row.
    reset();
}

TeamStatsPanel::~TeamStatsPanel()
{
    // The deadline callback holds only a weak pointer to this flag. Releasing it first makes a
    // callback that still fires return before it touches the panel.
    m_alive.reset();
    m_cycle.stop();
}

void TeamStatsPanel::buildInterface()
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* numbers = new QVBoxLayout;
    // Takes the member pointer by reference and fills it in. The name is used twice: "totalPoints"
    // names the figure's label and "totalPointsCaption" the caption beside it.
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
    // The stretch is the row's last item. showTeamStars() inserts at indexes 0, 1, 2 and so on, in
    // front of it, which keeps the stars packed to the left.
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
    // One line: a long name is shortened and leaves its figure in sight, whole in the tooltip.
    yesterdayTopPerformerProductivity =
        named(new widgets::ElidingLabel, QStringLiteral("yesterdayTopPerformerProductivity"));
    who->addWidget(yesterdayTopPerformerProductivity, 1);
    top->addLayout(who);
    teamIndividualStatsTabView->addWidget(performer);
    teamIndividualStatsTabView->setFixedWidth(200);
    layout->addWidget(teamIndividualStatsTabView);
    // A private team has no top performer: its goal takes the room instead of an empty column.
    teamIndividualStatsTabView->hide();
    // currentChanged comes only when the index really changes. Page 0 is already current here,
    // hence the explicit hide() above; selecting a second team of the same kind sends no signal
    // and leaves the visibility as it is.
    connect(teamIndividualStatsTabView, &QStackedWidget::currentChanged, teamIndividualStatsTabView,
            [view = teamIndividualStatsTabView](int page) { view->setVisible(page != 0); });
}

void TeamStatsPanel::select(const UserTeam& team)
{
    // Rank, stars, goal and top performer are the new team's or none: its answers may not carry them.
    reset();
    // Has to follow reset(), which clears it. showReading() looks at m_team to decide between week
    // goal and rank, so it must be set before showTeamStats() draws.
    m_team = team;
    const bool isPrivate = isPrivateTeam(team);
    teamStatsTabView->setCurrentIndex(isPrivate ? 0 : 1);
    teamIndividualStatsTabView->setCurrentIndex(isPrivate ? 0 : 1);
    if (team.id().isEmpty())
        return;
    showTeamStats();
    // Comes after showTeamStats(), because that writes the same label. A team with an earlier
    // answer keeps its active members in sight instead of this text.
    if (!m_cycle.lastStats(team.id()))
        setText(memberActiveStatus, QStringLiteral("Refreshing..."));
    // The wait begins before the cycle asks, so an answer that came during the request would end
    // it and not find a spinner started afterwards.
    startStatsWait();
    m_cycle.select(team.id());
}

void TeamStatsPanel::reset()
{
    // With no team set, the showReading() call below goes through both the rank and the goal part,
    // so neither page is left with the figures of the team before.
    m_team.reset();
    endStatsWait();
    setText(yesterdayTopPerformerProductivity, QStringLiteral("Not available"));
    yesterdayTopPerformerImage->setImage(placeholderPicture());
    teamGoalInfo->setImage(widgets::tinted(goalIcon(), goalColor, 0));
    // Needle, top performer and cup are put back by hand: showReading() leaves needle and
    // performer alone when a reading lacks them.
    speedoMeterView->rotateNeedle(-135);
    showReading(unreadTeamStats());
}

void TeamStatsPanel::receive(const QVariantMap& stats)
{
    // A refused answer changes nothing on the panel: spinner and deadline go on as if it had not
    // come.
    if (!m_cycle.receive(stats))
        return;
    endStatsWait();
    showTeamStats();
    Q_EMIT statsAnswered();
}

void TeamStatsPanel::startStatsWait()
{
    // Clears the former wait first, so quick changes of team leave one deadline handle and no note
    // from the team before.
    endStatsWait();
    if (m_services.userState() != UserState::Authorized)
        return;  // nothing is asked
    statsSpinner->setAnimate(true);
    std::weak_ptr<bool> alive = m_alive;
    m_statsDeadline = m_services.clock.schedule(TeamStatsCycle::tickSeconds * m_services.timerScale, false,
                                                [this, alive] {
                                                    if (!alive.expired())
                                                        statsTimedOut();
                                                });
}

void TeamStatsPanel::endStatsWait()
{
    m_statsDeadline.reset();
    statsSpinner->setAnimate(false);
    statsNote->hide();
}

void TeamStatsPanel::statsTimedOut()
{
    // The cycle is not stopped here. An answer that arrives after the deadline still goes through
    // receive(), which hides the note and draws the figures.
    LOG_INFO("No team statistics answered within a tick");
    statsSpinner->setAnimate(false);
    // Figures of an earlier answer stay, marked; without them the panel says there are none.
    const bool earlier = m_team && m_cycle.lastStats(m_team->id());
    // Redrawing with unknown figures also replaces the "Refreshing..." text, which would otherwise
    // stay after the spinner has stopped.
    if (!earlier)
        showTeamStats();
    setText(statsNote, earlier ? staleStatsText : missingStatsText);
    statsNote->show();
    Q_EMIT statsMissing();
}

void TeamStatsPanel::showTeamStats()
{
    if (!m_team)
        return;
    const auto stats = m_cycle.lastStats(m_team->id());
    showReading(stats ? readTeamStats(*stats) : unreadTeamStats());
}

void TeamStatsPanel::showReading(const TeamStatsReading& reading)
{
    if (reading.needle)
        speedoMeterView->rotateNeedle(*reading.needle);
    setText(memberActiveStatus, reading.activeMembers);
    setText(totalPoints, figures::wholeText(reading.totalPoints));
    setText(totalAvgPro, reading.averageProductivity);
    setText(totalActiveTime, reading.activeTime);
    // Sent on every drawing, with an empty title when the reading has no requests, so a listener
    // can take away the title of an earlier team or answer.
    Q_EMIT pendingRequestsRead(reading.pendingRequests.value_or(QString()));
    updateTeamGoalsAndPoints(reading);
    updateTopPerformerView(reading);
    // An absent or empty member list sends nothing, so rows a listener shows from an earlier
    // answer are not replaced by none.
    if (m_team && isPrivateTeam(*m_team) && reading.members && !reading.members->isEmpty())
        Q_EMIT privateMembersRead(*reading.members);
}

void TeamStatsPanel::updateTeamGoalsAndPoints(const TeamStatsReading& reading)
{
    // Three cases follow from m_team: a private team gets only its goal, a public one only its
    // rank and stars, and no team at all goes through both parts.
    const bool isPrivate = m_team && isPrivateTeam(*m_team);
    if (!isPrivate) {
        // An answer without a standing is of a team not ranked (yet).
        const TeamStanding standing = reading.standing.value_or(TeamStanding{0, std::nullopt, std::nullopt});
        showTeamStars(starsForTopPercent(standing.topPercent));
        const RankTexts texts = rankTexts(standing);
        setText(teamRankTextField, texts.rank);
        if (texts.position)
            setText(teamPositionTextField, *texts.position);
    }
    if (m_team && !isPrivate)
        return;
    const auto goal = m_team ? weekGoalOf(*m_team, reading.totalPoints) : weekGoal(reading.totalPoints, QString());
    // Without a goal the texts and the cup keep what the last drawing gave them.
    if (!goal)
        return;
    setText(teamGoalTital, goal->title);
    setText(teamGoalPoints, goal->points);
    teamGoalInfo->setImage(widgets::tinted(goalIcon(), goalColor, goal->fillFraction));
}

void TeamStatsPanel::showTeamStars(int stars)
{
    if (stars == m_starCount)
        return;
    m_starCount = stars;
    auto* layout = static_cast<QHBoxLayout*>(teamStarsStackView->layout());
    // findChildren() returns a list of its own, so deleting while looping over it is fine. The
    // delete is immediate so that the layout is down to its stretch before the new stars take
    // their indexes.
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
    teamStarsStackView->setAccessibleName(counted(stars, QStringLiteral("star"), QStringLiteral("stars")));
}

void TeamStatsPanel::updateTopPerformerView(const TeamStatsReading& reading)
{
    // A later answer without a performer keeps the one shown. It can only be of the same team,
    // since select() has put back the "Not available" text.
    if (!reading.topPerformer)
        return;
    yesterdayTopPerformerProductivity->setNameAndRest(reading.topPerformer->name, reading.topPerformer->rest);
    yesterdayTopPerformerProductivity->setAccessibleName(reading.topPerformer->text());
    showPicture(m_services.backend, yesterdayTopPerformerImage, reading.topPerformer->pictureUrl.value_or(QString()));
}

}  // namespace velmora
