// The members screen against the product-server double: every member of a 60-member team page by page, a
// screen reopened for another team empty until that team answers, the row actions and the request
// answers as the journal holds them, the cache after an approval and a decline, and one request per
// double click.
#include "../../server/wiresupport.h"
#include "account/sessionkeys.h"
#include "foundation/executor.h"
#include "foundation/manualclock.h"
#include "teams/serverteammembersbackend.h"
#include "teams/teamrequests.h"
#include "ui/shell/confirmationpopup.h"
#include "ui/teams/teammembersscreen.h"
#include "widgets/errormessageview.h"

#include <QLabel>
#include <QListView>
#include <QPushButton>

using namespace velmora;
using namespace velmora::server::testing;
namespace fixture = velmora::testsupport::fixture;

namespace {

// Runs a TeamMembersScreen with its GraphQL client, request sender and backend, then compares what
// the screen shows with the requests the server double recorded. The fixture hands the screen
// callbacks that write the loader state and the alerts into its own fields, and the tests wait on
// those by spinning the event loop. A test opens a team through the cached team list, acts by
// calling the screen's handlers or clicking the popup, and reads the journal. Since opening a team
// may itself send GetTeams, tests about the cache take their baseline count after open().
const QString alpha = QStringLiteral("65f1b0000000000000000001");
const QString beta = QStringLiteral("65f1b0000000000000000002");
const QString ben = QStringLiteral("65f1a0000000000000000002");
// Ben's membership of Alpha, an id separate from the user id he signs in with. The removal route
// takes this one.
const QString benInAlpha = QStringLiteral("65f1c0000000000000000002");
const QString member03 = QStringLiteral("65f1a0000000000000000103");
const std::string evesRequest = "65f1d0000000000000000004";
const char* benJwt = "jwt-ben-0002";

class TeamMembersScreenWire : public ServerWire {
protected:
    void SetUp() override
    {
        ServerWire::SetUp();
        signInAs(QString::fromLatin1(fixture::adaId), QString::fromLatin1(fixture::adaJwt));
        GraphQLClient::Services services;
        const QUrl endpoint(QString::fromStdString(server().urls().graphql));
        // Captures the URL by value, because the local endpoint is gone by the time the client
        // calls this.
        services.endpoint = [endpoint](QString*) { return std::optional<QUrl>(endpoint); };
        services.tokens = &tokens;
        services.cache = GraphQLCache::open(dir.path());
        graphQL = std::make_unique<GraphQLClient>(std::move(services));
        requests = std::make_unique<TeamRequests>(*client, mainQueue());
        backend = std::make_unique<ServerTeamMembersBackend>([this]() -> GraphQLClient& { return *graphQL; }, *requests);
        widgets::setSharedErrorMessageView(&banner);
        host.resize(480, 600);
        popup = new ConfirmationPopup(&host);
        // The user id is looked up in defaults on each call, not copied here, so a test may call
        // signInAs() for someone else after SetUp and before opening a team.
        screen = new TeamMembersScreen(
            TeamMembersServices{*backend, [this] { return defaults->string(sessionkeys::userId); },
                                [this] { return popup; }, [this](bool shown) { loaderShown = shown; },
                                [this](const QString& title, const QString& text) { alerts.append(title + ": " + text); },
                                {}},
            &host);
        screen->resize(host.size());
        // The screen was created after the popup under the same parent and so lies above it.
        // Without raise() it would cover the questions.
        popup->raise();
        host.show();
    }
    void TearDown() override
    {
        ServerWire::TearDown();
        // The shared pointer refers to a member of this fixture, so it is cleared before the
        // banner is destroyed.
        widgets::setSharedErrorMessageView(nullptr);
        // Deleted while the fields its callbacks write to still exist. Deleting a child also takes
        // it off the host's list, so the host does not delete it a second time.
        delete screen;
    }

    // Token and user id have to change together: the token says who is asking, while the stored id
    // goes into the query variables and to the screen.
    void signInAs(const QString& userId, const QString& jwt)
    {
        tokens.set(jwt);
        defaults->setValue(sessionkeys::userId, userId);
    }
    // The signed-in user's team as the team list gives it (the list comes from the cache once asked).
    UserTeam team(const QString& id)
    {
        std::optional<GraphQLResult<GetTeamsQuery::Data>> answer;
        graphQL->fetch(GetTeamsQuery(defaults->string(sessionkeys::userId)), CachePolicy::CacheElseServer,
                       [&](const GraphQLResult<GetTeamsQuery::Data>& result) { answer = result; });
        EXPECT_TRUE(spinUntil([&] { return answer.has_value(); }));
        const auto teams = answer && answer->data ? answer->data->records() : std::nullopt;
        for (const auto& entry : teams.value_or(std::vector<std::optional<UserTeam>>{}))
            if (entry && entry->id() == id)
                return *entry;
        // ASSERT macros cannot be used in a function that returns a value, so a missing team is
        // recorded as a failure and a bare team with the same id lets the caller carry on.
        ADD_FAILURE() << "no team " << id.toStdString() << ": " << (answer ? answer->error.toStdString() : "no answer");
        return UserTeam(id, id);
    }
    json graphQLCalls(const std::string& operation) { return server().requests({"", "", "", operation}); }
    bool open(const QString& teamId, PendingRequestKind kind = PendingRequestKind::join)
    {
        // loaderShown is false before the first open, so the wait below means something only if
        // the screen turns the loader on before open() returns.
        screen->open(team(teamId), kind);
        return spinUntil([&] { return !loaderShown; });
    }
    bool showsMember(const QString& name) const
    {
        for (const auto& m : screen->shownMembers())
            if (m.user() && m.user()->fullname() == name)
                return true;
        return false;
    }
    // Gives -1 for a name that is not shown. Callers that cast the result to size_t to index the
    // list therefore need the name to be there. Unlike showsMember(), it expects every row it
    // passes to have a user.
    int rowOf(const QString& name) const
    {
        for (std::size_t i = 0; i < screen->shownMembers().size(); ++i)
            if (screen->shownMembers()[i].user()->fullname() == name)
                return int(i);
        return -1;
    }
    // The next matching request is answered a second late.
    void delayNext(json match) { server().addFault({{"match", std::move(match)}, {"delayMs", 1000}, {"times", 1}}); }
    QString bannerText() const { return banner.textField()->text(); }

    // Members are destroyed in reverse order, so the backend goes before the requests and the
    // client it refers to.
    std::unique_ptr<GraphQLClient> graphQL;
    std::unique_ptr<TeamRequests> requests;
    std::unique_ptr<ServerTeamMembersBackend> backend;
    // Has to be declared before banner, which is constructed from it.
    ManualClock clock{1.7e9};
    widgets::ErrorMessageView banner{clock};
    QWidget host;
    ConfirmationPopup* popup = nullptr;
    TeamMembersScreen* screen = nullptr;
    bool loaderShown = false;
    // Each alert as "title: text", for example "Info: Request to become admin sent."
    QStringList alerts;
};

TEST_F(TeamMembersScreenWire, ReadsAllSixtyMembersPageByPageAndAnotherTeamStartsEmpty)
{
    ASSERT_TRUE(open(alpha));
    ASSERT_TRUE(spinUntil([&] { return screen->memberCountLabel->text() == "60 members"; }));
    const json pages = graphQLCalls("TeamMembersByID");
    ASSERT_EQ(pages.size(), 5u);
    std::vector<json> starts;
    for (const auto& page : pages) {
        const json variables = page.at("body").at("json").at("variables");
        EXPECT_EQ(variables.at("teamID"), alpha.toStdString());
        EXPECT_EQ(variables.at("limit"), 15);
        EXPECT_EQ(variables.at("orderByFieldName"), "weekActiveTime");
        starts.push_back(variables.at("start"));
    }
    // The first page asks with a null start, not 0. Sixty members fill four pages of 15 exactly,
    // so the fourth gives no sign of being the last and a fifth request starts at 60.
    EXPECT_EQ(starts, (std::vector<json>{nullptr, 15, 30, 45, 60}));
    EXPECT_EQ(screen->shownMembers().size(), 60u);
    EXPECT_EQ(screen->shownMembers().front().user()->fullname(), "Ada Example");

    delayNext({{"operationName", "TeamMembersByID"}});
    // Calls the screen directly, because the fixture's open() would wait for the loader to go and
    // miss the time in which the list must be empty.
    screen->open(team(beta), PendingRequestKind::join);
    EXPECT_TRUE(screen->shownMembers().empty());
    // A condition that is never true simply runs the event loop for the given time. 300 ms ends
    // well before the answer delayed by 1000 ms.
    spinUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_TRUE(screen->shownMembers().empty()) << "nothing of Alpha shows while Beta is asked";
    ASSERT_TRUE(spinUntil([&] { return screen->memberCountLabel->text() == "3 members"; }));
    EXPECT_TRUE(showsMember("Ben Example"));
}

TEST_F(TeamMembersScreenWire, ApprovingEvesRequestShowsHerAndTheNextTeamListComesFromTheServer)
{
    ASSERT_TRUE(open(alpha));
    const json asked = graphQLCalls("GetPendingRequestTo");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].at("body").at("json").at("variables"),
              json({{"userID", fixture::adaId}, {"teamID", alpha.toStdString()}, {"type", "request"}}));
    ASSERT_EQ(screen->pendingRequests().size(), 1u);
    EXPECT_TRUE(screen->requestContentView->isVisible());
    EXPECT_FALSE(showsMember("Eve Example"));
    const std::size_t teamLists = graphQLCalls("GetTeams").size();

    screen->answerRequest(0, true);
    const json answer = journal("^/request-access-app$");
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_EQ(answer[0].at("body").at("json"), json({{"action", "approve"}, {"id", evesRequest}}));
    ASSERT_TRUE(spinUntil([&] { return showsMember("Eve Example"); }));
    EXPECT_EQ(screen->memberCountLabel->text(), "61 members");
    EXPECT_FALSE(screen->requestContentView->isVisible());
    EXPECT_TRUE(spinUntil([&] { return bannerText() == "Request approved."; })) << bannerText().toStdString();

    // Called only for its fetch, which goes to the server only when the cache has no team list.
    // One more GetTeams than before thus shows that the cached list was gone.
    team(alpha);
    EXPECT_EQ(graphQLCalls("GetTeams").size(), teamLists + 1) << "the approval cleared the cache";
}

TEST_F(TeamMembersScreenWire, AfterADeclineTheTeamListStillComesFromTheCache)
{
    ASSERT_TRUE(open(alpha));
    const std::size_t teamLists = graphQLCalls("GetTeams").size();
    screen->answerRequest(0, false);
    const json answer = journal("^/request-access-app$");
    EXPECT_EQ(answer[0].at("body").at("json"), json({{"action", "decline"}, {"id", evesRequest}}));
    ASSERT_TRUE(spinUntil([&] { return screen->pendingRequests().empty() && !loaderShown; }));
    EXPECT_FALSE(showsMember("Eve Example"));
    team(alpha);
    // The cached answer can return at once, so this leaves time for a GetTeams sent by mistake to
    // reach the journal before the count.
    spinUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(graphQLCalls("GetTeams").size(), teamLists);
}

TEST_F(TeamMembersScreenWire, BenApprovesAdasAdminOfferByTheTeam)
{
    // SetUp signed Ada in. The switch comes before open() so that the team list, the pending
    // requests and the answer are all Ben's.
    signInAs(ben, QString::fromLatin1(benJwt));
    ASSERT_TRUE(open(alpha, PendingRequestKind::adminOffer));
    const json asked = graphQLCalls("GetPendingRequestTo");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].at("body").at("json").at("variables").at("type"), "admin");
    ASSERT_EQ(screen->pendingRequests().size(), 1u);
    EXPECT_EQ(screen->requestMembersTableView->model()->index(0, 0).data().toString(), "Admin Request by Ada Example");
    screen->answerRequest(0, true);
    const json answer = journal("^/app-admin-request$");
    // An admin offer is answered by team id, whereas a join request is answered by the request's
    // own id.
    EXPECT_EQ(answer[0].at("body").at("json"), json({{"action", "approve"}, {"teamID", alpha.toStdString()}}));
    EXPECT_EQ(headerOf(answer[0], "Authorization"), std::string("Bearer ") + benJwt);
    ASSERT_TRUE(spinUntil([&] { return screen->pendingRequests().empty() && !loaderShown; }));
    const auto& row = screen->shownMembers()[std::size_t(rowOf("Ben Example"))];
    EXPECT_EQ(row.type()->rawValue(), "admin");
}

TEST_F(TeamMembersScreenWire, AnAdminOfferAndARemovalReachTheirRoutesByTheRowsIds)
{
    ASSERT_TRUE(open(alpha));
    // The badge only raises the question; the request goes out when the popup is confirmed.
    screen->adminBadgeClicked(rowOf("Member 03"));
    ASSERT_TRUE(popup->isVisible());
    popup->confirmButton()->click();
    const json offer = journal("^/request-for-admin/");
    ASSERT_EQ(offer.size(), 1u);
    EXPECT_EQ(offer[0].at("method"), "POST");
    // The member's id comes first and the team's second. The removal path below has the team first
    // and then the membership id.
    EXPECT_EQ(offer[0].at("path"), "/request-for-admin/" + member03.toStdString() + "/" + alpha.toStdString());
    EXPECT_EQ(offer[0].at("body").at("json"), json::object());
    ASSERT_TRUE(spinUntil([&] { return !alerts.isEmpty(); }));
    EXPECT_EQ(alerts, QStringList{"Info: Request to become admin sent."});
    EXPECT_TRUE(screen->shownMembers()[std::size_t(rowOf("Member 03"))].isAdminPendingRequest().value_or(false));

    screen->removeClicked(rowOf("Ben Example"));
    popup->confirmButton()->click();
    const json removal = journal("^/delete-member/");
    ASSERT_EQ(removal.size(), 1u);
    EXPECT_EQ(removal[0].at("method"), "DELETE");
    EXPECT_EQ(removal[0].at("path"), "/delete-member/" + alpha.toStdString() + "/" + benInAlpha.toStdString());
    ASSERT_TRUE(spinUntil([&] { return !showsMember("Ben Example"); }));
    EXPECT_TRUE(spinUntil([&] { return bannerText() == "Member removed."; })) << bannerText().toStdString();
}

TEST_F(TeamMembersScreenWire, ADoubleClickOnApproveSendsOneRequest)
{
    ASSERT_TRUE(open(alpha));
    // Holds the first answer back for a second, so that the second click, about 50 ms later, falls
    // while the first request is still unanswered.
    delayNext({{"service", "base"}, {"path", "^/request-access-app$"}});
    screen->answerRequest(0, true);
    spinUntil([] { return false; }, std::chrono::milliseconds(50));
    screen->answerRequest(0, true);
    ASSERT_TRUE(spinUntil([&] { return screen->pendingRequests().empty(); }, std::chrono::seconds(20)));
    // The list is empty after the first answer, so a duplicate request gets this extra time to
    // arrive and be counted.
    spinUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(server().requests({"base", "", "^/request-access-app$"}).size(), 1u);
}

}  // namespace
