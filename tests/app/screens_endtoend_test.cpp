// Every screen of the real program's master window looked at as its user sees it, on the headless desktop
// (1280x800, the tray at the bottom; the longest texts also at 1024x600 and 800x600, see CMakeLists.txt)
// against the product-server double: signed in, each tab and each of the
// Teams tab's child screens; signed out, the sign-in and registration screens. On each, the screen check
// (run inside the program by the screen probe) finds nothing: the window lies inside the screen's available
// area, no widget reaches past it, every text stands out from what is painted behind it and none is cut off
// while its row has room. The screens are reached with clicks from outside. And what the start has to tell
// the user is read in the window when it first opens; a workflow renamed while another program holds the
// database is kept.
#include "foreigndatabaselock.h"
#include "keyboardendtoend.h"
#include "screenprobeclient.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace velmora::testsupport;

namespace {

// One step of a walk: the widgets clicked in turn (by object name, name for screen readers or text) to
// reach the screen from the one before, the window's title then (a tab key or a title), and, for a
// screen filled from the server, a widget that shows once it is filled; before the clicks, a text typed
// into a field (the field, the text) where one is given; and what widgets (by name or text) show there.
struct Screen {
    const char* name;
    QStringList clicks;
    QString title;
    QString filledWhenShown = {};
    std::pair<QString, QString> typed = {};
    std::vector<std::pair<QString, QString>> shows = {};
};

// Runs `statement` on the program's database file as another program would, with `values` bound in turn:
// the first column of its first row as text, an empty text for a statement without rows, or nothing when
// it failed.
std::optional<QString> onDatabase(const QString& path, const char* statement, const QStringList& values = {})
{
    sqlite3* db = nullptr;
    sqlite3_stmt* prepared = nullptr;
    std::optional<QString> result;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
        && sqlite3_busy_timeout(db, 10'000) == SQLITE_OK
        && sqlite3_prepare_v2(db, statement, -1, &prepared, nullptr) == SQLITE_OK) {
        for (int i = 0; i < values.size(); ++i)
            sqlite3_bind_text(prepared, i + 1, values[i].toUtf8().constData(), -1, SQLITE_TRANSIENT);
        const int step = sqlite3_step(prepared);
        if (step == SQLITE_ROW)
            result = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(prepared, 0)));
        else if (step == SQLITE_DONE)
            result = QString();
    }
    sqlite3_finalize(prepared);
    sqlite3_close(db);
    return result;
}

// The tab buttons, by object name.
const QString weekTab = QStringLiteral("tabButton250");
const QString profileTab = QStringLiteral("tabButton150");
const QString storeTab = QStringLiteral("tabButton200");
const QString teamsTab = QStringLiteral("tabButton300");

const std::vector<Screen> signedInScreens{
    {"Statistics", {}, "StatsTabID"},
    {"Workflows", {"workFlowButton"}, "WorkFlowTabID"},
    {"Week", {weekTab}, "PersonalStatsTabID"},
    {"Profile", {profileTab}, "UserProfileTabID"},
    {"Store", {storeTab}, "StoreTabID"},
    {"Teams", {teamsTab}, "TeamsTabID", "settingsButton"},
    {"team settings", {"settingsButton"}, "TeamsTabID", "editMembersButton"},
    {"members", {"editMembersButton"}, "TeamsTabID", "Requests to join"},
    {"invite", {"TeamMembersScreen/closeButton", "TeamSettingsScreen/backButton", "inviteMemberButton"}, "TeamsTabID", "Send invite"},
    {"find and join", {"Back", "+ Add"}, "TeamsTabID", "Create new team"},
    {"create", {"Create new team"}, "TeamsTabID", "Team name"},
};

const std::vector<Screen> signedOutScreens{
    {"Create your account", {weekTab}, "UserRegistrationTabID"},
    {"Sign in", {"Sign in with e-mail"}, "UserLoginTabID"},
};

class ScreensEndToEnd : public KeyboardEndToEnd {
protected:
    ScreensEndToEnd() : KeyboardEndToEnd(QStringLiteral("velmora-screens-test-bus")) {}

    // The program with the probe in it, its window brought up by a second start on the Statistics tab.
    void openWindow()
    {
        start(program);
        ASSERT_TRUE(pumpUntil([this] { return bus.ownsName(QStringLiteral("org.velmora.Velmora")); }, 60))
            << "the program did not come up";
        ASSERT_NO_FATAL_FAILURE(showWindow());
    }

    bool showsText(const QString& widget, const QString& text) const
    {
        const auto shown = probe.widget(widget);
        return shown && shown->text == text;
    }

    // Each screen in turn: reached, settled, and looked at; every screen's faults are named.
    void walk(const std::vector<Screen>& screens)
    {
        for (const Screen& screen : screens) {
            if (!screen.typed.first.isEmpty()) {
                ASSERT_TRUE(probe.click(screen.typed.first) && probe.typeInto(screen.typed.first, screen.typed.second))
                    << "could not type into " << screen.typed.first.toStdString() << " for " << screen.name;
            }
            for (const QString& widget : screen.clicks)
                ASSERT_TRUE(probe.click(widget))
                    << "no " << widget.toStdString() << " on the way to " << screen.name << "\n" << probe.describe(widget);
            ASSERT_TRUE(pumpUntil([&] { return windowShown(screen.title); }, 20)) << screen.name << " did not show";
            if (!screen.filledWhenShown.isEmpty()) {
                ASSERT_TRUE(pumpUntil([&] { return probe.find(screen.filledWhenShown).has_value(); }, 20))
                    << screen.name << " was not filled";
            }
            ASSERT_TRUE(pumpUntil([&] { return probe.masterWindowSettled(); }, 60))
                << screen.name << ": the window did not settle: " << probe.describeWindows();
            for (const auto& [widget, text] : screen.shows) {
                EXPECT_TRUE(pumpUntil([&] { return showsText(widget, text); }, 20))
                    << screen.name << ": " << widget.toStdString() << " does not show " << text.toStdString() << "\n"
                    << probe.describe(widget);
            }
            // A list still filling is looked at again until it has filled.
            QStringList faults;
            pumpUntil([&] { return (faults = probe.faults()).isEmpty(); }, 20);
            EXPECT_TRUE(faults.isEmpty()) << screen.name << ":\n" << faults.join('\n').toStdString();
        }
    }
};

TEST_F(ScreensEndToEnd, everyScreenOfTheSignedInWindowLooksRight)
{
    storeAdasSession();
    ASSERT_NO_FATAL_FAILURE(openWindow());
    ASSERT_TRUE(pumpUntil([&] { return !server.requests({"base", "GET", "^/users/me$"}).empty(); }))
        << "no refresh of the stored user";
    walk(signedInScreens);
}

// Texts others wrote, as long as they liked: a team's description of forty lines and a name of one word of
// two hundred letters, members' and products' names and descriptions as long, the signed-in user's own name
// as one word of two hundred letters, names with line breaks in the rows that show them on one line, sixty
// teams in the team bar, and a server's refusal of one long word and forty lines in the banner. And figures
// no team, wallet or order can have, as a server once sent them: 1e308 (valid JSON) and negative ones. Every
// screen still lies inside the screen with its tab bar, in width as in height, and shows the texts scrolled,
// wrapped or shortened, never cut off, and those figures as unknown, "—", beside the good ones; no tooltip
// reaches past the screen. Run on desktops of each size users have.
TEST_F(ScreensEndToEnd, everyScreenLooksRightWithTheLongestTextsOthersWrote)
{
    QStringList lines;
    for (int line = 1; line <= 40; ++line)
        lines << QStringLiteral("Line %1 of what the team is about, held Return included.").arg(line);
    const std::string description = lines.join('\n').toStdString();
    const std::string word(200, 'W');
    const std::string longName = "Maximilian Featherstonehaugh-Wolfeschlegelsteinhausenbergerdorff " + word;
    const std::string threeLines = "A name written\non three\nlines";
    server.control("POST", "/teams/65f1b0000000000000000001/texts", {{"name", word}, {"bio", description}});
    server.control("POST", "/teams/65f1b0000000000000000002/texts", {{"bio", word}});
    server.control("POST", "/teams/65f1b0000000000000000003/texts", {{"name", threeLines}});
    server.control("POST", "/teams/65f1b0000000000000000001/stats",
                   {{"yesterdayTopPerformer", {{"user", {{"fullname", word + "\n" + threeLines}}}, {"productivity", 87}}},
                    {"avgProductivity", 1e308},
                    {"activeTime", 1e308},
                    {"totalPoints", -5},
                    {"activeMembers", -3},
                    {"totalMembers", 0}});
    // The wallet keeps its good spent points: one with no figure at all is a wallet that failed to load.
    server.control("POST", "/users/65f1a0000000000000000001/wallet", {{"availablePoints", 1e15}});
    server.control("POST", "/orders/65f1f0000000000000000002/figures", {{"pointsSpent", 1e308}});
    server.control("POST", "/users/65f1a0000000000000000001/texts", {{"fullname", word}});
    server.control("POST", "/users/65f1a0000000000000000002/texts", {{"fullname", longName + "\n" + threeLines}});
    server.control("POST", "/users/65f1a0000000000000000005/texts", {{"fullname", threeLines}});
    server.control("POST", "/users/65f1a0000000000000000001/teams", {{"count", 60}});
    server.control("POST", "/products/65f1e0000000000000000001/texts", {{"name", word}, {"description", description}});
    server.control("POST", "/products/65f1e0000000000000000002/texts", {{"name", longName}, {"description", word}});
    server.control("POST", "/products/65f1e0000000000000000003/texts", {{"name", "A product named\non two lines"}});
    // Forty lines' worth on one line (the probe finds a widget by a name of one line): the banner's unit test
    // has the forty line breaks.
    const std::string refusal = word + " " + lines.join(' ').toStdString();
    server.addFault({{"match", {{"path", "^/invite-member$"}}},
                     {"status", 200},
                     {"body", {{"success", false}, {"message", refusal}}}});

    // The banner says the refusal on the invite screen, while the walk goes on from there.
    std::vector<Screen> screens = signedInScreens;
    const auto screenNamed = [&](const std::string& name) {
        return std::find_if(screens.begin(), screens.end(), [&](const Screen& screen) { return screen.name == name; });
    };
    screens.insert(screenNamed("invite") + 1,
                   Screen{"a refused invitation", {"Send invite"}, "TeamsTabID", QString::fromStdString(refusal),
                          {"InviteMemberScreen/textField", "someone@example.test"}});
    const QString unknown = QStringLiteral("—");
    screenNamed("Teams")->shows = {{"teamStatsPanel/totalAvgPro", unknown},
                                   {"teamStatsPanel/totalActiveTime", unknown},
                                   {"teamStatsPanel/totalPoints", unknown},
                                   {"teamStatsPanel/memberActiveStatus", "— of 0 active now"}};
    // A text shows where a widget by that text shows it.
    const auto shown = [](const QString& text) { return std::pair(text, text); };
    screenNamed("Store")->shows = {shown("<b>—</b> points available")};
    screens.insert(screenNamed("Store") + 1,
                   Screen{"recent purchases", {"Recent purchases"}, "StoreTabID", "200 Points", {},
                          {shown("— Points")}});

    storeAdasSession();
    ASSERT_NO_FATAL_FAILURE(openWindow());
    ASSERT_TRUE(pumpUntil([&] { return !server.requests({"base", "GET", "^/users/me$"}).empty(); }))
        << "no refresh of the stored user";
    walk(screens);
}

TEST_F(ScreensEndToEnd, theSignInAndRegistrationScreensLookRight)
{
    ASSERT_NO_FATAL_FAILURE(openWindow());
    walk(signedOutScreens);
}

// What the start has to tell the user is read when the window first opens: a damaged database kept aside
// and a new one started, said in the banner of the Statistics tab.
TEST_F(ScreensEndToEnd, aDamagedDatabaseKeptAsideIsSaidWhenTheWindowFirstOpens)
{
    const QString productFolder = home.filePath(QStringLiteral(".local/share/Velmora"));
    ASSERT_TRUE(QDir().mkpath(productFolder));
    QFile notADatabase(productFolder + QStringLiteral("/velmora.db"));
    ASSERT_TRUE(notADatabase.open(QIODevice::WriteOnly));
    notADatabase.write("my notes\nnot a database\n");
    notADatabase.close();

    ASSERT_NO_FATAL_FAILURE(openWindow());
    const QStringList kept = QDir(productFolder).entryList({QStringLiteral("velmora.db.unreadable-*")}, QDir::Files);
    ASSERT_EQ(kept.size(), 1) << kept.join(' ').toStdString();
    const QString sentence =
        QStringLiteral("Velmora's database could not be read. It was kept as %1 and a new one was started.").arg(kept.front());
    ASSERT_TRUE(pumpUntil([&] { return probe.find(sentence).has_value(); }, 20))
        << "the window does not say: " << sentence.toStdString();
    // Still said once the window has faded in and stands still: not cleared a moment after it showed.
    ASSERT_TRUE(pumpUntil([&] { return probe.masterWindowSettled(); }, 60)) << "the window did not settle: " << probe.describeWindows();
    EXPECT_TRUE(probe.find(sentence).has_value()) << "the sentence was cleared once the window had settled";
}

// Another program (a backup tool, an SQLite browser) holds the database while the user renames a workflow
// and goes on to the Statistics: the window follows at once, and the new name is in the file once the other
// program lets go.
TEST_F(ScreensEndToEnd, aWorkflowRenamedWhileAnotherProgramHoldsTheDatabaseIsKept)
{
    // Signed out, so that the list shown is the one read at the start and no sign-in reloads it meanwhile.
    const QString database = home.filePath(QStringLiteral(".local/share/Velmora/velmora.db"));
    start(program);
    ASSERT_TRUE(pumpUntil([this] { return bus.ownsName(QStringLiteral("org.velmora.Velmora")); }, 60))
        << "the program did not come up";
    ASSERT_TRUE(pumpUntil([&] { return onDatabase(database, "select count(*) from workflows_info").has_value(); }, 60))
        << "the program made no database";
    ASSERT_NO_FATAL_FAILURE(terminate());
    ASSERT_TRUE(onDatabase(database, "insert into workflows_info (workflowName, workflowType, createdDate) "
                                     "values ('Writing', 'User', 0)"));

    // The start's look for a stored user, which builds the workflow cards anew, is over before the typing.
    const QByteArray noStoredUser = "not loading user from server. JWT: none";
    const qsizetype looksBefore = logs().count(noStoredUser);
    ASSERT_NO_FATAL_FAILURE(openWindow());
    ASSERT_TRUE(pumpUntil([&] { return logs().count(noStoredUser) > looksBefore; }, 60));
    ASSERT_TRUE(probe.click(QStringLiteral("workFlowButton")));
    ASSERT_TRUE(pumpUntil([] { return windowShown(QStringLiteral("WorkFlowTabID")); }, 20));
    ForeignDatabaseLock lock(database);
    ASSERT_TRUE(lock.isLocked());
    const QString name = QStringLiteral("Workflow name");  // the first card's, Writing's
    ASSERT_TRUE(probe.click(name));
    ASSERT_TRUE(probe.press({"ctrl+a"}));
    ASSERT_TRUE(probe.typeInto(name, QStringLiteral("Drafting")));
    ASSERT_TRUE(probe.press({"Tab"}));  // the name is taken as the field loses the keys
    ASSERT_TRUE(probe.click(QStringLiteral("tabButton500")));
    ASSERT_TRUE(pumpUntil([] { return windowShown(QStringLiteral("StatsTabID")); }, 20));

    lock.release();
    EXPECT_TRUE(pumpUntil(
        [&] {
            return onDatabase(database, "select workflowName from workflows_info") == QStringLiteral("Drafting");
        },
        20))
        << "the new name was lost";
}

}  // namespace
