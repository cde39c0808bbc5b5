// The real program signed in as ada against the product-server double, on the headless X server, driven
// from outside with xdotool: on the Teams tab she approves eve's request on Alpha's members screen, asks
// Gamma for access, creates the private team "Delta"
// with a week goal of 750 and invites new@example.test in the step that opens, then leaves Beta. Each
// request reaches the server once, however often a key is pressed while its answer is on its way, and the
// last team list ends with Alpha and Delta; after each child screen the window lies inside the work area.
// Then: a question goes with the tab that asked it, a child screen keeps what is under it when the tab shows
// again, and a new team shows nothing of the team selected before. A server that hangs: the ranking and
// the statistics show that they are awaited, their waits end with a sentence, and both come back by
// themselves once the server answers again.
#include "programendtoend.h"
#include "screenprobeclient.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <algorithm>

using namespace velmora::testsupport;
using nlohmann::json;

namespace {

const std::string gamma = "65f1b0000000000000000003";
const std::string beta = "65f1b0000000000000000002";
const std::string evesRequest = "65f1d0000000000000000004";

void keys(const QStringList& names, int delayMs = 120)
{
    runTool("xdotool", QStringList{"key", "--delay", QString::number(delayMs)} + names);
    pumpFor(200);
}

void type(const QString& text)
{
    runTool("xdotool", {"type", "--delay", "40", text});
    pumpFor(200);
}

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

    void start(QProcess& process) { startProgram(process, QStringLiteral(VELMORA_PROGRAM)); }

    json sent(const std::string& method, const std::string& path) { return server.requests({"base", method, path}); }
    bool waitSent(const std::string& method, const std::string& path, std::size_t count, int seconds = 30)
    {
        return pumpUntil([&] { return sent(method, path).size() >= count; }, seconds);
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
    void click(int x, int y)
    {
        const QRect frame = windowGeometry(visibleWindow("TeamsTabID"));
        runTool("xdotool", {"mousemove", QString::number(frame.x() + x), QString::number(frame.y() + y)});
        pumpFor(400);
        runTool("xdotool", {"click", "1"});
        pumpFor(300);
    }
    void hover(int x, int y)
    {
        const QRect frame = windowGeometry(visibleWindow("TeamsTabID"));
        runTool("xdotool", {"mousemove", QString::number(frame.x() + x), QString::number(frame.y() + y)});
        pumpFor(400);
    }
    // Shows the window with a second start and walks the tabs to Teams with the arrow keys.
    bool openTeamsTab()
    {
        start(second);
        second.waitForFinished(15'000);
        if (!pumpUntil([] { return !visibleWindow("StatsTabID").isEmpty(); }, 20))
            return false;
        for (int step = 0; step < 8 && visibleWindow("TeamsTabID").isEmpty(); ++step) {
            const QString window =
                runTool("xdotool", {"search", "--onlyvisible", "--name", anyMasterWindowPattern}).split('\n').value(0).trimmed();
            runTool("xdotool", {"windowactivate", "--sync", window});
            runTool("xdotool", {"key", "--window", window, "Right"});
            pumpFor(1000);
        }
        return !visibleWindow("TeamsTabID").isEmpty();
    }
    void delay(const std::string& path) { server.addFault({{"match", {{"path", path}}}, {"delayMs", 1000}, {"times", 1}}); }

    // After the screen just opened has settled, the whole window lies inside the work area.
    static ::testing::AssertionResult staysInsideTheWorkArea()
    {
        if (pumpUntil([] { return workArea().contains(windowGeometry(visibleWindow("TeamsTabID"))); }, 5))
            return ::testing::AssertionSuccess();
        const QRect area = workArea();
        const QRect frame = windowGeometry(visibleWindow("TeamsTabID"));
        return ::testing::AssertionFailure() << "window " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                             << frame.height() << " outside the work area " << area.x() << ","
                                             << area.y() << " " << area.width() << "x" << area.height();
    }
    // Clicks the tab button at `index` (0: Statistics, 1: Store, 2: Teams) of the window that shows `tab`.
    static void clickTabButton(const QString& tab, int index)
    {
        const QRect frame = windowGeometry(visibleWindow(tab));
        // Five buttons 52 wide between six equal stretches, 8 from the window's edges, 6 between items.
        const int stretch = (frame.width() - 16 - 5 * 52 - 10 * 6) / 6;
        const int x = 8 + (index + 1) * stretch + index * 52 + (2 * index + 1) * 6 + 26;
        runTool("xdotool", {"mousemove", QString::number(frame.x() + x), QString::number(frame.bottom() - 28)});
        pumpFor(300);
        runTool("xdotool", {"click", "1"});
        pumpFor(500);
    }
    int rankedPagesSent() { return int(sent("POST", "^/get-ranked-public-team-members-new$").size()); }
    // Whether a ranked page was asked, also one the server has not answered.
    bool rankedPagesAsked()
    {
        return !server.requests({"base", "POST", "^/get-ranked-public-team-members-new$"}).empty();
    }
    // The Teams tab signed in as ada, her teams listed and Alpha's first page of members loaded.
    void openAdasTeams()
    {
        start(program);
        ASSERT_TRUE(waitSent("GET", "^/users/me$", 1)) << "no refresh of the stored user";
        ASSERT_TRUE(openTeamsTab()) << "the Teams tab did not open";
        ASSERT_TRUE(pumpUntil([&] { return lastTeamList() == QStringList{"Alpha", "Beta"}; }))
            << operations("GetTeams").dump();
        ASSERT_TRUE(pumpUntil([&] { return rankedPagesSent() >= 1; })) << "no ranked members asked";
        pumpFor(1000);
    }

    QProcess program;
    QProcess second;
};

TEST_F(TeamsEndToEnd, approveAskCreateInviteAndLeaveEachReachTheServerOnce)
{
    start(program);
    ASSERT_TRUE(waitSent("GET", "^/users/me$", 1)) << "no refresh of the stored user";
    ASSERT_TRUE(openTeamsTab()) << "the Teams tab did not open";
    ASSERT_TRUE(pumpUntil([&] { return lastTeamList() == QStringList{"Alpha", "Beta"}; })) << operations("GetTeams").dump();
    pumpFor(1000);

    // Alpha, the first team, is selected: its settings, then its members with eve's join request on top.
    click(146, 126);
    keys({"Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "space"});
    ASSERT_TRUE(pumpUntil([&] { return !operations("GetPendingRequestTo").empty(); })) << "no members screen";
    pumpFor(1500);
    EXPECT_TRUE(staysInsideTheWorkArea()) << "settings and members";
    click(562, 129);
    ASSERT_TRUE(waitSent("POST", "^/request-access-app$", 1)) << "no answer to eve's request";
    EXPECT_EQ(sent("POST", "^/request-access-app$")[0]["body"]["json"], json({{"action", "approve"}, {"id", evesRequest}}));
    pumpFor(1000);
    click(650, 89);  // the members screen's Close: back to the settings
    click(68, 89);   // the settings' Back: back to the teams
    pumpFor(1000);

    // "+ Add" opens find and join, its search field ready for typing.
    click(50, 89);
    ASSERT_TRUE(pumpUntil([&] { return !operations("GetAllOtherTeamsToJoin").empty(); }));
    pumpFor(1000);
    EXPECT_TRUE(staysInsideTheWorkArea()) << "find and join";
    type("Gam");
    delay("^/request-access$");
    keys({"Tab", "Return", "Return"});
    ASSERT_TRUE(waitSent("POST", "^/request-access$", 1)) << "no access request";
    pumpFor(1500);
    ASSERT_EQ(sent("POST", "^/request-access$").size(), 1u);
    EXPECT_EQ(sent("POST", "^/request-access$")[0]["body"]["json"], json({{"teamID", gamma}}));

    // Create: private, one step down from 1000 to 750, the name typed last and saved with Return.
    keys({"shift+Tab", "shift+Tab", "space"});
    pumpFor(500);
    EXPECT_TRUE(staysInsideTheWorkArea()) << "create";
    keys({"Tab", "Tab", "space", "Tab", "Tab", "space", "shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab"});
    type("Delta");
    delay("^/teams-custom$");
    keys({"Return", "Return"});
    ASSERT_TRUE(waitSent("POST", "^/teams-custom$", 1)) << "no team created";
    pumpFor(1500);
    const json created = sent("POST", "^/teams-custom$");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0]["body"]["json"],
              json({{"name", "Delta"},
                    {"bio", ""},
                    {"privacy", "private"},
                    {"usersCanInvite", false},
                    {"goals", json::array({{{"timeframe", "Week"}, {"target", "750"}}})}}));

    // The invite step opened at once, its address field ready.
    EXPECT_TRUE(staysInsideTheWorkArea()) << "invite";
    type("new@example.test");
    delay("^/invite-member$");
    keys({"Tab", "space", "space"});
    ASSERT_TRUE(waitSent("POST", "^/invite-member$", 1)) << "no invitation";
    pumpFor(1500);
    const json invited = sent("POST", "^/invite-member$");
    ASSERT_EQ(invited.size(), 1u);
    EXPECT_EQ(invited[0]["body"]["json"]["email"], "new@example.test");
    keys({"Tab", "space"});  // Done: back to the teams, which come from the server again
    ASSERT_TRUE(pumpUntil([&] { return lastTeamList() == QStringList{"Alpha", "Beta", "Delta"}; }))
        << operations("GetTeams").dump();
    pumpFor(1000);

    // Leave Beta from the button that shows while the pointer is over its team button.
    hover(179, 89);
    click(221, 89);
    keys({"space"});
    ASSERT_TRUE(waitSent("DELETE", "^/left-team/", 1)) << "no leave request";
    EXPECT_EQ(sent("DELETE", "^/left-team/")[0]["path"], "/left-team/" + std::string(fixture::adaId) + "/" + beta);
    ASSERT_TRUE(pumpUntil([&] { return lastTeamList() == QStringList{"Alpha", "Delta"}; })) << operations("GetTeams").dump();
    pumpFor(1000);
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
    openAdasTeams();
    // The question's panel: its colour's pixels on each tab without it, then with it.
    const QColor questionPanel(0xf4, 0xf5, 0xf7);
    const auto panelPixels = [&](const char* tab) { return pixelsOf(windowImage(visibleWindow(tab)), questionPanel); };
    const int teamsWithout = panelPixels("TeamsTabID");
    clickTabButton("TeamsTabID", 0);
    ASSERT_TRUE(pumpUntil([] { return !visibleWindow("StatsTabID").isEmpty(); }, 10)) << "the Statistics tab did not open";
    pumpFor(1000);
    const int statsWithout = panelPixels("StatsTabID");
    clickTabButton("StatsTabID", 2);
    ASSERT_TRUE(pumpUntil([] { return !visibleWindow("TeamsTabID").isEmpty(); }, 10)) << "the Teams tab did not open";
    pumpFor(1500);

    hover(179, 89);
    click(221, 89);  // Beta's leave button
    ASSERT_GT(panelPixels("TeamsTabID"), teamsWithout + 2000) << "no question shown";

    clickTabButton("TeamsTabID", 0);
    ASSERT_TRUE(pumpUntil([] { return !visibleWindow("StatsTabID").isEmpty(); }, 10)) << "the Statistics tab did not open";
    pumpFor(1000);
    EXPECT_LT(panelPixels("StatsTabID"), statsWithout + 300) << "the question stayed over Statistics";

    clickTabButton("StatsTabID", 2);
    ASSERT_TRUE(pumpUntil([] { return !visibleWindow("TeamsTabID").isEmpty(); }, 10)) << "the Teams tab did not open";
    pumpFor(1500);
    EXPECT_LT(panelPixels("TeamsTabID"), teamsWithout + 300) << "the question came back";
    keys({"space", "Return"});
    pumpFor(1500);
    EXPECT_TRUE(sent("DELETE", "^/left-team/").empty()) << "a cancelled question still left the team";
}

// Back on the Teams tab with a child screen open, nothing under it is refreshed: the window keeps the
// child's size and no page of members is asked again.
TEST_F(TeamsEndToEnd, aChildScreenKeepsEverythingUnderItAsItWas)
{
    openAdasTeams();
    click(50, 89);  // "+ Add": find and join
    ASSERT_TRUE(pumpUntil([&] { return !operations("GetAllOtherTeamsToJoin").empty(); }));
    pumpFor(1500);
    const QSize childSize = windowGeometry(visibleWindow("TeamsTabID")).size();
    const int pages = rankedPagesSent();
    const auto teamLists = operations("GetTeams").size();

    clickTabButton("TeamsTabID", 0);
    ASSERT_TRUE(pumpUntil([] { return !visibleWindow("StatsTabID").isEmpty(); }, 10)) << "the Statistics tab did not open";
    clickTabButton("StatsTabID", 2);
    ASSERT_TRUE(pumpUntil([] { return !visibleWindow("TeamsTabID").isEmpty(); }, 10)) << "the Teams tab did not open";
    pumpFor(2500);
    EXPECT_EQ(windowGeometry(visibleWindow("TeamsTabID")).size(), childSize);
    EXPECT_EQ(rankedPagesSent(), pages);
    EXPECT_EQ(operations("GetTeams").size(), teamLists);
    EXPECT_TRUE(staysInsideTheWorkArea());
}

// A team just created is shown with nothing of the team selected before it: no stars (nor rank or top
// performer) that its statistics do not carry, and its short ranking on the panel's colour, not on white.
TEST_F(TeamsEndToEnd, aNewTeamShowsNothingOfThePreviousOne)
{
    openAdasTeams();
    const QColor star(0xF7, 0xC3, 0x31);
    ASSERT_TRUE(pumpUntil([&] { return pixelsOf(windowImage(visibleWindow("TeamsTabID")), star, 8) > 100; }, 20))
        << "Alpha's stars did not show";

    click(50, 89);  // "+ Add": find and join, its search field holding the keyboard
    ASSERT_TRUE(pumpUntil([&] { return !operations("GetAllOtherTeamsToJoin").empty(); }));
    pumpFor(1000);
    keys({"shift+Tab", "space"});  // Create new team
    pumpFor(500);
    type("Delta");
    keys({"Return"});
    ASSERT_TRUE(waitSent("POST", "^/teams-custom$", 1)) << "no team created";
    pumpFor(1500);
    keys({"Tab", "space"});  // the invite step's Done
    ASSERT_TRUE(pumpUntil([&] { return lastTeamList() == QStringList{"Alpha", "Beta", "Delta"}; }))
        << operations("GetTeams").dump();
    pumpFor(3000);

    const QImage shown = windowImage(visibleWindow("TeamsTabID"));
    EXPECT_LT(pixelsOf(shown, star, 8), 20) << "Delta shows Alpha's stars";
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

// What the window shows in `area` (window coordinates), now and a moment later: whether anything moved.
bool areaMoves(const QRect& area)
{
    const QImage before = windowImage(visibleWindow("TeamsTabID")).copy(area);
    pumpFor(250);
    return windowImage(visibleWindow("TeamsTabID")).copy(area) != before;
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
    const QString probeSocket = home.filePath(QStringLiteral("screen-probe"));
    const ScreenProbeClient probe(probeSocket);
    program.setProcessEnvironment(probeEnvironment(programEnvironment(home.path(), bus.address), probeSocket));
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(VELMORA_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted(10'000));
    ASSERT_TRUE(waitSent("GET", "^/users/me$", 1)) << "no refresh of the stored user";
    ASSERT_TRUE(openTeamsTab()) << "the Teams tab did not open";
    ASSERT_TRUE(pumpUntil([&] { return rankedPagesAsked(); })) << "no ranked members asked";
    pumpFor(1000);
    EXPECT_TRUE(probe.find("rankingSpinner").has_value()) << "no spinner in the ranking";
    EXPECT_TRUE(probe.find("statsSpinner").has_value()) << "no spinner by the statistics";
    const QRect ranking(20, 330, 680, 200);
    EXPECT_TRUE(areaMoves(ranking)) << "the ranking's spinner stands still";

    ASSERT_TRUE(pumpUntil([&] { return probe.find("The ranking could not be loaded.").has_value(); }, 40))
        << "the ranking's wait did not end with a sentence";
    ASSERT_TRUE(pumpUntil([&] { return probe.find("The statistics could not be loaded.").has_value(); }, 10))
        << "the statistics' wait did not end with a sentence";
    EXPECT_FALSE(probe.find("rankingSpinner").has_value());
    EXPECT_FALSE(probe.find("statsSpinner").has_value());
    EXPECT_FALSE(areaMoves(ranking)) << "the ranking's spinner still turns";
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

}  // namespace

