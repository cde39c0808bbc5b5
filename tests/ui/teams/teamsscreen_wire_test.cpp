// The teams screen against the product-server double over the wire: the team list and its memberships,
// the cache on returning to the tab, the ranked pages with their exact bodies, failures and stale answers,
// a private team's best times, and a pushed team change.
#include "teamswiresupport.h"

#include "foundation/constants.h"
#include "teams/teaminfo.h"
#include "ui/stats/besttimesviewwrapper.h"
#include "ui/stats/btgraphhostingview.h"
#include "ui/teams/rankedmembersmodel.h"
#include "ui/teams/topmembersview.h"
#include "widgets/flatbutton.h"
#include "widgets/hoverableflatbuttonview.h"
#include "widgets/imageview.h"
#include "widgets/listnote.h"
#include "widgets/loadfailednote.h"
#include "widgets/spinner.h"

#include <QListView>
#include <QScrollBar>

#include <algorithm>
#include <set>
#include <vector>

using namespace velmora;
using namespace velmora::server::testing;
using velmora::testing::TeamsScreenHarness;
namespace fixture = velmora::testsupport::fixture;

namespace {

const QString alpha = QStringLiteral("65f1b0000000000000000001");
const QString beta = QStringLiteral("65f1b0000000000000000002");
const QString adaInAlpha = QStringLiteral("65f1c0000000000000000001");
const QString adaInBeta = QStringLiteral("65f1c0000000000000000062");
const std::string pagePath = "^/get-ranked-public-team-members-new$";

class TeamsScreenWire : public velmora::testing::TeamsWire {
protected:
    TeamsScreen& appear(UserState state = UserState::Authorized)
    {
        harness->state = state;
        if (!harness->screen)
            harness->make(*backend);
        harness->screen->screenDidAppear();
        return *harness->screen;
    }
    bool waitForButtons(std::size_t count)
    {
        return spinUntil([&] { return harness->screen->selector().teamButtons().size() == count; });
    }
    QStringList buttonTitles() const { return harness->buttonTitles(); }
    json graphQLCalls(const std::string& operation)
    {
        return server().requests({"", "", "", operation});
    }
    json pages(int count = 0) { return server().requests({"base", "", pagePath}, count, std::chrono::seconds(count ? 20 : 0)); }
    QScrollBar* scrollBar() { return harness->screen->ranking().rankedMembersView()->verticalScrollBar(); }
    // The list lays its rows out a little later than they arrive: waits until it can scroll that far.
    void scrollTo(int y)
    {
        ASSERT_TRUE(spinUntil([&] { return scrollBar()->maximum() >= y; }));
        scrollBar()->setValue(y);
    }

};

TEST_F(TeamsScreenWire, WithoutProfileNoTeamQueryIsSent)
{
    appear(UserState::NoProfile);
    velmora::testing::settle(300);
    EXPECT_TRUE(graphQLCalls("GetTeams").empty());
}

TEST_F(TeamsScreenWire, TheTeamListFillsTheButtonsAndMembershipsAndIsAnsweredFromTheCacheLater)
{
    TeamsScreen& screen = appear();
    ASSERT_TRUE(waitForButtons(3));
    EXPECT_EQ(buttonTitles(), (QStringList{"+ Add", "Alpha", "Beta"}));
    EXPECT_EQ(TeamInfo::load(harness->defaults), (TeamMemberships{{alpha, adaInAlpha}, {beta, adaInBeta}}));
    EXPECT_EQ(screen.selector().selectedTeamId(), alpha);

    const json first = pages(1);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].at("body").at("json"),
              json({{"startFromMember", true}, {"pageIndex", 0}, {"pageSize", 50}, {"teamId", alpha.toStdString()},
                    {"memberId", adaInAlpha.toStdString()}}));
    EXPECT_EQ(headerOf(first[0], "Authorization"), std::string("Bearer ") + fixture::adaJwt);
    // The GraphQL client sends from this thread: its events must run while waiting.
    ASSERT_TRUE(spinUntil([&] { return !graphQLCalls("TeamMembersByID").empty(); }));
    const json top = graphQLCalls("TeamMembersByID");
    EXPECT_EQ(top[0].at("body").at("json").at("variables").at("limit"), 5);
    ASSERT_TRUE(spinUntil([&] { return screen.ranking().rankedMembers().rowCount() == 50; }));

    appear();
    ASSERT_TRUE(waitForButtons(3));
    velmora::testing::settle(300);
    EXPECT_EQ(graphQLCalls("GetTeams").size(), 1u) << "back on the tab the cache answers";
    EXPECT_EQ(screen.selector().selectedTeamId(), alpha);
}

TEST_F(TeamsScreenWire, AReloadInAnotherOrderKeepsTheSelectedTeam)
{
    TeamsScreen& screen = appear();
    ASSERT_TRUE(waitForButtons(3));
    screen.selector().clickTeamButton(2);
    auto team = [](const QString& id, const char* name, const char* privacy, const QString& membership) {
        return json{{"__typename", "Team"}, {"id", id.toStdString()}, {"name", name}, {"privacy", privacy}, {"bio", ""}, {"noOfMembers", "3"},
                    {"usersCanInvite", false}, {"goals", json::array()},
                    {"members", json::array({{{"__typename", "Member"}, {"id", membership.toStdString()}, {"type", "admin"}}})}};
    };
    server().setGraphqlRaw({{"operationName", "GetTeams"},
                            {"json", {{"data", {{"teams", json::array({team(beta, "Beta", "private", adaInBeta),
                                                                       team(alpha, "Alpha", "public", adaInAlpha)})}}}}},
                            {"status", 200},
                            {"times", 1}});
    backend->clearCache();
    appear();
    ASSERT_TRUE(spinUntil([&] { return buttonTitles() == QStringList{"+ Add", "Beta", "Alpha"}; }));
    EXPECT_EQ(screen.selector().selectedTeamId(), beta);
    EXPECT_EQ(graphQLCalls("GetTeams").size(), 2u);
}

// A team list answered with an error (here the schema refusing a team's goal) leaves no empty panel: the
// screen says the teams could not be loaded, and coming back to the tab asks again and shows them.
TEST_F(TeamsScreenWire, ATeamListAnsweredWithAnErrorIsSaidAndAskedForAgainOnReturn)
{
    server().setGraphqlRaw(
        {{"operationName", "GetTeams"},
         {"json", {{"errors", json::array({{{"message", "Int cannot represent non-integer value: \"1e21\""},
                                             {"path", json::array({"teams", 0, "goals", 0, "target"})}}})},
                   {"data", nullptr}}},
         {"status", 200},
         {"times", 1}});
    TeamsScreen& screen = appear();
    ASSERT_TRUE(spinUntil([&] { return screen.loadFailedText->isVisibleTo(&screen); }))
        << "no word of the failed team list";
    EXPECT_EQ(screen.loadFailedText->text(), QStringLiteral("Your teams could not be loaded. Come back to this tab to try again."));
    EXPECT_TRUE(screen.selector().teamButtons().empty());
    EXPECT_FALSE(screen.teamDetailsView->isVisibleTo(&screen));
    EXPECT_FALSE(screen.noTeamOnboardView->isVisibleTo(&screen));

    appear();
    ASSERT_TRUE(waitForButtons(3));
    EXPECT_EQ(graphQLCalls("GetTeams").size(), 2u);
    EXPECT_FALSE(screen.loadFailedText->isVisibleTo(&screen));
    EXPECT_TRUE(screen.teamDetailsView->isVisibleTo(&screen));
}

TEST_F(TeamsScreenWire, FurtherPagesComeOnScrollUntilEveryMemberIsLoaded)
{
    TeamsScreen& screen = appear();
    ASSERT_TRUE(spinUntil([&] { return screen.ranking().rankedMembers().rowCount() == 50; }));
    velmora::testing::settle(200);
    EXPECT_EQ(pages().size(), 1u) << "page 1 only after scrolling";
    scrollTo(40);
    ASSERT_TRUE(spinUntil([&] { return screen.ranking().rankedMembers().rowCount() == 60; }));
    const json both = pages(2);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[1].at("body").at("json").at("pageIndex"), 1);
    EXPECT_EQ(both[1].at("body").at("json").at("startFromMember"), false);
    scrollBar()->setValue(scrollBar()->maximum());
    velmora::testing::settle(500);
    EXPECT_EQ(pages().size(), 2u) << "all members loaded";
}

class UnknownMemberCountWire : public TeamsScreenWire, public ::testing::WithParamInterface<const char*> {};

// A member count that is no count leaves the ranking to be asked for: the pages come until one is short, and
// the list never reads as if no one were ranked.
TEST_P(UnknownMemberCountWire, TheRankingIsAskedForAndShownPageByPage)
{
    server().control("POST", "/teams/" + alpha.toStdString() + "/figures", {{"noOfMembers", GetParam()}});
    TeamsScreen& screen = appear();
    ASSERT_TRUE(spinUntil([&] { return screen.ranking().rankedMembers().rowCount() == 50; }));
    scrollTo(40);
    ASSERT_TRUE(spinUntil([&] { return screen.ranking().rankedMembers().rowCount() == 60; }));
    EXPECT_EQ(pages(2).size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Counts, UnknownMemberCountWire,
                         ::testing::Values("-3", "18446744073709551616", "9223372036854775808", "NaN", ""),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(TeamsScreenWire, AFailedPageIsReportedAndAskedAgainOnTheNextScroll)
{
    TeamsScreen& screen = appear();
    ASSERT_TRUE(spinUntil([&] { return screen.ranking().rankedMembers().rowCount() == 50; }));
    server().addFault({{"match", {{"service", "base"}, {"path", pagePath}}}, {"status", 500},
                       {"body", {{"message", "down"}}}, {"times", 1}});
    scrollTo(40);
    ASSERT_TRUE(spinUntil([&] { return !harness->bannerText().isEmpty(); }));
    EXPECT_EQ(harness->bannerText(), "Invalid response status code 500 received.");
    EXPECT_EQ(screen.ranking().rankedMembers().rowCount(), 50);
    scrollTo(80);
    ASSERT_TRUE(spinUntil([&] { return screen.ranking().rankedMembers().rowCount() == 60; }));
    const json all = pages(3);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[2].at("body").at("json").at("pageIndex"), 1);
}

TEST_F(TeamsScreenWire, APageArrivingAfterAnotherTeamWasSelectedIsDropped)
{
    server().addFault({{"match", {{"service", "base"}, {"path", pagePath}}}, {"delayMs", 2000}, {"times", 1}});
    TeamsScreen& screen = appear();
    ASSERT_TRUE(waitForButtons(3));
    ASSERT_EQ(pages(1).size(), 1u);
    screen.selector().clickTeamButton(2);
    velmora::testing::settle(3000);
    EXPECT_EQ(screen.ranking().rankedMembers().rowCount(), 0) << "no Alpha row in Beta's list";
}

// A page slower than the wait: the ranking says it could not be loaded, the page arriving afterwards adds
// nothing, and back on the tab the page is asked again and shown.
TEST_F(TeamsScreenWire, APageLaterThanItsWaitIsGivenUpAndAskedAgainOnReturn)
{
    server().addFault({{"match", {{"service", "base"}, {"path", pagePath}}}, {"delayMs", 2500}, {"times", 1}});
    TeamsScreen& screen = appear();
    ASSERT_TRUE(waitForButtons(3));
    ASSERT_TRUE(spinUntil([&] { return !pages().empty(); }));
    EXPECT_TRUE(screen.ranking().rankingSpinner->isVisible());
    harness->clock.advance(60);
    velmora::testing::settle();
    EXPECT_FALSE(screen.ranking().rankingSpinner->isVisible());
    EXPECT_EQ(harness->text("rankingEmptyText"), "The ranking could not be loaded.");
    EXPECT_EQ(harness->bannerText(), "Could not connect to the server.");

    ASSERT_EQ(pages(1).size(), 1u) << "the late page was answered";
    velmora::testing::settle(300);
    EXPECT_EQ(screen.ranking().rankedMembers().rowCount(), 0) << "a page given up on adds nothing";
    EXPECT_TRUE(screen.ranking().rankingEmptyText->isVisible());

    appear();
    ASSERT_TRUE(spinUntil([&] { return screen.ranking().rankedMembers().rowCount() == 50; }));
    EXPECT_EQ(pages(2).size(), 2u);
    EXPECT_FALSE(screen.ranking().rankingEmptyText->isVisible());
    EXPECT_TRUE(harness->bannerText().isEmpty());
}

TEST_F(TeamsScreenWire, APrivateTeamAsksForItsBestTimesAndNoRankedPage)
{
    TeamsScreen& screen = appear();
    ASSERT_TRUE(waitForButtons(3));
    ASSERT_EQ(pages(1).size(), 1u);
    screen.selector().clickTeamButton(2);
    harness->clock.advance(1);
    const json times = journal("^/best-time-team$");
    ASSERT_EQ(times.size(), 1u);
    EXPECT_EQ(times[0].at("body").at("json"), json({{"teamId", beta.toStdString()}}));
    velmora::testing::settle(300);
    EXPECT_EQ(pages().size(), 1u);
}

// Best times answered with 500: the sentence stands in place of the graph, and coming back to the tab asks
// again and shows the graph.
TEST_F(TeamsScreenWire, APrivateTeamsBestTimesThatFailAreSaidInPlaceOfTheGraphAndAskedForAgainOnReturn)
{
    TeamsScreen& screen = appear();
    ASSERT_TRUE(waitForButtons(3));
    server().addFault({{"match", {{"service", "base"}, {"path", "^/best-time-team$"}}}, {"status", 500}, {"times", 1}});
    screen.selector().clickTeamButton(2);
    harness->clock.advance(1);
    BestTimesViewWrapper& graph = *screen.bestTimesGraphContainerView;
    ASSERT_TRUE(spinUntil([&] { return graph.loadFailedText()->isVisibleTo(&screen); })) << "no word of the failed graph";
    EXPECT_EQ(graph.loadFailedText()->text(),
              QStringLiteral("The team's best times could not be loaded. Come back to this tab to try again."));
    EXPECT_FALSE(graph.graphHostingView()->isVisibleTo(&screen));

    appear();
    harness->clock.advance(1);
    ASSERT_EQ(journal("^/best-time-team$", 2).size(), 2u);
    ASSERT_TRUE(spinUntil([&] { return graph.graphHostingView()->isVisibleTo(&screen); }));
    EXPECT_FALSE(graph.loadFailedText()->isVisibleTo(&screen));
}

TEST_F(TeamsScreenWire, TheTopMembersShowTheServersThumbnailsNotTheFullPictures)
{
    TeamsScreen& screen = appear();
    ASSERT_TRUE(waitForButtons(3));
    screen.selector().clickTeamButton(2);  // Beta: ben, ada (the one with a picture) and cleo
    harness->clock.advance(1);
    // The strip asks for its pictures once its answer is on the main thread: the wait keeps it running.
    ASSERT_TRUE(spinUntil([&] { return !server().requests({"base", "GET", "^/uploads/thumbnail_ada\\.png$"}).empty(); }));
    const auto shown = [&] {
        for (auto* picture : screen.topMembers().memberPics)
            if (picture->property("pictureUrl").toString().endsWith("/uploads/thumbnail_ada.png")
                && picture->image().size() == QSize(32, 32))  // the thumbnail, not the placeholder
                return true;
        return false;
    };
    EXPECT_TRUE(spinUntil(shown)) << "the thumbnail is not shown";
    EXPECT_TRUE(server().requests({"base", "GET", "^/uploads/ada\\.png$"}).empty()) << "the full picture was loaded";
}

// The top members that cannot be loaded (a 500 or a GraphQL error) are said where their strip would be, and
// asked for again on return to the tab.
TEST_F(TeamsScreenWire, TopMembersThatFailAreSaidInPlaceOfTheStripAndAskedForAgainOnReturn)
{
    TeamsScreen& screen = appear();
    ASSERT_TRUE(waitForButtons(3));
    TopMembersView& strip = screen.topMembers();
    const auto picturesShown = [&] {
        return std::any_of(strip.memberPics.begin(), strip.memberPics.end(),
                           [&](const widgets::ImageView* picture) { return picture->isVisibleTo(&screen); });
    };
    ASSERT_TRUE(spinUntil(picturesShown)) << "the first team's strip never showed";
    for (const bool graphQLError : {false, true}) {
        SCOPED_TRACE(graphQLError ? "a GraphQL error" : "500");
        backend->clearCache();
        if (graphQLError)
            server().setGraphqlRaw({{"operationName", "TeamMembersByID"},
                                    {"json", {{"errors", json::array({{{"message", "Internal: <b>boom</b>"}}})}, {"data", nullptr}}},
                                    {"status", 200},
                                    {"times", 1}});
        else
            server().addFault({{"match", {{"service", "graphql"}, {"operationName", "TeamMembersByID"}}}, {"status", 500}, {"times", 1}});
        screen.selector().clickTeamButton(graphQLError ? 1 : 2);
        harness->clock.advance(1);
        ASSERT_TRUE(spinUntil([&] { return strip.loadFailedText->isVisibleTo(&screen); })) << "no word of the failed strip";
        EXPECT_EQ(strip.loadFailedText->text(),
                  QStringLiteral("The top members could not be loaded. Come back to this tab to try again."));
        EXPECT_FALSE(picturesShown());

        appear();
        harness->clock.advance(1);
        ASSERT_TRUE(spinUntil(picturesShown)) << "not asked for again on return";
        EXPECT_FALSE(strip.loadFailedText->isVisibleTo(&screen));
    }
}

// The cache answers a team's strip at once and the server's answer follows; when the server's fails, the
// note stands alone: nothing of the cache's answer (the pictures, "+ N") stays beside it.
TEST_F(TeamsScreenWire, TopMembersThatFailAfterTheCachedAnswerShowNothingOfIt)
{
    TeamsScreen& screen = appear();
    ASSERT_TRUE(waitForButtons(3));
    TopMembersView& strip = screen.topMembers();
    std::vector<QWidget*> answerParts(strip.memberPics.begin(), strip.memberPics.end());
    answerParts.push_back(strip.plusMemberLabel);
    const auto answerShown = [&] {
        return std::any_of(answerParts.begin(), answerParts.end(), [&](const QWidget* part) { return part->isVisibleTo(&screen); });
    };
    ASSERT_TRUE(spinUntil(answerShown)) << "the first team's strip never showed";
    // Each selection draws the order of its strip anew, and the cache keeps an answer per order: the first
    // team is selected again until the cache holds its strip in every order.
    const auto selectTeam = [&](int button) {
        const std::size_t asked = graphQLCalls("TeamMembersByID").size();
        screen.selector().clickTeamButton(button);
        harness->clock.advance(1);
        return spinUntil([&] { return graphQLCalls("TeamMembersByID").size() > asked; });
    };
    const auto firstTeamsOrders = [&] {
        std::set<std::string> orders;
        for (const json& call : graphQLCalls("TeamMembersByID")) {
            const json& variables = call.at("body").at("json").at("variables");
            if (variables.at("teamID") == alpha.toStdString())
                orders.insert(variables.at("orderByFieldName").get<std::string>());
        }
        return orders.size();
    };
    for (int round = 0; round < 40 && firstTeamsOrders() < 3; ++round) {
        ASSERT_TRUE(selectTeam(2));
        ASSERT_TRUE(selectTeam(1));
        ASSERT_TRUE(spinUntil(answerShown));
    }
    ASSERT_EQ(firstTeamsOrders(), 3u);
    ASSERT_TRUE(selectTeam(2));

    server().addFault({{"match", {{"service", "graphql"}, {"operationName", "TeamMembersByID"}}}, {"status", 500}, {"times", 1}});
    // Counts the cache's answer coming to show, however soon the failure follows it.
    struct ShowCounter final : QObject {
        int shown = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            shown += event->type() == QEvent::Show ? 1 : 0;
            return false;
        }
    } cachedAnswer;
    for (QWidget* part : answerParts)
        part->installEventFilter(&cachedAnswer);
    screen.selector().clickTeamButton(1);
    harness->clock.advance(1);
    ASSERT_TRUE(spinUntil([&] { return strip.loadFailedText->isVisibleTo(&screen); })) << "no word of the failed strip";
    EXPECT_GT(cachedAnswer.shown, 0) << "the cache gave no answer first";
    EXPECT_FALSE(answerShown()) << "an earlier answer shows beside the failure";
}

TEST_F(TeamsScreenWire, APushedTeamChangeFetchesTheTeamsFromTheServerAgain)
{
    appear();
    ASSERT_TRUE(waitForButtons(3));
    harness->notifications.post(notifications::EmailVerificationSuccessful);
    ASSERT_TRUE(spinUntil([&] { return graphQLCalls("GetTeams").size() == 2u; }));
}

}  // namespace
