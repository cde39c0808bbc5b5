// The teams screen on canned answers: which view shows for which user, the team buttons and the kept
// selection, the live statistics panel, goal, rank and stars, the top members strip, the controls by role,
// paging of the ranked list, sign-out, and the disablable scroll view.
#include "teamstestsupport.h"

#include "support/accessibletree.h"
#include "support/focusmark.h"

#include "foundation/constants.h"
#include "teams/fake/cannedteamsbackend.h"
#include "teams/teaminfo.h"
#include "ui/stats/besttimesviewwrapper.h"
#include "ui/teams/disablablescrollview.h"
#include "ui/teams/rankedmembersmodel.h"
#include "widgets/elidinglabel.h"
#include "widgets/flatbutton.h"
#include "widgets/hoverableflatbuttonview.h"
#include "widgets/imageview.h"
#include "widgets/listnote.h"
#include "widgets/scrollingtext.h"
#include "widgets/speedometerview.h"
#include "widgets/spinner.h"

#include <QApplication>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::testing;

namespace {

const QString alpha = CannedTeamsBackend::alphaId;
const QString beta = CannedTeamsBackend::betaId;

class TeamsScreenTest : public ::testing::Test {
protected:
    TeamsScreenHarness harness{QStringLiteral("u-1")};
    CannedTeamsBackend backend;

    TeamsScreen& appear(UserState state = UserState::Authorized)
    {
        harness.state = state;
        if (!harness.screen)
            harness.make(backend);
        harness.screen->screenDidAppear();
        settle();
        return *harness.screen;
    }
    QStringList buttonTitles() const { return harness.buttonTitles(); }
    int visibleStars() const
    {
        int count = 0;
        QWidget* stars = harness.screen->stats().teamStarsStackView;
        for (auto* star : stars->findChildren<widgets::ImageView*>(QStringLiteral("star")))
            count += star->isVisibleTo(harness.screen.get()) ? 1 : 0;
        return count;
    }
};

TEST_F(TeamsScreenTest, WithoutProfileOrServerShowsThePromptAndAsksNothing)
{
    const QString signIn = QStringLiteral("Sign in to see your teams, their goals and rankings.");
    const struct {
        const char* name;
        UserState state;
        bool configured;
        QString text;
        bool button;
    } cases[] = {
        {"no profile", UserState::NoProfile, true, signIn, true},
        {"kept after an ended sign-in", UserState::Unauthorized, true, signIn, true},
        {"no server", UserState::NoProfile, false,
         QStringLiteral("This feature needs the Velmora server, which is not set up on this computer."), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        backend.configured = c.configured;
        TeamsScreen& screen = appear(c.state);
        EXPECT_TRUE(screen.customLoginView->isVisible());
        EXPECT_FALSE(screen.contentView->isVisible());
        EXPECT_FALSE(screen.loadFailedText->isVisible());
        EXPECT_EQ(screen.signInText->text(), c.text);
        EXPECT_EQ(screen.createAccountButton->isVisible(), c.button);
        EXPECT_EQ(screen.requestedHeight(), TeamsScreen::compactHeight);
        EXPECT_TRUE(backend.teamFetches.isEmpty());
        EXPECT_TRUE(backend.statsRequests.isEmpty());
    }
}

// The server refuses the sign-in's token and keeps the user: the teams shown go, the tab asks to sign in and
// asks the server nothing, also when the user comes back to it.
TEST_F(TeamsScreenTest, ASignInEndedKeepingTheUserTurnsTheTeamsIntoThePrompt)
{
    backend.fillWithSampleTeams();
    TeamsScreen& screen = appear();
    ASSERT_EQ(buttonTitles(), (QStringList{"+ Add", "Alpha", "Beta"}));
    const auto fetches = backend.teamFetches.size();
    const auto pages = backend.pageRequests.size();
    harness.state = UserState::Unauthorized;
    harness.notifications.post(notifications::SignInDidChange);
    harness.notifications.post(notifications::UserStateDidChange);
    settle();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "as the sign-in ends" : "back on the tab");
        EXPECT_TRUE(screen.customLoginView->isVisible());
        EXPECT_TRUE(screen.createAccountButton->isVisible());
        EXPECT_FALSE(screen.contentView->isVisible());
        EXPECT_FALSE(screen.loadFailedText->isVisible());
        EXPECT_EQ(backend.teamFetches.size(), fetches);
        EXPECT_EQ(backend.pageRequests.size(), pages);
        appear(UserState::Unauthorized);
    }
}

TEST_F(TeamsScreenTest, AnAccountNotYetActiveGetsTheTeamsButNoStatisticsNorBanner)
{
    backend.fillWithSampleTeams();
    TeamsScreen& screen = appear(UserState::PendingActivation);
    ASSERT_TRUE(spinUntil([&] { return screen.ranking().rankedMembers().rowCount() == 50; }))
        << "the ranking came in time";
    EXPECT_EQ(buttonTitles(), (QStringList{"+ Add", "Alpha", "Beta"}));
    EXPECT_EQ(screen.selector().selectedTeamId(), alpha);
    for (int tick = 0; tick < 9; ++tick)
        harness.clock.advance(TeamStatsCycle::tickSeconds);
    settle();
    EXPECT_TRUE(backend.statsRequests.isEmpty());
    EXPECT_TRUE(harness.bannerText().isEmpty());
    EXPECT_EQ(screen.stats().cycle().attempts(), 0);
}

TEST_F(TeamsScreenTest, ASilentServerGetsTheOfflineBannerEveryFourthTick)
{
    backend.fillWithSampleTeams();
    appear();
    EXPECT_EQ(backend.statsRequests, QStringList{alpha}) << "the selection asks at once";
    for (int tick = 2; tick <= 4; ++tick)
        harness.clock.advance(TeamStatsCycle::tickSeconds);
    settle();
    EXPECT_EQ(backend.statsRequests.size(), 4) << "every tick asks again";
    EXPECT_EQ(harness.bannerText(), "The Internet connection appears to be offline.");
}

// However long the top performer's name, only the name is shortened: its figure shows whole after it.
TEST_F(TeamsScreenTest, ALongTopPerformerNameIsShortenedAndItsFigureStays)
{
    backend.fillWithSampleTeams();
    TeamsScreen& screen = appear();
    // A font in which the figure takes most of the line, as wide fonts and narrow columns have it: a cut in the
    // line's middle would take some of the figure.
    widgets::ElidingLabel* performer = screen.stats().yesterdayTopPerformerProductivity;
    QFont font = performer->font();
    for (int pixels = 8; QFontMetrics(font).horizontalAdvance(" with 87%") < performer->width() * 7 / 10; ++pixels)
        font.setPixelSize(pixels);
    performer->setFont(font);
    const QString names[] = {QStringLiteral("山田太郎左衛門山田太郎左衛門山田太郎左衛門山田太郎左衛門"),
                             QStringLiteral("Maximilian Alexander von Habsburg-Lothringen-Wittelsbach"),
                             QStringLiteral("Ben\nExample on two lines, and on and on and on and on")};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        QVariantMap stats = CannedTeamsBackend::sampleStats(alpha);
        stats["yesterdayTopPerformer"] =
            QVariantMap{{"user", QVariantMap{{"fullname", name}, {"profileimage", QVariant()}}}, {"productivity", 87}};
        screen.didReceiveTeamStats(stats);
        settle();
        const auto* line = screen.stats().yesterdayTopPerformerProductivity;
        EXPECT_EQ(line->text(), name + " with 87%") << "whole for screen readers and the tooltip";
        EXPECT_TRUE(line->isElided());
        const QString shown = line->shownText();
        EXPECT_TRUE(shown.endsWith(QStringLiteral("…\u2069 with 87%"))) << shown.toStdString();
        EXPECT_TRUE(shown.startsWith(QChar(0x2068) + name.left(1))) << shown.toStdString();
        EXPECT_LE(line->fontMetrics().horizontalAdvance(shown), line->contentsRect().width());
    }
}

TEST_F(TeamsScreenTest, APublicTeamShowsItsStatisticsRankStarsAndTopMembers)
{
    backend.fillWithSampleTeams();
    TeamsScreen& screen = appear();
    screen.didReceiveTeamStats(CannedTeamsBackend::sampleStats(alpha));
    settle();
    EXPECT_EQ(harness.text("memberActiveStatus"), "3 of 60 active now");
    EXPECT_EQ(harness.text("totalPoints"), "1234");
    EXPECT_EQ(harness.text("totalAvgPro"), "46%");
    EXPECT_EQ(harness.text("totalActiveTime"), "2H 5m");
    EXPECT_EQ(screen.newMemberRequestButton->text(), "1 New request");
    EXPECT_TRUE(screen.newMemberRequestButton->isVisible());
    EXPECT_EQ(harness.text("yesterdayTopPerformerProductivity"), "Ben Example with 87%");
    EXPECT_EQ(harness.text("teamRankTextField"), "Top 5%");
    EXPECT_EQ(harness.text("teamPositionTextField"), "Number 3 of 12");
    EXPECT_EQ(visibleStars(), 6);
    EXPECT_EQ(screen.stats().speedoMeterView->needleAngle(), 1.0);
    EXPECT_EQ(screen.privateButton->text(), "Public");
    EXPECT_EQ(harness.text("rankingColummLabel"), "Ranking");
    int pictures = 0;
    for (auto* picture : screen.topMembers().memberPics)
        pictures += picture->isVisible() ? 1 : 0;
    EXPECT_EQ(pictures, 5);
    EXPECT_TRUE(screen.topMembers().plusMemberLabel->isVisible());
    EXPECT_EQ(screen.topMembers().plusMemberLabel->text(), "+ 55");
    EXPECT_EQ(screen.ranking().rankedMembers().rowCount(), 50);
    EXPECT_EQ(screen.ranking().rankedMembers().member(0).name, "Ada Example");
}

// The ranked list takes the room the tab has below the figures: a private team's few members all show without
// scrolling, and no empty room is left under the list.
TEST_F(TeamsScreenTest, TheRankedListTakesTheRoomThereIs)
{
    backend.fillWithSampleTeams();
    TeamsScreen& screen = appear();
    screen.selector().clickTeamButton(2);
    screen.didReceiveTeamStats(CannedTeamsBackend::sampleStats(beta));
    settle();
    QListView* list = screen.ranking().rankedMembersView();
    ASSERT_EQ(screen.ranking().rankedMembers().rowCount(), 3);
    EXPECT_GE(list->viewport()->height(), 3 * RankedMembersModel::rowHeight);
    EXPECT_EQ(list->verticalScrollBar()->maximum(), 0) << "a row is seen only by scrolling";
    const QWidget* graph = screen.bestTimesGraphContainerView;
    const int below = screen.contentView->height() - graph->mapTo(screen.contentView, QPoint(0, graph->height())).y();
    EXPECT_LT(below, 12) << "room left under the best times";
}

TEST_F(TeamsScreenTest, APrivateTeamShowsItsWeekGoalBestTimesAndMembersFromTheStatistics)
{
    backend.fillWithSampleTeams();
    TeamsScreen& screen = appear();
    const auto pagesBefore = backend.pageRequests.size();
    screen.selector().clickTeamButton(2);
    harness.clock.advance(1);
    settle();
    EXPECT_EQ(backend.pageRequests.size(), pagesBefore) << "no ranked page for a private team";
    EXPECT_EQ(backend.bestTimesRequests, QStringList{beta});
    screen.didReceiveTeamStats(CannedTeamsBackend::sampleStats(beta));
    settle();
    EXPECT_EQ(harness.text("teamGoalTital"), "Alliance week goal at 24%");
    EXPECT_EQ(harness.text("teamGoalPoints"), "1234 of 5000 points");
    EXPECT_EQ(harness.text("totalActiveTime"), "5H ");
    EXPECT_EQ(screen.privateButton->text(), " Private");
    EXPECT_EQ(screen.privateButton->accessibleName(), "Private") << "the painted space is not said";
    EXPECT_FALSE(screen.privateButton->focusPolicy() & Qt::TabFocus) << "nothing to press, so no stop";
    EXPECT_EQ(harness.text("rankingColummLabel"), "Your private score");
    EXPECT_FALSE(screen.newMemberRequestButton->isVisible());
    EXPECT_EQ(screen.ranking().rankedMembers().rowCount(), 3);
    EXPECT_EQ(screen.stats().speedoMeterView->needleAngle(), -135.0);

    // An answer for the team no longer selected is not drawn, but the last one of a team shows at once.
    screen.didReceiveTeamStats(CannedTeamsBackend::sampleStats(alpha));
    EXPECT_EQ(harness.text("totalActiveTime"), "5H ");
    screen.selector().clickTeamButton(1);
    EXPECT_EQ(harness.text("totalActiveTime"), "—");
    screen.didReceiveTeamStats(CannedTeamsBackend::sampleStats(alpha));
    screen.selector().clickTeamButton(2);
    EXPECT_EQ(harness.text("totalActiveTime"), "5H ");
}

TEST_F(TeamsScreenTest, ControlsFollowTheUsersRoleAndStayDisabled)
{
    const struct {
        const char* role;
        bool usersCanInvite;
        bool settings, invite;
    } cases[] = {
        {"owner", false, true, true},
        {"admin", false, true, true},
        {"member", true, false, true},
        {"member", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.role) + (c.usersCanInvite ? " who may invite" : ""));
        RecordList<UserTeam> list{std::in_place};
        list->push_back(CannedTeamsBackend::sampleTeam(alpha, "Alpha", "public", c.role, "60", c.usersCanInvite));
        backend.teams = GetTeamsQuery::Data(list);
        TeamsScreen& screen = appear();
        EXPECT_EQ(screen.settingsButton->isVisible(), c.settings);
        EXPECT_EQ(screen.inviteMemberButton->isVisible(), c.invite);
        EXPECT_FALSE(screen.settingsButton->isEnabled());
        EXPECT_FALSE(screen.inviteMemberButton->isEnabled());
        EXPECT_FALSE(screen.selector().teamButtons().front()->buttonToAdd()->isEnabled())
            << "find or create comes later";
        EXPECT_EQ(screen.settingsButton->accessibleName(), "Settings");
    }
}

// Every stop of the screen has a name for screen readers and shows the focus, for a public team and a
// private one: the team bar's buttons and the screen's own controls, never the bar or a chart around them.
TEST_F(TeamsScreenTest, EveryFocusStopIsNamedAndShowsTheFocus)
{
    backend.fillWithSampleTeams();
    TeamsScreen& screen = appear();
    screen.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    const auto faults = [&] { return testsupport::focusMarkFaults(&screen).join(QLatin1Char('\n')).toStdString(); };
    screen.didReceiveTeamStats(CannedTeamsBackend::sampleStats(alpha));
    settle();
    EXPECT_EQ(faults(), "") << "public team";
    screen.selector().clickTeamButton(2);
    screen.didReceiveTeamStats(CannedTeamsBackend::sampleStats(beta));
    settle();
    EXPECT_EQ(faults(), "") << "private team";
}

// Every action can be taken, so that each of the screen's buttons is a stop of the Tab chain.
class EveryTeamAction final : public TeamManagement {
public:
    bool isAvailable(TeamAction) const override { return true; }
    void perform(TeamAction, const std::optional<UserTeam>&, TeamsScreenPort&) override {}
};

// The Tab chain follows the layout, top to bottom and left to right. Coming in from what lies before the
// screen (the master window's tab bar), the keys reach the team bar first ("+ Add", then each team and its
// leave button), then the selected team's buttons and its ranking: for an admin's team and for a member's
// with fewer buttons, and after the teams were loaded again with one more, one less, or none.
TEST_F(TeamsScreenTest, TheTabChainFollowsTheLayout)
{
    EveryTeamAction actions;
    harness.management = &actions;
    // Loads the teams, each named with the user's role in it, and shows the one at `index` (1: the first)
    // with `requests` requests to join waiting.
    const auto show = [&](std::initializer_list<std::pair<const char*, const char*>> teams, int index, int requests) {
        RecordList<UserTeam> list{std::in_place};
        for (const auto& [name, role] : teams)
            list->push_back(
                CannedTeamsBackend::sampleTeam(QStringLiteral("id-") + name, name, "public", role, "3", false));
        backend.teams = GetTeamsQuery::Data(list);
        appear();
        harness.screen->selector().clickTeamButton(index);
        QVariantMap stats = CannedTeamsBackend::sampleStats(alpha);
        stats["teamID"] = harness.screen->selector().selectedTeamId().value_or(QString());
        stats["pendingRequests"] = requests;
        harness.screen->didReceiveTeamStats(stats);
        settle();
    };
    // The stops Tab reaches from the start of the window until it comes round again, by name.
    const auto chain = [&] {
        QWidget* window = harness.screen->window();
        if (QWidget* keys = QApplication::focusWidget())
            keys->clearFocus();
        QTest::keyClick(window, Qt::Key_Tab);
        QWidget* first = QApplication::focusWidget();
        QStringList names;
        for (QWidget* keys = first; keys && names.size() < 30;) {
            names << keys->accessibleName();
            QTest::keyClick(keys, Qt::Key_Tab);
            keys = QApplication::focusWidget();
            if (keys == first)
                break;
        }
        return names.join(QStringLiteral(", ")).toStdString();
    };

    show({{"Alpha", "owner"}, {"Beta", "member"}}, 1, 1);
    TeamsScreen& screen = *harness.screen;
    screen.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    ASSERT_TRUE(screen.newMemberRequestButton->isVisible());
    EXPECT_EQ(chain(), "+ Add, Alpha, Leave Alpha, Beta, Leave Beta, Settings, Invite member, 1 New request, "
                       "Team members");
    show({{"Alpha", "owner"}, {"Beta", "member"}}, 2, 0);
    EXPECT_EQ(chain(), "+ Add, Alpha, Leave Alpha, Beta, Leave Beta, Team members") << "a member's team";
    show({{"Alpha", "owner"}, {"Beta", "member"}, {"Gamma", "admin"}}, 3, 0);
    EXPECT_EQ(chain(), "+ Add, Alpha, Leave Alpha, Beta, Leave Beta, Gamma, Leave Gamma, Settings, Invite member, "
                       "Team members")
        << "one team more";
    show({{"Gamma", "admin"}}, 1, 2);
    EXPECT_EQ(chain(), "+ Add, Gamma, Leave Gamma, Settings, Invite member, 2 New requests, Team members")
        << "two teams less";
    show({}, 1, 0);
    EXPECT_EQ(chain(), "+ Join or create new team") << "no team";
}

TEST_F(TeamsScreenTest, AReloadKeepsTheSelectedTeamByIdElseByPlace)
{
    using Team = UserTeam;
    auto teams = [](std::initializer_list<const char*> names) {
        RecordList<Team> list{std::in_place};
        for (const char* name : names)
            list->push_back(CannedTeamsBackend::sampleTeam(QStringLiteral("id-") + name, name, "public", "member", "3", false));
        return GetTeamsQuery::Data(list);
    };
    backend.teams = teams({"A", "B", "C"});
    TeamsScreen& screen = appear();
    EXPECT_EQ(screen.selector().selectedTeamId(), "id-A");
    screen.selector().clickTeamButton(2);
    backend.teams = teams({"C", "B", "A"});
    appear();
    EXPECT_EQ(buttonTitles(), (QStringList{"+ Add", "C", "B", "A"}));
    EXPECT_EQ(screen.selector().selectedTeamId(), "id-B") << "kept by id";
    screen.selector().clickTeamButton(3);
    backend.teams = teams({"C", "D", "E"});
    appear();
    EXPECT_EQ(screen.selector().selectedTeamId(), "id-E") << "gone: the team now at its place";
    backend.teams = teams({"F"});
    appear();
    EXPECT_EQ(screen.selector().selectedTeamId(), "id-F") << "its place is gone too: the first team";
}

// More teams than the bar's width holds: a scroll bar under whole buttons leads to the rest, and the keys on
// a team's button beyond the edge bring it into sight.
TEST_F(TeamsScreenTest, MoreTeamsThanTheBarHoldsHaveAWayToEachOfThem)
{
    RecordList<UserTeam> list{std::in_place};
    for (int n = 1; n <= 60; ++n)
        list->push_back(CannedTeamsBackend::sampleTeam(QStringLiteral("id-%1").arg(n), QStringLiteral("Team %1").arg(n),
                                                       "public", "member", "3", false));
    backend.teams = GetTeamsQuery::Data(list);
    TeamsScreen& screen = appear();
    screen.resize(600, screen.height());
    screen.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    settle();
    TeamSelector& bar = screen.selector();
    ASSERT_EQ(bar.teamButtons().size(), 61u);
    EXPECT_TRUE(bar.horizontalScrollBar()->isVisible()) << "no way to the teams past the bar's edge";
    widgets::FlatButton* last = bar.teamButtons().back()->buttonToAdd();
    EXPECT_GE(bar.viewport()->height(), last->height()) << "the scroll bar covers the buttons";
    last->setFocus(Qt::TabFocusReason);
    settle();
    const QRect shown(last->mapTo(bar.viewport(), QPoint(0, 0)), last->size());
    EXPECT_TRUE(bar.viewport()->rect().contains(shown)) << "the last team's button is out of sight with the keys on it";
}

// A team's name and description as another client wrote them, control characters and direction marks among
// them: shown by the rule of the fields they are typed into, as the team's editor holds them, each line
// isolated, so that nothing in them turns around the text beside them.
TEST_F(TeamsScreenTest, ANameAndDescriptionOthersWroteShowAsTypedAndIsolated)
{
    UserTeam team = CannedTeamsBackend::sampleTeam(alpha, QStringLiteral("Al\u202Epha\x1b[1m\x07"), "public", "owner", "60", true);
    team.setBio(QStringLiteral("We\x07 ship\x1b[0m \u202Eon Fridays\0.\r\n\tAll \u2066welcome\u2069"));
    RecordList<UserTeam> list{std::in_place};
    list->push_back(team);
    backend.teams = GetTeamsQuery::Data(list);
    TeamsScreen& screen = appear();
    ASSERT_EQ(screen.selector().selectedTeamId(), alpha);
    EXPECT_EQ(screen.biographyText->text(), QStringLiteral("\u2068We ship[0m on Fridays.\u2069\n\u2068\tAll welcome\u2069"));
    const auto buttons = screen.selector().teamButtons();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[1]->buttonToAdd()->text(), QStringLiteral("\u2068Alpha[1m\u2069"));
    EXPECT_EQ(buttons[1]->buttonToAdd()->accessibleName(), QStringLiteral("Alpha[1m"));
}

TEST_F(TeamsScreenTest, NoTeamShowsTheOnboardingAndEmptiesTheMemberships)
{
    TeamInfo::save(harness.defaults, {{alpha, QStringLiteral("m-1")}});
    backend.teams = GetTeamsQuery::Data(RecordList<UserTeam>{std::in_place});
    TeamsScreen& screen = appear();
    EXPECT_EQ(buttonTitles(), QStringList{"+ Join or create new team"});
    EXPECT_TRUE(screen.noTeamOnboardView->isVisible());
    EXPECT_FALSE(screen.teamDetailsView->isVisible());
    EXPECT_EQ(screen.requestedHeight(), TeamsScreen::compactHeight);
    EXPECT_EQ(TeamInfo::load(harness.defaults), TeamMemberships{});
}

TEST_F(TeamsScreenTest, AFailedTeamListShowsWhyAndKeepsTheMemberships)
{
    TeamInfo::save(harness.defaults, {{alpha, QStringLiteral("m-1")}});
    backend.teamsError = QStringLiteral("Could not connect to the server.");
    TeamsScreen& screen = appear();
    EXPECT_TRUE(screen.selector().teamButtons().empty());
    EXPECT_EQ(harness.bannerText(), "Could not connect to the server.");
    EXPECT_EQ(TeamInfo::load(harness.defaults), (TeamMemberships{{alpha, QStringLiteral("m-1")}}));
}

// A ranked page that does not come: the spinner turns for the request's time-out, then the list says it
// could not be loaded and the banner says why until a page comes.
TEST_F(TeamsScreenTest, AHangingRankingTurnsItsSpinnerThenSaysItCouldNotBeLoaded)
{
    backend.fillWithSampleTeams();
    backend.holdRankedPages = true;
    TeamsScreen& screen = appear();
    ASSERT_EQ(backend.pageRequests.size(), 1u);
    EXPECT_TRUE(screen.ranking().rankingSpinner->isVisible());
    EXPECT_TRUE(screen.ranking().rankingSpinner->animate());
    EXPECT_FALSE(screen.ranking().rankingEmptyText->isVisible());
    harness.clock.advance(59);
    settle();
    EXPECT_TRUE(screen.ranking().rankingSpinner->animate()) << "still within the wait";
    EXPECT_TRUE(harness.bannerText().isEmpty());

    harness.clock.advance(1);
    settle();
    EXPECT_FALSE(screen.ranking().rankingSpinner->isVisible());
    EXPECT_TRUE(screen.ranking().rankingEmptyText->isVisible());
    EXPECT_EQ(screen.ranking().rankingEmptyText->text(), "The ranking could not be loaded.");
    EXPECT_TRUE(testsupport::reachesScreenReaders(&screen, "The ranking could not be loaded."));
    EXPECT_EQ(harness.bannerText(), "Could not connect to the server.");
    harness.clock.advance(30);
    settle();
    EXPECT_EQ(harness.bannerText(), "Could not connect to the server.") << "the failure stays said";

    backend.holdRankedPages = false;
    screen.didReceiveTeamStats(CannedTeamsBackend::sampleStats(alpha));  // no offline banner over the one tested
    screen.selector().clickTeamButton(2);
    screen.selector().clickTeamButton(1);
    ASSERT_TRUE(spinUntil([&] { return screen.ranking().rankedMembers().rowCount() == 50; }));
    settle();
    EXPECT_FALSE(screen.ranking().rankingEmptyText->isVisible());
    EXPECT_FALSE(screen.ranking().rankingSpinner->isVisible());
    EXPECT_TRUE(harness.bannerText().isEmpty()) << "a page came: the failure is no longer true";
}

// A ranking that could not be loaded is asked for again, by itself, once the server answers again: the next
// statistics answer brings both back, and the sentences of the ended waits go.
TEST_F(TeamsScreenTest, ARankingThatCouldNotBeLoadedReloadsWithTheNextStatisticsAnswer)
{
    backend.fillWithSampleTeams();
    backend.holdRankedPages = true;
    TeamsScreen& screen = appear();
    harness.clock.advance(TeamStatsCycle::tickSeconds);
    settle();
    ASSERT_TRUE(screen.ranking().rankingEmptyText->isVisible());
    ASSERT_EQ(screen.ranking().rankingEmptyText->text(), "The ranking could not be loaded.");
    ASSERT_TRUE(screen.stats().statsNote->isVisible());

    backend.holdRankedPages = false;
    for (int tick = 0; tick < 4; ++tick)
        harness.clock.advance(TeamStatsCycle::tickSeconds);
    settle();
    EXPECT_EQ(backend.pageRequests.size(), 1u) << "nothing is asked again while the server is silent";
    EXPECT_TRUE(screen.ranking().rankingEmptyText->isVisible());

    screen.didReceiveTeamStats(CannedTeamsBackend::sampleStats(alpha));
    ASSERT_EQ(backend.pageRequests.size(), 2u);
    EXPECT_EQ(backend.pageRequests[1].pageIndex, 0);
    EXPECT_TRUE(backend.pageRequests[1].startFromMember);
    ASSERT_TRUE(spinUntil([&] { return screen.ranking().rankedMembers().rowCount() == 50; }));
    settle();
    EXPECT_FALSE(screen.ranking().rankingEmptyText->isVisible());
    EXPECT_FALSE(screen.ranking().rankingSpinner->isVisible());
    EXPECT_FALSE(screen.stats().statsNote->isVisible());

    screen.didReceiveTeamStats(CannedTeamsBackend::sampleStats(alpha));
    settle();
    EXPECT_EQ(backend.pageRequests.size(), 2u) << "a loaded ranking is not asked again";
}

// Statistics that do not come within a tick end their wait: numbers from an earlier answer stay, marked as
// possibly out of date; without them the panel says there are none. The next answer takes the note away.
TEST_F(TeamsScreenTest, StatisticsThatDoNotComeEndTheirWaitWithASentence)
{
    for (const bool earlier : {false, true}) {
        SCOPED_TRACE(earlier ? "numbers from before" : "no numbers");
        TeamsScreenHarness own{QStringLiteral("u-1")};
        CannedTeamsBackend teams;
        teams.fillWithSampleTeams();
        TeamsScreen& screen = own.make(teams);
        screen.screenDidAppear();
        settle();
        if (earlier) {
            screen.didReceiveTeamStats(CannedTeamsBackend::sampleStats(alpha));
            screen.selector().clickTeamButton(2);
            screen.selector().clickTeamButton(1);
            settle();
            EXPECT_EQ(own.text("totalPoints"), "1234") << "Alpha's last numbers at once";
        }
        EXPECT_TRUE(screen.stats().statsSpinner->isVisible());
        EXPECT_FALSE(screen.stats().statsNote->isVisible());

        own.clock.advance(TeamStatsCycle::tickSeconds);
        settle();
        EXPECT_FALSE(screen.stats().statsSpinner->isVisible());
        EXPECT_TRUE(screen.stats().statsNote->isVisible());
        EXPECT_EQ(own.text("statsNote"), earlier ? "Could not update: what you see may be out of date."
                                                 : "The statistics could not be loaded.");
        EXPECT_EQ(own.text("totalPoints"), earlier ? "1234" : "—");
        EXPECT_EQ(own.text("memberActiveStatus"), earlier ? "3 of 60 active now" : "— of — active now");

        screen.didReceiveTeamStats(CannedTeamsBackend::sampleStats(alpha));
        settle();
        EXPECT_FALSE(screen.stats().statsNote->isVisible());
        EXPECT_FALSE(screen.stats().statsSpinner->isVisible());
    }
}

// A team whose statistics have not been read shows each figure as unknown, never as 0, and says nothing of
// its members or rank, neither while they are awaited nor once the wait has ended; a count of new requests
// is the shown team's own.
TEST_F(TeamsScreenTest, FiguresNotYetReadShowAsUnknown)
{
    backend.fillWithSampleTeams();
    TeamsScreen& screen = appear();
    QLabel* emptyRanking = screen.ranking().rankingEmptyText;
    const auto unknownFigures = [&](const char* team, std::initializer_list<std::pair<const char*, const char*>> texts) {
        SCOPED_TRACE(team);
        for (const auto& [label, text] : texts)
            EXPECT_EQ(harness.text(label).toStdString(), text) << label;
        EXPECT_FALSE(screen.newMemberRequestButton->isVisible());
    };
    const auto figures = {std::pair("totalPoints", "—"), std::pair("totalAvgPro", "—"),
                          std::pair("totalActiveTime", "—")};
    const struct {
        const char* team;
        int button;  // 0: the team selected at first
        std::initializer_list<std::pair<const char*, const char*>> texts;
    } teams[] = {
        {"Alpha, public", 0, {{"teamRankTextField", "—"}, {"teamPositionTextField", "—"}}},
        {"Beta, private", 2, {{"teamGoalTital", "Alliance week goal at —"}, {"teamGoalPoints", "— of 5000 points"}}},
    };
    for (const auto& team : teams) {
        if (team.button > 0) {
            screen.didReceiveTeamStats(CannedTeamsBackend::sampleStats(alpha));
            settle();
            ASSERT_TRUE(screen.newMemberRequestButton->isVisible()) << "Alpha's own request";
            screen.selector().clickTeamButton(team.button);
            settle();
        }
        unknownFigures(team.team, figures);
        unknownFigures(team.team, team.texts);
        EXPECT_FALSE(emptyRanking->isVisible()) << team.team << ": " << emptyRanking->text().toStdString();

        harness.clock.advance(TeamStatsCycle::tickSeconds);
        settle();
        EXPECT_EQ(harness.text("statsNote").toStdString(), "The statistics could not be loaded.");
        unknownFigures(team.team, figures);
        unknownFigures(team.team, team.texts);
        EXPECT_EQ(harness.text("memberActiveStatus").toStdString(), "— of — active now");
        if (team.button > 0) {
            EXPECT_TRUE(emptyRanking->isVisible());
            EXPECT_EQ(emptyRanking->text().toStdString(), "The ranking could not be loaded.");
        }
    }
    // Beta's answer brings its rows, and the sentence goes.
    screen.didReceiveTeamStats(CannedTeamsBackend::sampleStats(beta));
    settle();
    EXPECT_EQ(screen.ranking().rankedMembers().rowCount(), 3);
    EXPECT_FALSE(emptyRanking->isVisible());
}

TEST_F(TeamsScreenTest, SignOutEmptiesThePanel)
{
    backend.fillWithSampleTeams();
    TeamsScreen& screen = appear();
    screen.didReceiveTeamStats(CannedTeamsBackend::sampleStats(alpha));
    ASSERT_EQ(visibleStars(), 6);
    harness.state = UserState::NoProfile;
    harness.notifications.post(notifications::SignInDidChange);
    settle();
    const struct {
        const char* label;
        const char* text;
    } texts[] = {{"yesterdayTopPerformerProductivity", "Not available"}, {"teamGoalTital", "Alliance week goal at —"},
                 {"teamGoalPoints", "— of — points"},  {"memberActiveStatus", "— of — active now"},
                 {"totalPoints", "—"},  {"totalAvgPro", "—"}, {"totalActiveTime", "—"},
                 {"teamRankTextField", "—"}, {"teamPositionTextField", "—"}};
    for (const auto& t : texts)
        EXPECT_EQ(harness.text(t.label), t.text) << t.label;
    EXPECT_EQ(visibleStars(), 0);
    EXPECT_EQ(screen.stats().speedoMeterView->needleAngle(), -135.0);
    EXPECT_EQ(screen.requestedHeight(), TeamsScreen::compactHeight);
    EXPECT_FALSE(screen.stats().cycle().isRunning());
}

// A team whose answers carry no rank, position or top performer (just created, or not yet ranked) shows
// none, not those of the team selected before; its empty ranking shows the screen's own colour and says so.
TEST_F(TeamsScreenTest, ANewlySelectedTeamShowsNothingOfThePreviousOne)
{
    backend.fillWithSampleTeams();
    const QString delta = QStringLiteral("65f1b00000000000000000d4");
    auto teams = backend.teams->records();
    teams->push_back(CannedTeamsBackend::sampleTeam(delta, QStringLiteral("Delta"), QStringLiteral("public"),
                                                    QStringLiteral("owner"), QStringLiteral("1"), true));
    backend.teams = GetTeamsQuery::Data(teams);
    TeamsScreen& screen = appear();
    screen.didReceiveTeamStats(CannedTeamsBackend::sampleStats(alpha));
    ASSERT_EQ(visibleStars(), 6);
    ASSERT_EQ(harness.text("teamRankTextField"), "Top 5%");
    ASSERT_FALSE(harness.screen->findChild<QLabel*>(QStringLiteral("rankingEmptyText"))->isVisible());

    screen.selector().clickTeamButton(3);
    screen.didReceiveTeamStats({{"teamID", delta}, {"totalPoints", 0}, {"avgProductivity", 0}, {"activeTime", 0},
                                {"activeMembers", 1}, {"totalMembers", 1}, {"liveMemberAvgProductivity", 0}});
    settle();
    EXPECT_EQ(harness.text("teamRankTextField"), "Not Ranked");
    EXPECT_EQ(harness.text("teamPositionTextField"), "Not Ranked");
    EXPECT_EQ(visibleStars(), 0);
    EXPECT_EQ(harness.text("yesterdayTopPerformerProductivity"), "Not available");
    EXPECT_EQ(screen.ranking().rankedMembers().rowCount(), 0);
    auto* emptyText = harness.screen->findChild<QLabel*>(QStringLiteral("rankingEmptyText"));
    EXPECT_TRUE(emptyText->isVisible());
    EXPECT_EQ(emptyText->text(), "No one is ranked yet.");
    QListView* list = screen.ranking().rankedMembersView();
    const QImage shown = screen.grab().toImage();
    const QPoint belowRows = list->mapTo(&screen, QPoint(4, list->height() - 4));
    EXPECT_EQ(QColor(shown.pixel(belowRows)), screen.palette().color(QPalette::Window)) << "not the list's white base";
}

// Switching tabs and back while a child screen lies over the dashboard refreshes nothing under it; a
// sign-out closes the child screens, so the next account never sees them.
TEST_F(TeamsScreenTest, NothingRefreshesUnderAChildScreenAndSignOutClosesIt)
{
    struct OneChild final : TeamManagement {
        bool isAvailable(TeamAction) const override { return false; }
        void perform(TeamAction, const std::optional<UserTeam>&, TeamsScreenPort&) override {}
        bool open = false;
        int closedForSignOut = 0;
        bool hasOpenChild() const override { return open; }
        void closeChildrenWithoutReload() override { ++closedForSignOut; open = false; }
    } management;
    harness.management = &management;
    backend.fillWithSampleTeams();
    TeamsScreen& screen = appear();
    management.open = true;
    screen.setCompactWindowSize();  // as opening a child screen does
    const auto fetches = backend.teamFetches.size();
    const auto pages = backend.pageRequests.size();
    const auto stats = backend.statsRequests.size();
    appear();
    EXPECT_EQ(backend.teamFetches.size(), fetches);
    EXPECT_EQ(backend.pageRequests.size(), pages);
    EXPECT_EQ(backend.statsRequests.size(), stats);
    EXPECT_EQ(screen.requestedHeight(), TeamsScreen::compactHeight);
    EXPECT_FALSE(screen.allowsArrowKeyTabSwitch());

    harness.state = UserState::NoProfile;
    harness.notifications.post(notifications::SignInDidChange);
    settle();
    EXPECT_EQ(management.closedForSignOut, 1);
}

TEST_F(TeamsScreenTest, ATeamEventClearsTheCacheAndFetchesTheTeamsAgain)
{
    backend.fillWithSampleTeams();
    appear();
    const int fetches = int(backend.teamFetches.size());
    const int clears = backend.cacheClears;
    harness.notifications.post(notifications::EmailVerificationSuccessful);
    settle();
    EXPECT_EQ(backend.teamFetches.size(), fetches + 1);
    EXPECT_EQ(backend.cacheClears, clears + 1);
}

TEST_F(TeamsScreenTest, TheRankedListLoadsTheNextPageOnlyAfterScrollingDown)
{
    backend.fillWithSampleTeams();
    TeamsScreen& screen = appear();
    ASSERT_EQ(backend.pageRequests.size(), 1u);
    EXPECT_TRUE(backend.pageRequests[0].startFromMember);
    QScrollBar* bar = screen.ranking().rankedMembersView()->verticalScrollBar();
    ASSERT_TRUE(spinUntil([bar] { return bar->maximum() > 100; })) << "the rows are laid out";
    bar->setValue(20);
    settle();
    EXPECT_EQ(backend.pageRequests.size(), 1u) << "less than 25 points down";
    bar->setValue(25);
    settle();
    ASSERT_EQ(backend.pageRequests.size(), 2u);
    EXPECT_EQ(backend.pageRequests[1].pageIndex, 1);
    EXPECT_FALSE(backend.pageRequests[1].startFromMember);
    EXPECT_TRUE(spinUntil([&screen] { return screen.ranking().rankedMembers().rowCount() == 60; }))
        << screen.ranking().rankedMembers().rowCount() << " rows";
    bar->setValue(bar->maximum());
    settle();
    EXPECT_EQ(backend.pageRequests.size(), 2u) << "all members loaded";
}

TEST(DisablableScrollView, TheWheelOverADisabledViewScrollsTheOuterOne)
{
    QScrollArea outer;
    auto* column = new QWidget;
    column->setFixedSize(200, 2000);
    auto* inner = new DisablableScrollView(column);
    inner->setGeometry(0, 0, 200, 150);
    auto* content = new QWidget;
    content->setFixedSize(180, 1500);
    inner->setWidget(content);
    outer.setWidget(column);
    outer.resize(220, 300);
    outer.show();
    settle();
    const struct {
        bool enabled;
        bool innerMoves, outerMoves;
    } cases[] = {{false, false, true}, {true, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.enabled ? "enabled" : "disabled");
        inner->setScrollingEnabled(c.enabled);
        inner->verticalScrollBar()->setValue(0);
        outer.verticalScrollBar()->setValue(0);
        const QPointF at(50, 50);
        QWheelEvent wheel(at, inner->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(inner->viewport(), &wheel);
        settle();
        EXPECT_EQ(inner->verticalScrollBar()->value() > 0, c.innerMoves);
        EXPECT_EQ(outer.verticalScrollBar()->value() > 0, c.outerMoves);
    }
}

}  // namespace
