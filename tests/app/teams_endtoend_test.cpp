// The real program signed in as ada against the product-server double, on the headless X server, driven
// from outside with xdotool (each control found and each key pressed once its target has the keyboard,
// through the screen probe): on the Teams tab she approves eve's request on Alpha's members screen, asks
// Gamma for access, creates the private team "Delta"
// with a week goal of 750 and invites new@example.test in the step that opens, then leaves Beta. Each
// request reaches the server once, however often a key is pressed while its answer is on its way, and the
// last team list ends with Alpha and Delta; after each child screen the window lies inside the work area, and
// once the screens close the keys are back on "+ Add", which opened them.
// Then: a question goes with the tab that asked it, a child screen keeps what is under it when the tab shows
// again, and a new team shows nothing of the team selected before. Each team question starts on its safe
// answer, so Return keeps, and Escape closes the question alone; Tab runs through the top screen and the tab
// bar only. A server that hangs: the ranking and the statistics show that they are awaited, their waits end
// with a sentence, and both come back by themselves once the server answers again. A token the server stops
// taking ends the sign-in once, said on the sign-in screen, and is not sent again. A server gone before a
// figure was first read: the figure shows as unknown, never as 0.
#include "programendtoend.h"
#include "screenprobeclient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace velmora::testsupport;
using nlohmann::json;

namespace {

const std::string gamma = "65f1b0000000000000000003";
const std::string beta = "65f1b0000000000000000002";
const std::string evesRequest = "65f1d0000000000000000004";

// The tab buttons, by object name.
const QString statsTab = QStringLiteral("tabButton500");
const QString teamsTab = QStringLiteral("tabButton300");
// A team's button in the row of team buttons, and the leave button that shows while the pointer is over
// Beta's (the second team's) button.
QString teamButton(const char* team) { return QStringLiteral("teamsButtonScrollView/") + QLatin1String(team); }
const QString leaveBeta = QStringLiteral("teamButton2/editButton");
// The question that asks before a team is left, and its buttons.
const QString question = QStringLiteral("TeamAlertViewController");
const QString confirmQuestion = QStringLiteral("TeamAlertViewController/deleteButton");
const QString keepQuestion = QStringLiteral("TeamAlertViewController/keepButton");
// Every request that a confirmed team question sends.
const std::string undoable = "^/(left-team|delete-team|delete-member|request-for-admin|request-for-owner|update-team)/";
// The members screen's list of join requests.
const QString requestsToJoin = QStringLiteral("Requests to join");

class TeamsEndToEnd : public ProgramEndToEnd {
protected:
    TeamsEndToEnd() : ProgramEndToEnd(QStringLiteral("velmora-teams-test-bus")) {}

    void SetUp() override
    {
        ProgramEndToEnd::SetUp();
        storeAdasSession();
    }

    void TearDown() override
    {
        server.clearFaults();
        stopPrograms({&program, &second});
    }

    // Starts velmora; the first start (`program`) with the screen probe in it.
    void start(QProcess& process) { startProgram(process, QStringLiteral(VELMORA_PROGRAM), &process == &program); }

    json sent(const std::string& method, const std::string& path) { return server.requests({"base", method, path}); }
    bool waitSent(const std::string& method, const std::string& path, std::size_t count, int seconds = 60)
    {
        return pumpUntil([&] { return sent(method, path).size() >= count; }, seconds);
    }
    // Waits until `count` requests have gone out and the server has answered each of them.
    bool waitAnswered(const std::string& method, const std::string& path, std::size_t count, int seconds = 60)
    {
        return pumpUntil(
            [&] {
                const json requests = sent(method, path);
                return requests.size() >= count
                       && std::all_of(requests.begin(), requests.end(), [](const json& r) { return r.contains("answer"); });
            },
            seconds);
    }
    json operations(const std::string& name) { return server.requests({"", "", "", name}); }
    // The teams' names in the last team list the server answered.
    QStringList lastTeamList()
    {
        const json lists = operations("GetTeams");
        if (lists.empty() || !lists.back().contains("answer"))
            return {};
        json body = lists.back()["answer"].value("body", json());
        if (body.is_string())
            body = json::parse(body.get<std::string>(), nullptr, false);
        QStringList names;
        if (body.is_object() && body.contains("data"))
            for (const auto& team : body["data"].value("teams", json::array()))
                if (team.is_object())
                    names.append(QString::fromStdString(team.value("name", "")));
        return names;
    }
    // The team buttons the program shows are these (the answered list has reached the screen).
    bool showsTeams(const QStringList& names)
    {
        for (const char* team : {"Alpha", "Beta", "Gamma", "Delta"})
            if (probe.shows(teamButton(team)) != names.contains(QLatin1String(team)))
                return false;
        return true;
    }

    // Shows the window with a second start and walks the tabs to Teams with the right arrow, each press once
    // the tab before shows and takes the keys.
    bool openTeamsTab()
    {
        start(second);
        second.waitForFinished(15'000);
        if (!probe.activate("StatsTabID"))
            return false;
        for (const auto& [from, to] : {std::pair("StatsTabID", "StoreTabID"), std::pair("StoreTabID", "TeamsTabID")}) {
            if (!probe.pressIn(from, {"Right"}) || !pumpUntil([to = to] { return windowShown(to); }, 60))
                return false;
        }
        return true;
    }
    void delay(const std::string& path) { server.addFault({{"match", {{"path", path}}}, {"delayMs", 1000}, {"times", 1}}); }

    // Once the screen just opened has settled, the whole window lies inside the work area.
    ::testing::AssertionResult staysInsideTheWorkArea()
    {
        const auto inside = [] { return workArea().contains(windowGeometry(visibleWindow("TeamsTabID"))); };
        if (pumpUntil([&] { return probe.masterWindowSettled() && inside(); }, 30))
            return ::testing::AssertionSuccess();
        const QRect area = workArea();
        const QRect frame = windowGeometry(visibleWindow("TeamsTabID"));
        return ::testing::AssertionFailure() << "window " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                             << frame.height() << " outside the work area " << area.x() << ","
                                             << area.y() << " " << area.width() << "x" << area.height();
    }
    // Clicks the tab button and waits until its tab shows.
    bool clickTab(const QString& button, const QString& tab)
    {
        return probe.click(button) && pumpUntil([&] { return windowShown(tab); }, 60)
               && pumpUntil([&] { return probe.masterWindowSettled(); }, 60);
    }
    int rankedPagesSent() { return int(sent("POST", "^/get-ranked-public-team-members-new$").size()); }
    // Whether a ranked page was asked, also one the server has not answered.
    bool rankedPagesAsked()
    {
        return !server.requests({"base", "POST", "^/get-ranked-public-team-members-new$"}).empty();
    }
    // The Teams tab signed in as ada, her teams shown and Alpha's first page of members loaded.
    void openAdasTeams()
    {
        start(program);
        ASSERT_TRUE(waitSent("GET", "^/users/me$", 1)) << "no refresh of the stored user";
        ASSERT_TRUE(openTeamsTab()) << "the Teams tab did not open: " << probe.focusDescription();
        ASSERT_TRUE(pumpUntil([&] { return showsTeams({"Alpha", "Beta"}); }, 60))
            << operations("GetTeams").dump() << "\n" << probe.describe("Alpha") << "\n"
            << probe.describe("teamsButtonScrollView");
        ASSERT_TRUE(waitAnswered("POST", "^/get-ranked-public-team-members-new$", 1)) << "no ranked members asked";
        ASSERT_TRUE(pumpUntil([&] { return probe.masterWindowSettled(); }, 60));
    }
    // From find and join, whose search field holds the keyboard: Create new team, a private team with a
    // week goal one step down from 1000 (750), named `name` last; each key once its control has the keyboard.
    void fillInANewTeam(const QString& name)
    {
        ASSERT_TRUE(probe.waitFocus("searchField")) << probe.focusDescription();
        ASSERT_TRUE(step("shift+Tab", "Create new team"));
        ASSERT_TRUE(step("space", "teamName"));
        EXPECT_TRUE(staysInsideTheWorkArea()) << "create";
        ASSERT_TRUE(step("Tab", "biographyTextView"));
        ASSERT_TRUE(step("Tab", "groupPrivacy"));
        ASSERT_TRUE(probe.press({"space"}));
        ASSERT_TRUE(step("Tab", "inviteMember"));
        ASSERT_TRUE(step("Tab", "goalDownButton"));
        ASSERT_TRUE(probe.press({"space"}));
        ASSERT_TRUE(step("shift+Tab", "inviteMember"));
        ASSERT_TRUE(step("shift+Tab", "groupPrivacy"));
        ASSERT_TRUE(step("shift+Tab", "biographyTextView"));
        ASSERT_TRUE(step("shift+Tab", "teamName"));
        ASSERT_TRUE(probe.type(name));
    }

    QProcess program;
    QProcess second;
};

TEST_F(TeamsEndToEnd, approveAskCreateInviteAndLeaveEachReachTheServerOnce)
{
    ASSERT_NO_FATAL_FAILURE(openAdasTeams());

    // Alpha, the first team, is selected: its settings, then its members with eve's join request on top.
    ASSERT_TRUE(probe.click("settingsButton")) << "no settings button";
    ASSERT_TRUE(probe.click("editMembersButton")) << "no members button";
    ASSERT_TRUE(pumpUntil([&] {
        const json asked = operations("GetPendingRequestTo");
        return !asked.empty() && asked.back().contains("answer");
    })) << "no members screen";
    EXPECT_TRUE(staysInsideTheWorkArea()) << "settings and members";
    // The list paints its rows' buttons (Accept, then Decline, at the row's end): a click on the middle of
    // eve's row gives the list the keyboard with her row current and its Accept ready; Return presses it.
    ASSERT_TRUE(probe.click(requestsToJoin)) << probe.describe(requestsToJoin);
    ASSERT_TRUE(probe.pressOn(requestsToJoin, {"Return"})) << probe.focusDescription();
    ASSERT_TRUE(waitSent("POST", "^/request-access-app$", 1)) << "no answer to eve's request";
    EXPECT_EQ(sent("POST", "^/request-access-app$")[0]["body"]["json"], json({{"action", "approve"}, {"id", evesRequest}}));
    ASSERT_TRUE(probe.click("TeamMembersScreen/closeButton")) << "no Close on the members screen";
    ASSERT_TRUE(probe.click("TeamSettingsScreen/backButton"))
        << "no Back on the settings: " << probe.describe("backButton") << probe.describe("TeamMembersScreen/closeButton");

    // "+ Add" opens find and join, its search field ready for typing.
    ASSERT_TRUE(probe.click("+ Add")) << probe.describe("+ Add") << " " << probe.focusDescription();
    ASSERT_TRUE(pumpUntil([&] { return !operations("GetAllOtherTeamsToJoin").empty(); }));
    EXPECT_TRUE(staysInsideTheWorkArea()) << "find and join";
    ASSERT_TRUE(probe.typeInto("searchField", "Gam")) << probe.focusDescription();
    delay("^/request-access$");
    // Tab to the list of teams found, Gamma's row current with its Request access; Return twice, the second
    // while the answer is on its way.
    ASSERT_TRUE(step("Tab", "teamsTableView"));
    ASSERT_TRUE(probe.press({"Return", "Return"}));
    ASSERT_TRUE(waitAnswered("POST", "^/request-access$", 1)) << "no access request";
    ASSERT_EQ(sent("POST", "^/request-access$").size(), 1u);
    EXPECT_EQ(sent("POST", "^/request-access$")[0]["body"]["json"], json({{"teamID", gamma}}));

    // Create: private, one step down from 1000 to 750, the name typed last and saved with Return, twice.
    // Shift+Tab leads from the list back to the search field, where the create fields follow.
    ASSERT_TRUE(step("shift+Tab", "searchField"));
    ASSERT_NO_FATAL_FAILURE(fillInANewTeam("Delta"));
    delay("^/teams-custom$");
    ASSERT_TRUE(probe.press({"Return", "Return"}));
    ASSERT_TRUE(waitAnswered("POST", "^/teams-custom$", 1)) << "no team created";
    const json created = sent("POST", "^/teams-custom$");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0]["body"]["json"],
              json({{"name", "Delta"},
                    {"bio", ""},
                    {"privacy", "private"},
                    {"usersCanInvite", false},
                    {"goals", json::array({{{"timeframe", "Week"}, {"target", "750"}}})}}));

    // The invite step opened at once, its address field ready; Send pressed twice, the second while the
    // answer is on its way.
    ASSERT_TRUE(probe.typeInto("InviteMemberScreen/textField", "new@example.test")) << probe.focusDescription();
    EXPECT_TRUE(staysInsideTheWorkArea()) << "invite";
    delay("^/invite-member$");
    ASSERT_TRUE(step("Tab", "sendButton"));
    ASSERT_TRUE(probe.press({"space", "space"}));
    ASSERT_TRUE(waitAnswered("POST", "^/invite-member$", 1)) << "no invitation";
    const json invited = sent("POST", "^/invite-member$");
    ASSERT_EQ(invited.size(), 1u);
    EXPECT_EQ(invited[0]["body"]["json"]["email"], "new@example.test");
    // The answer taken in, the keys are back in the emptied address field, Send off until an address is typed.
    ASSERT_TRUE(probe.waitFocus("InviteMemberScreen/textField")) << probe.focusDescription();
    // Done: back to the teams, which come from the server again, with the keys on "+ Add", which opened find
    // and join, and not on the tab bar.
    ASSERT_TRUE(step("Tab", "saveButton"));
    ASSERT_TRUE(probe.press({"space"}));
    ASSERT_TRUE(pumpUntil([&] { return showsTeams({"Alpha", "Beta", "Delta"}); }, 60)) << operations("GetTeams").dump();
    EXPECT_TRUE(probe.waitFocus("+ Add")) << "the keys did not go back: " << probe.focusDescription();

    // Leave Beta from the button that shows while the pointer is over its team button; the question opens on
    // Keep team, Leave team is one Tab on.
    ASSERT_TRUE(probe.hover(teamButton("Beta")));
    ASSERT_TRUE(probe.click(leaveBeta)) << "no leave button over Beta";
    ASSERT_TRUE(probe.waitFocus(keepQuestion)) << probe.focusDescription();
    ASSERT_TRUE(step("Tab", confirmQuestion));
    ASSERT_TRUE(probe.press({"space"}));
    ASSERT_TRUE(waitAnswered("DELETE", "^/left-team/", 1)) << "no leave request";
    EXPECT_EQ(sent("DELETE", "^/left-team/")[0]["path"], "/left-team/" + std::string(fixture::adaId) + "/" + beta);
    ASSERT_TRUE(pumpUntil([&] { return showsTeams({"Alpha", "Delta"}); }, 60)) << operations("GetTeams").dump();
    EXPECT_EQ(sent("DELETE", "^/left-team/").size(), 1u);
    EXPECT_EQ(sent("POST", "^/request-access-app$").size(), 1u);
    EXPECT_EQ(sent("POST", "^/request-access$").size(), 1u);
    EXPECT_EQ(sent("POST", "^/teams-custom$").size(), 1u);
    EXPECT_EQ(sent("POST", "^/invite-member$").size(), 1u);
}

}  // namespace

namespace {

// A question belongs to the tab that asked it: leaving the tab cancels it, so it neither stays over the
// next tab nor can be confirmed later.
TEST_F(TeamsEndToEnd, aQuestionGoesWithTheTabThatAskedIt)
{
    ASSERT_NO_FATAL_FAILURE(openAdasTeams());
    ASSERT_TRUE(probe.hover(teamButton("Beta")));
    ASSERT_TRUE(probe.click(leaveBeta)) << "no leave button over Beta";
    ASSERT_TRUE(probe.waitShown(question)) << "no question shown";

    ASSERT_TRUE(clickTab(statsTab, "StatsTabID")) << "the Statistics tab did not open";
    EXPECT_FALSE(probe.shows(question)) << "the question stayed over Statistics";

    ASSERT_TRUE(clickTab(teamsTab, "TeamsTabID")) << "the Teams tab did not open";
    ASSERT_TRUE(probe.waitShown(teamButton("Beta")));
    EXPECT_FALSE(probe.shows(question)) << "the question came back";
    ASSERT_TRUE(probe.pressIn("TeamsTabID", {"space", "Return"})) << probe.focusDescription();
    EXPECT_TRUE(sent("DELETE", "^/left-team/").empty()) << "a cancelled question still left the team";
}

// Each team question opens with the keys on its safe answer: Return there keeps, and Escape closes the
// question only (the window stays) with the keys back on what opened it. Nothing is sent. Leaving is asked
// from the keyboard (one Tab on from the team button); the other questions open from their buttons, the
// members' from the keys on their rows. On the members screen, Tab runs through it and the tab bar alone;
// on the teams screen, from the tab bar down the screen as it is laid out.
TEST_F(TeamsEndToEnd, eachTeamQuestionStartsOnItsSafeAnswerAndEscapeClosesOnlyIt)
{
    ASSERT_NO_FATAL_FAILURE(openAdasTeams());
    // From the tab bar, Tab runs down the screen as it is laid out: the team bar at the top, each team with
    // its leave button, then the selected team's (Alpha's, ada's own) buttons and its ranking.
    ASSERT_TRUE(probe.click(teamsTab));
    ASSERT_TRUE(probe.waitFocus(teamsTab)) << probe.focusDescription();
    for (const char* next : {"tabButton250", "tabButton150", "+ Add", "teamsButtonScrollView/Alpha", "Leave Alpha",
                             "teamsButtonScrollView/Beta", "Leave Beta", "settingsButton", "inviteMemberButton",
                             "newMemberRequestButton", "tableView", "tabButton500"})
        ASSERT_TRUE(step("Tab", QString::fromLatin1(next)));
    // Opens the question with `keys` pressed on `opener`, answers it with `answer` and checks the outcome.
    const auto askAndAnswer = [&](const QString& opener, const QStringList& keys, const QString& answer) {
        SCOPED_TRACE((opener + QStringLiteral(", ") + answer).toStdString());
        ASSERT_TRUE(probe.pressOn(opener, keys)) << probe.focusDescription();
        ASSERT_TRUE(probe.waitFocus(keepQuestion)) << "the question did not open on its safe answer: "
                                                   << probe.focusDescription();
        ASSERT_TRUE(probe.press({answer}));
        ASSERT_TRUE(pumpUntil([&] { return !probe.shows(question); }, 60)) << "the question stayed";
        EXPECT_TRUE(probe.waitFocus(opener)) << "the keys did not go back: " << probe.focusDescription();
        EXPECT_TRUE(windowShown("TeamsTabID")) << "the window went";
    };
    const auto eachAnswer = [&](const QString& opener, const QStringList& keys) {
        for (const QString answer : {"Return", "Escape"})
            askAndAnswer(opener, keys, answer);
    };

    // Leaving Beta.
    ASSERT_TRUE(probe.click(teamButton("Beta")));
    ASSERT_TRUE(probe.waitFocus(teamButton("Beta"))) << probe.focusDescription();
    ASSERT_TRUE(step("Tab", "Leave Beta"));
    eachAnswer("Leave Beta", {"Return"});

    // Making Beta (private, ada an admin) public.
    ASSERT_TRUE(probe.click("settingsButton"));
    ASSERT_TRUE(probe.waitFocus("TeamSettingsScreen/teamName")) << probe.focusDescription();
    ASSERT_TRUE(probe.click("groupPrivacy"));  // beside its box and title: the keys, and no change
    eachAnswer("groupPrivacy", {"space"});
    ASSERT_TRUE(probe.click("TeamSettingsScreen/backButton"));

    // Deleting Alpha, ada's own team, and its members: the admin role, the ownership, removing.
    ASSERT_TRUE(probe.click(teamButton("Alpha")));
    ASSERT_TRUE(probe.click("settingsButton"));
    ASSERT_TRUE(probe.click("TeamSettingsScreen/deleteButton"));  // asks, and the button keeps the keys after
    ASSERT_TRUE(probe.waitFocus(keepQuestion)) << probe.focusDescription();
    ASSERT_TRUE(probe.press({"Return"}));
    ASSERT_TRUE(pumpUntil([&] { return !probe.shows(question); }, 60));
    eachAnswer("TeamSettingsScreen/deleteButton", {"space"});
    const auto memberPages = [&] {
        const json pages = operations("TeamMembersByID");
        return std::count_if(pages.begin(), pages.end(), [](const json& page) { return page.contains("answer"); });
    };
    const auto pagesBefore = memberPages();
    ASSERT_TRUE(probe.click("editMembersButton"));
    ASSERT_TRUE(probe.waitFocus("TeamMembersScreen/searchField")) << "the members screen opened with the keys on "
                                                                   << probe.focusDescription();
    // 60 members come in pages of 15: four full ones, then an empty one.
    ASSERT_TRUE(pumpUntil([&] { return memberPages() >= pagesBefore + 5; })) << "the members did not come";
    ASSERT_TRUE(step("Tab", "membersTableView"));  // on ada's own row
    ASSERT_TRUE(probe.press({"Down"}));  // ben's
    eachAnswer("membersTableView", {"Return"});  // the row's first button: the admin role
    eachAnswer("membersTableView", {"Right", "Return"});  // the ownership
    eachAnswer("membersTableView", {"Right", "Return"});  // removing
    EXPECT_TRUE(sent("", undoable).empty()) << sent("", undoable).dump();

    // Tab from the members list: the tab bar, then the members screen's Close, its requests and its search
    // field; nothing of the settings screen under it.
    for (const char* next : {"tabButton500", "tabButton200", "tabButton300", "tabButton250", "tabButton150",
                             "TeamMembersScreen/closeButton", "requestMembersTableView",
                             "TeamMembersScreen/searchField"})
        ASSERT_TRUE(step("Tab", QString::fromLatin1(next)));
    const QStringList faults = probe.faults();
    EXPECT_TRUE(faults.filter(QStringLiteral("name for screen readers")).isEmpty()) << faults.join('\n').toStdString();
}

// Back on the Teams tab with a child screen open, nothing under it is refreshed: the window keeps the
// child's size and no page of members is asked again.
TEST_F(TeamsEndToEnd, aChildScreenKeepsEverythingUnderItAsItWas)
{
    ASSERT_NO_FATAL_FAILURE(openAdasTeams());
    ASSERT_TRUE(probe.click("+ Add"));  // find and join
    ASSERT_TRUE(pumpUntil([&] { return !operations("GetAllOtherTeamsToJoin").empty(); }));
    ASSERT_TRUE(probe.waitShown("Create new team"));
    ASSERT_TRUE(pumpUntil([&] { return probe.masterWindowSettled(); }, 60));
    const QSize childSize = windowGeometry(visibleWindow("TeamsTabID")).size();
    const int pages = rankedPagesSent();
    const auto teamLists = operations("GetTeams").size();

    ASSERT_TRUE(clickTab(statsTab, "StatsTabID")) << "the Statistics tab did not open";
    ASSERT_TRUE(clickTab(teamsTab, "TeamsTabID")) << "the Teams tab did not open";
    ASSERT_TRUE(probe.waitShown("Create new team")) << "find and join did not come back";
    EXPECT_EQ(windowGeometry(visibleWindow("TeamsTabID")).size(), childSize);
    EXPECT_EQ(rankedPagesSent(), pages);
    EXPECT_EQ(operations("GetTeams").size(), teamLists);
    EXPECT_TRUE(staysInsideTheWorkArea());
}

// A team just created is shown with nothing of the team selected before it: no stars (nor rank or top
// performer) that its statistics do not carry, and its short ranking on the panel's colour, not on white.
TEST_F(TeamsEndToEnd, aNewTeamShowsNothingOfThePreviousOne)
{
    ASSERT_NO_FATAL_FAILURE(openAdasTeams());
    const QColor star(0xF7, 0xC3, 0x31);
    const auto stars = [&] { return pixelsOf(windowImage(visibleWindow("TeamsTabID")), star, 8); };
    ASSERT_TRUE(pumpUntil([&] { return stars() > 100; }, 60)) << "Alpha's stars did not show";

    ASSERT_TRUE(probe.click("+ Add"));  // find and join, its search field holding the keyboard
    ASSERT_TRUE(pumpUntil([&] { return !operations("GetAllOtherTeamsToJoin").empty(); }));
    ASSERT_NO_FATAL_FAILURE(fillInANewTeam("Delta"));
    ASSERT_TRUE(probe.press({"Return"}));
    ASSERT_TRUE(waitAnswered("POST", "^/teams-custom$", 1)) << "no team created";
    // With no address, Send takes no keys: Tab goes from the address field to Done.
    ASSERT_TRUE(probe.waitFocus("InviteMemberScreen/textField")) << probe.focusDescription();
    ASSERT_TRUE(step("Tab", "saveButton"));
    ASSERT_TRUE(probe.press({"space"}));  // the invite step's Done
    ASSERT_TRUE(pumpUntil([&] { return showsTeams({"Alpha", "Beta", "Delta"}); }, 60)) << operations("GetTeams").dump();
    ASSERT_TRUE(pumpUntil([&] { return probe.masterWindowSettled(); }, 60));

    // Delta's statistics hold no stars: once its screen is drawn, Alpha's have gone.
    EXPECT_TRUE(pumpUntil([&] { return stars() < 20; }, 60)) << "Delta shows Alpha's stars";
    const QImage shown = windowImage(visibleWindow("TeamsTabID"));
    int longestWhiteRun = 0;
    for (int y = 0; y < shown.height(); ++y) {
        int run = 0;
        for (int x = 0; x < shown.width(); ++x) {
            run = shown.pixelColor(x, y) == QColor(Qt::white) ? run + 1 : 0;
            longestWhiteRun = std::max(longestWhiteRun, run);
        }
    }
    EXPECT_LT(longestWhiteRun, 100) << "a white block in the window";
}

}  // namespace

namespace {

// Whether what the screen shows in `area` (screen coordinates) changes while `stillThere` holds.
bool areaMoves(const QRect& area, const std::function<bool()>& stillThere)
{
    const QImage first = screenImage(area);
    return pumpUntil([&] { return screenImage(area) != first && stillThere(); }, 10);
}

// With the server holding back the ranked page and the statistics, the ranking's spinner turns and the
// statistics' spinner shows; once their waits have ended (read inside the program by the screen probe) no
// spinner shows, the ranking says it could not be loaded and the figures that they are not there, and the
// window passes the screen check. Once the server answers again, both come back by themselves.
TEST_F(TeamsEndToEnd, aHangingServerShowsTheWaitsAndEndsThemWithASentence)
{
    {
        QSettings settings(settingsPath(), QSettings::IniFormat);
        settings.setValue("NETWORK_TIMER_SCALE", 0.2);  // waits of 12 s: long enough to watch the spinners
    }
    server.addFault({{"match", {{"path", "^/get-ranked-public-team-members-new$"}}}, {"hang", true}, {"times", 100}});
    server.socketPolicy({{"event", "GetTeamStatsRequest"}, {"autoReply", false}});
    start(program);
    ASSERT_TRUE(waitSent("GET", "^/users/me$", 1)) << "no refresh of the stored user";
    ASSERT_TRUE(openTeamsTab()) << "the Teams tab did not open";
    ASSERT_TRUE(pumpUntil([&] { return rankedPagesAsked(); })) << "no ranked members asked";
    ASSERT_TRUE(probe.waitShown("rankingSpinner")) << "no spinner in the ranking";
    EXPECT_TRUE(probe.waitShown("statsSpinner")) << "no spinner by the statistics";
    // Where the ranking's spinner lies once its window stands still.
    const auto spinner = probe.waitClickable("rankingSpinner");
    ASSERT_TRUE(spinner.has_value()) << probe.describe("rankingSpinner");
    EXPECT_TRUE(areaMoves(spinner->rect, [&] { return probe.shows("rankingSpinner"); }))
        << "the ranking's spinner stands still";

    ASSERT_TRUE(pumpUntil([&] { return probe.find("The ranking could not be loaded.").has_value(); }, 60))
        << "the ranking's wait did not end with a sentence";
    ASSERT_TRUE(pumpUntil([&] { return probe.find("The statistics could not be loaded.").has_value(); }, 60))
        << "the statistics' wait did not end with a sentence";
    EXPECT_FALSE(probe.find("rankingSpinner").has_value());
    EXPECT_FALSE(probe.find("statsSpinner").has_value());
    const QStringList faults = probe.faults();
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();

    // The server answers again: the statistics come back, and the ranking is asked for again by itself and
    // shown, without its sentence.
    server.clearFaults();
    server.socketPolicy({{"event", "GetTeamStatsRequest"}, {"autoReply", true}});
    const auto pageAnswered = [&] {
        for (const json& entry : server.requests({"base", "POST", "^/get-ranked-public-team-members-new$"}))
            if (entry.contains("answer") && entry["answer"].value("status", 0) == 200)
                return true;
        return false;
    };
    EXPECT_TRUE(pumpUntil([&] { return !probe.find("The statistics could not be loaded.").has_value(); }, 90))
        << "the statistics did not come back";
    EXPECT_TRUE(pumpUntil(pageAnswered, 90)) << "the ranking was not asked for again";
    EXPECT_TRUE(pumpUntil([&] { return !probe.find("The ranking could not be loaded.").has_value(); }, 30))
        << "the ranking still says it could not be loaded";
}

// The server stops taking ada's token while the window shows her teams (expired, or revoked elsewhere):
// the first request to meet it ends the sign-in, the window says so in one sentence on the sign-in screen,
// no list advises coming back to a tab, and nothing more goes out with that token.
TEST_F(TeamsEndToEnd, aSignInTheServerNoLongerTakesEndsOnceOnTheSignInScreen)
{
    ASSERT_NO_FATAL_FAILURE(openAdasTeams());
    const std::string refused = "Bearer " + std::string(fixture::adaJwt);
    const auto sentWithRefusedToken = [&] {
        int sent = 0;
        for (const char* service : {"base", "graphql"})
            for (const json& entry : server.requests({service}))
                for (const json& header : entry["rawHeaders"])
                    sent += header[1] == refused ? 1 : 0;
        return sent;
    };
    const int sentBefore = sentWithRefusedToken();
    server.userHook(fixture::adaId, "revoke-token");

    // Another team asks for its members and ranking, which the server now refuses. A request already under
    // way may meet the refusal first: then the sign-in screen shows before the click, or as it is made.
    const bool clickable = pumpUntil(
        [&] { return windowShown("UserLoginTabID") || probe.waitClickable(teamButton("Beta"), 1).has_value(); }, 60);
    ASSERT_TRUE(clickable) << probe.describe(teamButton("Beta"));
    if (!windowShown("UserLoginTabID"))
        probe.click(teamButton("Beta"));
    ASSERT_TRUE(pumpUntil([] { return windowShown("UserLoginTabID"); }, 60)) << "no sign-in screen";
    const QString ended = QStringLiteral("Your sign-in has ended. Please sign in again.");
    EXPECT_TRUE(probe.waitShown(ended)) << probe.describe(ended);
    EXPECT_FALSE(probe.shows("loadFailedText")) << probe.describe("loadFailedText");
    EXPECT_FALSE(probe.shows("Invalid response status code 401 received."));
    // The refused team query's own word is not left in the banner beside the program's.
    ASSERT_TRUE(pumpUntil([&] { return probe.masterWindowSettled(); }, 60));
    EXPECT_FALSE(probe.shows("Forbidden")) << probe.describe("Forbidden");

    // The Teams tab again, signed out now: nothing goes out with the refused token, nothing is repeated.
    const int sentAtTheEnd = sentWithRefusedToken();
    ASSERT_TRUE(probe.click(teamsTab));
    ASSERT_TRUE(pumpUntil([&] { return probe.masterWindowSettled(); }, 60));
    EXPECT_FALSE(probe.shows("loadFailedText")) << probe.describe("loadFailedText");
    pumpUntil([] { return false; }, 3);
    EXPECT_EQ(sentWithRefusedToken(), sentAtTheEnd) << "a request repeated the refused token";
    // The requests already under way when the server stopped taking the token each met the refusal once (how
    // many depends on the machine's pace); to tell a "Forbidden" from a blocked account's, one user load.
    EXPECT_GT(sentAtTheEnd, sentBefore);
    EXPECT_LE(server.requests({"base", "GET", "^/users/me$"}).size(), 2u);
}

}  // namespace

namespace {

const QString profileTab = QStringLiteral("tabButton150");
const QString storeTab = QStringLiteral("tabButton200");
// Every listener of the double: the product server with its side services.
const char* const serverListeners[] = {"base", "echo", "geo", "probe", "collect"};

// What a screen shows once reached: the widget (by object name, name for screen readers or text; "A/B": B
// inside A) with this text, any text when none is given, or not at all.
struct Seen {
    QString widget;
    QString text = {};
    bool shown = true;
};
// A screen reached by one click (none: the screen as it is), and what it shows.
struct FiguresScreen {
    const char* name;
    QString click;
    QString title;
    std::vector<Seen> shows;
};

class FiguresWithoutServer : public TeamsEndToEnd {
protected:
    void serverUp(bool up)
    {
        for (const char* name : serverListeners)
            server.setListenerUp(name, up);
    }
    // Each screen in turn: what it shows holds once it is reached (a text that never comes fails).
    void walk(const std::vector<FiguresScreen>& screens)
    {
        for (const FiguresScreen& screen : screens) {
            if (!screen.click.isEmpty()) {
                ASSERT_TRUE(probe.click(screen.click)) << "no " << screen.click.toStdString() << " for " << screen.name;
            }
            ASSERT_TRUE(pumpUntil([&] { return windowShown(screen.title); }, 60)) << screen.name << " did not show";
            for (const Seen& seen : screen.shows) {
                const auto holds = [&] {
                    const auto widget = probe.widget(seen.widget);
                    return seen.shown ? widget && (seen.text.isEmpty() || widget->text == seen.text) : !widget;
                };
                EXPECT_TRUE(pumpUntil(holds, 30))
                    << screen.name << ": " << seen.widget.toStdString()
                    << (seen.shown ? " does not show " + seen.text.toStdString() : std::string(" shows")) << "\n"
                    << probe.describe(seen.widget);
            }
        }
    }
};

// A figure the program has not read shows as unknown, "—", never as 0, and a list not read says it could
// not be loaded, never that it is empty: the server gone before the wallet, the team list or a team's
// statistics were first read. A team's count of new requests is its own: Alpha's is not shown for Beta.
TEST_F(FiguresWithoutServer, figuresNotReadShowAsUnknown)
{
    {
        QSettings settings(settingsPath(), QSettings::IniFormat);
        settings.setValue("NETWORK_TIMER_SCALE", 0.2);  // the statistics are awaited 12 s
    }
    serverUp(false);
    start(program);
    // The start-up load of the user finds nobody answering and keeps the stored user, whose team list then
    // cannot be loaded.
    ASSERT_TRUE(pumpUntil([this] { return logs().contains("Unable to load user data"); }, 60))
        << "no start-up load of the user";
    ASSERT_TRUE(openTeamsTab()) << "the Teams tab did not open: " << probe.focusDescription();
    walk({
        {"Teams", "", "TeamsTabID",
         {{"loadFailedText", "Your teams could not be loaded. Come back to this tab to try again."},
          {"teamStatsPanel/totalPoints", "", false},
          {"teamStatsPanel/totalAvgPro", "", false}}},
        {"Store", storeTab, "StoreTabID", {{"<b>—</b> points available", "<b>—</b> points available"}}},
        {"Profile", profileTab, "UserProfileTabID", {{"lifetimeHeading", "Lifetime on this computer"}}},
    });

    // The server back: Alpha's statistics come, with its request to join.
    serverUp(true);
    ASSERT_TRUE(clickTab(teamsTab, "TeamsTabID"));
    ASSERT_TRUE(pumpUntil([&] { return showsTeams({"Alpha", "Beta"}); }, 90)) << operations("GetTeams").dump();
    ASSERT_TRUE(pumpUntil([&] { return probe.shows("newMemberRequestButton"); }, 90)) << "Alpha's statistics did not come";

    // Gone again before Beta was first read.
    serverUp(false);
    walk({
        {"Beta at once", teamButton("Beta"), "TeamsTabID",
         {{"teamStatsPanel/totalPoints", "—"},
          {"teamStatsPanel/totalAvgPro", "—"},
          {"teamStatsPanel/totalActiveTime", "—"},
          {"teamGoalPoints", "— of 5000 points"},
          {"newMemberRequestButton", "", false},
          {"rankingEmptyText", "", false}}},
        {"Beta once its wait has ended", "", "TeamsTabID",
         {{"statsNote", "The statistics could not be loaded."},
          {"rankingEmptyText", "The ranking could not be loaded."},
          {"memberActiveStatus", "— of — active now"},
          {"teamStatsPanel/totalPoints", "—"},
          {"teamGoalPoints", "— of 5000 points"},
          {"newMemberRequestButton", "", false}}},
    });
}

}  // namespace
