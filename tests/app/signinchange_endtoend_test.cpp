// Two users of one computer, one after the other in one run of the real program, against a slow
// product-server double: ada signs out while her team list is on its way and fay signs in; ada's answer,
// arriving after that, is neither shown to fay nor stored as fay's memberships, ada's team pages are gone from
// the answers cache and her pictures from the pictures' cache once she signs out, and the work in the
// application in front is booked to the user signed in. A purchase under way when ada signs out leaves the
// Store working for ben, who signs in next. And a token the server no longer takes, met first by a team query
// or by the live channel, ends the sign-in; ended with the user kept, a sign-in from the screen then works, and
// the next start sends nothing with the refused token. A blocked account's sign-in ends so too.
#include "keyboardendtoend.h"
#include "keyringonthebus.h"
#include "storedvalue.h"

#include <QDirIterator>
#include <QFile>
#include <QRasterWindow>
#include <QSettings>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>

using namespace velmora::testsupport;
using velmora::testing::storedValue;
using nlohmann::json;

namespace {

const std::string alpha = "65f1b0000000000000000001";
const std::string beta = "65f1b0000000000000000002";
const std::string gamma = "65f1b0000000000000000003";
const char* const fayId = "65f1a0000000000000000006";
const QString fayEmail = QStringLiteral("fay@example.test");
const QString fayPassword = QStringLiteral("Fay!Secret6");
const std::string fayJwt = "jwt-fay-0006";
const json invalidToken = {{"statusCode", 401}, {"error", "Unauthorized"}, {"message", "Invalid token."}};
// How long the double holds ada's second team list back: longer than signing out and in again takes.
const int lateByMs = 45'000;

QString teamButton(const char* team) { return QStringLiteral("teamsButtonScrollView/") + QLatin1String(team); }

class SignInChangeEndToEnd : public KeyboardEndToEnd {
protected:
    SignInChangeEndToEnd() : KeyboardEndToEnd(QStringLiteral("velmora-signinchange-test-bus")) {}

    void SetUp() override
    {
        KeyboardEndToEnd::SetUp();
        storeAdasSession();
        server.userHook(fayId, "password", {{"password", fayPassword.toStdString()}});
    }
    void TearDown() override
    {
        server.clearFaults();
        KeyboardEndToEnd::TearDown();
    }

    // Started with ada's stored session, once the program has read her user from the server.
    void startSignedInAsAda()
    {
        start(program);
        ASSERT_TRUE(pumpUntil([&] { return answered(journal("base", "^/users/me$")); }, 60))
            << "no refresh of the stored user";
    }
    static bool answered(const json& entries)
    {
        return !entries.empty() && std::all_of(entries.begin(), entries.end(), [](const json& e) { return e.contains("answer"); });
    }
    // The team lists asked with this user's token, also those still waiting for their answer.
    json teamListsOf(const std::string& jwt)
    {
        json found = json::array();
        for (const json& entry : server.requests({"graphql"})) {
            if (entry["body"].value("json", json::object()).value("operationName", "") != "GetTeams")
                continue;
            for (const json& header : entry["rawHeaders"])
                if (header[1] == "Bearer " + jwt)
                    found.push_back(entry);
        }
        return found;
    }
    // The team buttons shown are exactly these.
    bool showsTeams(const QStringList& names)
    {
        for (const char* team : {"Alpha", "Beta", "Gamma"})
            if (probe.shows(teamButton(team)) != names.contains(QLatin1String(team)))
                return false;
        return true;
    }
    // The stored memberships of the signed-in user: team id -> membership id.
    json storedMemberships() const
    {
        const QString text = QSettings(settingsPath(), QSettings::IniFormat).value("TeamInfo").toString();
        return json::parse(text.toStdString(), nullptr, false);
    }
    QString storedUserId() const
    {
        return QSettings(settingsPath(), QSettings::IniFormat).value("LOGGED_IN_USER_USER_ID").toString();
    }
    // Whether the answers cache, its write-ahead log included, holds `text` anywhere in its files.
    bool cacheHolds(const std::string& text) const
    {
        for (const char* suffix : {"", "-wal", "-journal"}) {
            QFile file(home.filePath(QStringLiteral(".local/share/Velmora/graphql-cache.sqlite") + QLatin1String(suffix)));
            if (file.open(QIODevice::ReadOnly) && file.readAll().contains(QByteArray::fromStdString(text)))
                return true;
        }
        return false;
    }
    // The pictures the image loader keeps on disk.
    int cachedPictures() const
    {
        int count = 0;
        QDirIterator files(home.filePath(QStringLiteral(".cache/Velmora/images")), {QStringLiteral("*.d")}, QDir::Files,
                           QDirIterator::Subdirectories);
        for (; files.hasNext(); files.next())
            ++count;
        return count;
    }
    long long storedCount(const std::string& sql) const
    {
        return storedValue(home.filePath(".local/share/Velmora/velmora.db"), sql.c_str());
    }
    // The open task of this user (the application in front), however many there are.
    long long openTasksOf(const std::string& user) const
    {
        return storedCount("select count(*) from task_info where endTime is null and userID = '" + user + "'");
    }

    // The id of the user's live connection once it has joined its rooms ("" until then).
    std::string liveConnectionOf(const std::string& user)
    {
        for (const json& client : server.socketClients())
            if (client["disconnectedAt"].is_null() && client.value("authorized", json()) == true
                && client.value("userId", json()) == user && !client["rooms"].empty())
                return client.value("id", "");
        return {};
    }
    // Tells the user's live connection that their teams changed; the program asks for them again.
    void pushTeamChange(const std::string& user, const std::string& email)
    {
        ASSERT_TRUE(pumpUntil([&] { return !liveConnectionOf(user).empty(); }, 60)) << server.socketClients().dump();
        ASSERT_GE(server.socketEmit({{"to", email}, {"event", "UPDATE_TEAM"}, {"data", {{"message", "Updated."}}}}), 1);
    }

    // Where the journal and the live connections stand.
    struct Sent {
        long seq = 0;
        std::size_t connections = 0;
    };
    Sent sentSoFar()
    {
        const json all = server.requests({});
        return Sent{all.empty() ? 0 : all.back()["seq"].get<long>(), server.socketClients().size()};
    }
    // What went with ada's token since then: requests and live connections.
    json sentWithAdasToken(const Sent& since)
    {
        json sent = json::array();
        for (const json& entry : server.requests({"", "", "", "", since.seq}))
            for (const json& header : entry.value("rawHeaders", json::array()))
                if (header[1] == std::string("Bearer ") + fixture::adaJwt)
                    sent.push_back(entry.value("method", "") + " " + entry.value("path", ""));
        const json clients = server.socketClients();
        for (std::size_t i = since.connections; i < clients.size(); ++i)
            if (clients[i]["query"].value("authorization", "") == fixture::adaJwt)
                sent.push_back("live channel");
        return sent;
    }
    // ada's sign-in ended keeping her: quit and started again, the program sends nothing with her token (no
    // users/me, device registration, change of her record or live connection), and still keeps her and her data.
    void theNextStartSendsNothingWithAdasToken()
    {
        ASSERT_NO_FATAL_FAILURE(terminate());
        ASSERT_EQ(storedUserId().toStdString(), fixture::adaId);
        const Sent since = sentSoFar();
        start(program);
        // The start-up load has run: it found the sign-in ended, or asked the server about it.
        ASSERT_TRUE(pumpUntil([&] {
            return logs().contains("the stored sign-in ended in an earlier run") || !sentWithAdasToken(since).empty();
        }, 60));
        ASSERT_TRUE(pumpUntil([&] { return !server.requests({"geo", "", "", "", since.seq}).empty(); }, 60))
            << "no country look-up";
        EXPECT_FALSE(pumpUntil([&] { return !sentWithAdasToken(since).empty(); }, 5)) << sentWithAdasToken(since).dump();
        EXPECT_EQ(storedUserId().toStdString(), fixture::adaId) << "the kept user went";
        EXPECT_TRUE(QSettings(settingsPath(), QSettings::IniFormat).contains("LOGGED_IN_USER_DATA"));
    }

    // The Profile tab shows ada's account figures: her points and 21 stars (twenty and "+1").
    bool profileShowsAdasStars()
    {
        const auto points = probe.widget(QStringLiteral("totalPointsLabel"));
        return points && points->text == QLatin1String("Total Points: 4350") && probe.shows(QStringLiteral("+1"));
    }
    // On the Profile tab, nothing of a user's: no name but `name`, no address, no figures, no stars, and the
    // prompt says `prompt`, with the button `button`.
    void profileShowsNobody(const QString& name, const QString& prompt, const QString& button)
    {
        ASSERT_TRUE(probe.waitShown(QStringLiteral("ProfileScreen/customLoginView"))) << probe.describe("customLoginView");
        const auto said = probe.widget(QStringLiteral("signInPromptText"));
        ASSERT_TRUE(said) << probe.describe("signInPromptText");
        EXPECT_EQ(said->text.toStdString(), prompt.toStdString());
        EXPECT_TRUE(probe.shows(QStringLiteral("customLoginView/") + button)) << probe.describe("createAccountButton");
        for (const auto& [line, shown] : {std::pair(QStringLiteral("Full name"), name),
                                          std::pair(QStringLiteral("E-mail address"), QString())}) {
            const auto field = probe.widget(line);
            ASSERT_TRUE(field) << probe.describe(line);
            EXPECT_EQ(field->text.toStdString(), shown.toStdString()) << line.toStdString();
        }
        const auto points = probe.widget(QStringLiteral("totalPointsLabel"));
        ASSERT_TRUE(points) << probe.describe("totalPointsLabel");
        EXPECT_EQ(points->text.toStdString(), "Total Points: —");
        EXPECT_TRUE(probe.shows(QStringLiteral("No stars yet"))) << probe.describe("starView");
        EXPECT_FALSE(probe.shows(QStringLiteral("+1"))) << "her stars stayed";
    }

    // On the Profile tab: Sign Out from the settings menu.
    void signOutFromTheProfileTab()
    {
        ASSERT_TRUE(probe.click("settingsButton")) << probe.describe("settingsButton");
        ASSERT_TRUE(probe.click("Sign Out")) << probe.describe("Sign Out");
        ASSERT_TRUE(pumpUntil([] { return windowShown("StatsTabID"); }, 60)) << "no sign-out";
    }
    // Signed out, on the Statistics tab: the arrows to the registration screen, Alt+S, the address and the
    // password.
    void signInAs(const QString& email, const QString& password)
    {
        ASSERT_TRUE(arrowThrough("Right", {"StatsTabID", "StoreTabID", "TeamsTabID", "UserRegistrationTabID"}));
        ASSERT_TRUE(pressThenWait({"alt+s"}, "UserRegistrationTabID", "UserLoginTabID"));
        ASSERT_NO_FATAL_FAILURE(typeAddressAndPassword(email, password));
        ASSERT_TRUE(waitForPersonalStats(60)) << journal("base", "^/auth/local$").dump();
    }
    void signInAsFay() { signInAs(fayEmail, fayPassword); }

    std::size_t productListsAsked() { return journal("base", "^/get-products-country/").size(); }
    // On the Store tab: Tab from wherever the keys are to the first card, once a product list asked after
    // `listsBefore` has come, the wallet has answered, nothing more is on its way and the products of the
    // user's country show (not everybody's, asked before the country was known). A list that comes moves the
    // keys it finds in the store to its first card, and a Tab pressed on the way there would take them on to
    // the next.
    void tabToAProductCard(std::size_t listsBefore)
    {
        ASSERT_TRUE(pumpUntil(
            [&] {
                return productListsAsked() > listsBefore && answered(journal("base", "^/get-products-country/"))
                       && answered(journal("base", "^/get-user-wallet$")) && !probe.shows("listLoadingSign")
                       && probe.shows("Coffee voucher") && !probe.shows("Headphones");
            },
            60))
            << journal("base", "^/get-products-country/").dump();
        for (int i = 0; i < 12 && !probe.waitFocusKind("ProductCard", 0); ++i)
            ASSERT_TRUE(probe.press({"Tab"}));
        ASSERT_TRUE(probe.waitFocusKind("ProductCard")) << probe.focusDescription();
    }
    // The store works for the user signed in: both its lists open, and a card opens its purchase popup, which
    // Escape closes again.
    void theStoreWorks(const std::string& jwt)
    {
        const auto ordersAsked = [&] {
            std::size_t count = 0;
            for (const json& entry : server.requests({"base", "", "^/orders-list"}))
                for (const json& header : entry["rawHeaders"])
                    count += header[1] == "Bearer " + jwt;
            return count;
        };
        const std::size_t before = ordersAsked();
        ASSERT_TRUE(probe.click("Recent purchases")) << probe.describe("Recent purchases");
        ASSERT_TRUE(pumpUntil([&] { return ordersAsked() > before; }, 60)) << "the recent purchases were not asked";
        const std::size_t lists = productListsAsked();
        ASSERT_TRUE(probe.click("Products")) << probe.describe("Products");
        ASSERT_NO_FATAL_FAILURE(tabToAProductCard(lists));
        ASSERT_TRUE(probe.press({"Return"}));
        ASSERT_TRUE(probe.waitShown("Cancel")) << "no purchase popup: " << probe.focusDescription();
        ASSERT_TRUE(probe.press({"Escape"}));
        ASSERT_TRUE(pumpUntil([&] { return !probe.shows("Cancel"); }, 60)) << "the popup stayed";
    }
};

// Another program the user works in: a plain window of the test's own.
class OtherProgram : public QRasterWindow {
public:
    OtherProgram()
    {
        setTitle(QStringLiteral("another program"));
        setGeometry(40, 40, 200, 100);
        show();
    }
    void bringToFront() const { runTool("xdotool", {"windowactivate", "--sync", QString::number(winId())}); }
};

TEST_F(SignInChangeEndToEnd, anAnswerForAdaArrivingAfterFaySignedInIsNeitherShownNorStoredForFay)
{
    OtherProgram other;
    ASSERT_NO_FATAL_FAILURE(startSignedInAsAda());
    // ada works in another program: its task is hers.
    other.bringToFront();
    ASSERT_TRUE(pumpUntil([&] { return openTasksOf(fixture::adaId) == 1; }, 60)) << "no task of ada's was opened";

    // Her Teams tab shows her teams; the team pages are cached.
    ASSERT_NO_FATAL_FAILURE(showWindow());
    ASSERT_TRUE(arrowThrough("Right", {"StatsTabID", "StoreTabID", "TeamsTabID"}));
    ASSERT_TRUE(pumpUntil([&] { return showsTeams({"Alpha", "Beta"}); }, 60)) << teamListsOf(fixture::adaJwt).dump();
    ASSERT_TRUE(pumpUntil([&] { return cacheHolds(alpha); }, 60)) << "ada's team list was not cached";

    // She goes on to her profile. The server changes her teams and is slow to answer the team list the
    // program asks again.
    ASSERT_TRUE(arrowThrough("Right", {"TeamsTabID", "PersonalStatsTabID", "UserProfileTabID"}));
    ASSERT_TRUE(pumpUntil([&] { return cachedPictures() > 0; }, 60)) << "ada's picture was not cached";
    server.addFault({{"match", {{"service", "graphql"}, {"operationName", "GetTeams"}}}, {"delayMs", lateByMs}, {"times", 1}});
    const std::size_t adasLists = teamListsOf(fixture::adaJwt).size();
    ASSERT_NO_FATAL_FAILURE(pushTeamChange(fixture::adaId, fixture::adaEmail));
    ASSERT_TRUE(pumpUntil([&] { return teamListsOf(fixture::adaJwt).size() > adasLists; }, 60)) << "no team list asked again";

    // ada signs out: nothing of her team pages stays readable in the cache's files.
    ASSERT_NO_FATAL_FAILURE(signOutFromTheProfileTab());
    EXPECT_TRUE(pumpUntil([&] { return !cacheHolds(alpha) && !cacheHolds("Alpha"); }, 30))
        << "ada's team pages are still in the cache after she signed out";
    EXPECT_TRUE(pumpUntil([&] { return cachedPictures() == 0; }, 30)) << "ada's pictures are still cached after she signed out";

    // fay signs in while ada's list is still on its way.
    ASSERT_NO_FATAL_FAILURE(signInAsFay());
    ASSERT_FALSE(teamListsOf(fixture::adaJwt).back().contains("answer"))
        << "ada's late team list came before fay had signed in; the machine is slower than the delay allows";
    ASSERT_TRUE(pressThenWait({"Left"}, "PersonalStatsTabID", "TeamsTabID"));
    ASSERT_TRUE(pumpUntil([&] { return showsTeams({"Gamma"}); }, 60)) << teamListsOf(fayJwt).dump();

    // From here on nothing of ada's shows or is stored for fay: looked at all along the waits below.
    QStringList adasSeen;
    const auto watching = [&](const std::function<bool()>& done) {
        return [&, done] {
            const json memberships = storedMemberships();
            if (memberships.is_object() && (memberships.contains(alpha) || memberships.contains(beta)))
                adasSeen << QStringLiteral("stored memberships ") + QString::fromStdString(memberships.dump());
            if (probe.shows(teamButton("Alpha")) || probe.shows(teamButton("Beta")))
                adasSeen << QStringLiteral("ada's team buttons");
            return done();
        };
    };
    // ada's list arrives. Then fay's teams change, and the program asks for them again; the answer takes a
    // few seconds, long enough to see whatever ada's list left behind.
    ASSERT_TRUE(pumpUntil(watching([&] { return answered(teamListsOf(fixture::adaJwt)); }), lateByMs / 1000 + 60));
    server.addFault({{"match", {{"service", "graphql"}, {"operationName", "GetTeams"}}}, {"delayMs", 3000}, {"times", 1}});
    const std::size_t faysLists = teamListsOf(fayJwt).size();
    ASSERT_NO_FATAL_FAILURE(pushTeamChange(fayId, fayEmail.toStdString()));
    ASSERT_TRUE(pumpUntil(
        watching([&] { return teamListsOf(fayJwt).size() > faysLists && answered(teamListsOf(fayJwt)); }), 60));
    ASSERT_TRUE(pumpUntil(watching([&] { return probe.masterWindowSettled() && showsTeams({"Gamma"}); }), 60))
        << probe.describe("teamsButtonScrollView");
    adasSeen.removeDuplicates();
    EXPECT_EQ(adasSeen.join('\n').toStdString(), "");
    const json memberships = storedMemberships();
    EXPECT_TRUE(memberships.is_object() && memberships.contains(gamma)) << memberships.dump();
    EXPECT_FALSE(cacheHolds(alpha) || cacheHolds(beta)) << "ada's late answer was cached for fay";

    // The work in the other program since fay signed in is fay's, and nothing of ada's is still open.
    EXPECT_TRUE(pumpUntil([&] { return openTasksOf(fayId) == 1; }, 60)) << "no task of fay's was opened";
    EXPECT_EQ(openTasksOf(fixture::adaId), 0);
    EXPECT_EQ(storedCount(std::string("select count(*) from wf_execution_info where done = 0 and userID = '") + fixture::adaId + "'"), 0);
}

// ada buys a product, and signs out while the server holds the purchase's answer back; ben signs in. The
// Store is his to use before and after ada's answer arrives, and nothing of her purchase shows to him.
TEST_F(SignInChangeEndToEnd, aPurchaseUnderWayAtASignOutLeavesTheStoreWorkingForTheNextUser)
{
    ASSERT_NO_FATAL_FAILURE(startSignedInAsAda());
    ASSERT_NO_FATAL_FAILURE(showWindow());
    ASSERT_TRUE(pressThenWait({"Right"}, "StatsTabID", "StoreTabID"));
    ASSERT_NO_FATAL_FAILURE(tabToAProductCard(0));
    server.addFault({{"match", {{"path", "^/purchase-product$"}}}, {"delayMs", lateByMs}, {"times", 1}});
    ASSERT_TRUE(probe.press({"Return"}));
    ASSERT_TRUE(probe.pressOn("Buy", {"Return"})) << probe.focusDescription();
    ASSERT_TRUE(probe.pressOn("Cancel", {"Tab"})) << probe.focusDescription();
    ASSERT_TRUE(probe.pressOn("Confirm", {"Return"})) << probe.focusDescription();
    ASSERT_TRUE(pumpUntil([&] { return !journal("base", "^/purchase-product$").empty(); }, 60)) << "no purchase went out";

    // She leaves the popup waiting, signs out from her profile, and ben signs in.
    ASSERT_TRUE(probe.click("tabButton150")) << probe.describe("tabButton150");
    ASSERT_TRUE(pumpUntil([] { return windowShown("UserProfileTabID"); }, 60)) << "the Profile tab did not open";
    ASSERT_NO_FATAL_FAILURE(signOutFromTheProfileTab());
    ASSERT_NO_FATAL_FAILURE(signInAs(QStringLiteral("ben@example.test"), QStringLiteral("Ben!Secret2")));
    ASSERT_FALSE(answered(journal("base", "^/purchase-product$")))
        << "ada's purchase was answered before ben had signed in; the machine is slower than the delay allows";
    ASSERT_TRUE(arrowThrough("Left", {"PersonalStatsTabID", "TeamsTabID", "StoreTabID"}));
    ASSERT_NO_FATAL_FAILURE(theStoreWorks("jwt-ben-0002"));

    // ada's answer arrives: no receipt of hers shows, and the store still works for ben.
    ASSERT_TRUE(pumpUntil([&] { return answered(journal("base", "^/purchase-product$")); }, lateByMs / 1000 + 60));
    ASSERT_TRUE(probe.activate("StoreTabID"));
    EXPECT_FALSE(probe.shows("Order number:")) << "ada's receipt showed to ben";
    ASSERT_NO_FATAL_FAILURE(theStoreWorks("jwt-ben-0002"));
    EXPECT_FALSE(probe.shows("Order number:")) << "ada's receipt showed to ben";
}

// The server no longer takes ada's token, and says so first to a team query ("Forbidden") or to the live
// channel ("unauthorized"): one user load confirms it, and the sign-in ends.
TEST_F(SignInChangeEndToEnd, aTeamQueryRefusedByTheServerEndsTheSignIn)
{
    ASSERT_NO_FATAL_FAILURE(startSignedInAsAda());
    server.addFault({{"match", {{"service", "graphql"}}}, {"status", 200}, {"body", {{"errors", {{{"message", "Forbidden"}}}}}}});
    server.addFault({{"match", {{"service", "base"}, {"path", "^/users/me$"}}}, {"status", 401}, {"body", invalidToken}});
    // The Teams tab asks for the teams.
    ASSERT_NO_FATAL_FAILURE(showWindow());
    ASSERT_TRUE(arrowThrough("Right", {"StatsTabID", "StoreTabID"}));
    ASSERT_TRUE(probe.pressIn("StoreTabID", {"Right"}));
    EXPECT_TRUE(pumpUntil([&] { return storedUserId().isEmpty(); }, 60)) << "the sign-in did not end";
    EXPECT_TRUE(pumpUntil([] { return windowShown("UserLoginTabID"); }, 60)) << "no sign-in screen";
}

// The server refuses ada's token with another word than "Invalid token.": the sign-in ends, she is kept as
// the user and asked to sign in on every tab, and the sign-in screen she is shown works: her sign-in goes
// without the refused token, and the token the server hands out (here the same again) is taken.
TEST_F(SignInChangeEndToEnd, aSignInEndedKeepingTheUserLeadsToASignInThatWorks)
{
    ASSERT_NO_FATAL_FAILURE(startSignedInAsAda());
    // Her profile shows her figures and stars.
    ASSERT_TRUE(pumpUntil([&] { return !liveConnectionOf(fixture::adaId).empty(); }, 60)) << server.socketClients().dump();
    ASSERT_NO_FATAL_FAILURE(showWindow());
    ASSERT_TRUE(probe.click("tabButton150")) << probe.describe("tabButton150");
    ASSERT_TRUE(pumpUntil([&] { return profileShowsAdasStars(); }, 60)) << probe.describe("starView");

    // The Teams tab asks for the teams.
    const json expired = {{"statusCode", 401}, {"error", "Unauthorized"}, {"message", "Token expired."}};
    server.addFault({{"match", {{"service", "graphql"}}},
                     {"status", 200},
                     {"body", {{"errors", {{{"message", "Forbidden"}}}}}},
                     {"times", 1}});
    server.addFault({{"match", {{"service", "base"}, {"path", "^/users/me$"}}}, {"status", 401}, {"body", expired}, {"times", 1}});
    ASSERT_TRUE(probe.click("tabButton300")) << probe.describe("tabButton300");
    ASSERT_TRUE(pumpUntil([] { return windowShown("UserLoginTabID"); }, 60)) << "no sign-in screen";
    EXPECT_EQ(storedUserId().toStdString(), fixture::adaId) << "the user was not kept";

    // Every tab asks her to sign in, and looks right doing so. Her profile shows nothing of hers (name,
    // address, figures, stars), says that her sign-in has ended and offers to sign in, and its menu still
    // signs her out; the Teams tab asks nothing with the refused token and says nothing of teams that could
    // not be loaded. From its prompt she goes to the sign-in screen.
    const auto looksRight = [&](const char* tab) {
        QStringList faults;
        ASSERT_TRUE(pumpUntil([&] { return probe.masterWindowSettled(); }, 60)) << tab << ": the window did not settle";
        pumpUntil([&] { return (faults = probe.faults()).isEmpty(); }, 20);
        EXPECT_TRUE(faults.isEmpty()) << tab << ":\n" << faults.join('\n').toStdString();
    };
    const std::size_t teamListsBefore = teamListsOf(fixture::adaJwt).size();
    ASSERT_TRUE(probe.click("tabButton150")) << probe.describe("tabButton150");
    ASSERT_TRUE(pumpUntil([] { return windowShown("UserProfileTabID"); }, 60)) << "the Profile tab did not open";
    ASSERT_NO_FATAL_FAILURE(
        profileShowsNobody(QString(), QStringLiteral("Your sign-in has ended. Please sign in again."), QStringLiteral("Sign in")));
    ASSERT_NO_FATAL_FAILURE(looksRight("Profile"));
    ASSERT_TRUE(probe.click("settingsButton")) << probe.describe("settingsButton");
    EXPECT_TRUE(probe.waitShown("Sign Out")) << probe.describe("Sign Out");
    ASSERT_TRUE(probe.press({"Escape"}));
    ASSERT_TRUE(pumpUntil([&] { return !probe.shows("Sign Out"); }, 60)) << "the menu stayed";
    ASSERT_TRUE(probe.click("tabButton300")) << probe.describe("tabButton300");
    ASSERT_TRUE(pumpUntil([] { return windowShown("TeamsTabID"); }, 60)) << "the Teams tab did not open";
    EXPECT_TRUE(probe.waitShown("TeamsScreen/customLoginView")) << probe.describe("customLoginView");
    EXPECT_FALSE(probe.shows("TeamsScreen/loadFailedText")) << probe.describe("loadFailedText");
    EXPECT_EQ(teamListsOf(fixture::adaJwt).size(), teamListsBefore) << "a team list went with the refused token";
    ASSERT_NO_FATAL_FAILURE(looksRight("Teams"));
    ASSERT_TRUE(probe.click("Sign in or create an account")) << probe.describe("Sign in or create an account");
    ASSERT_TRUE(pumpUntil([] { return windowShown("UserLoginTabID"); }, 60)) << "no sign-in screen from the Teams tab";

    const std::size_t signInsBefore = journal("base", "^/auth/local$").size();
    ASSERT_NO_FATAL_FAILURE(typeAddressAndPassword(QString::fromLatin1(fixture::adaEmail),
                                                   QString::fromLatin1(fixture::adaPassword)));
    // Signed in, her week shows, and on the Teams tab her teams load.
    ASSERT_TRUE(waitForPersonalStats(60)) << journal("base", "^/auth/local$").dump();
    ASSERT_TRUE(pressThenWait({"Left"}, "PersonalStatsTabID", "TeamsTabID"));
    ASSERT_TRUE(pumpUntil([&] { return showsTeams({"Alpha", "Beta"}); }, 60)) << teamListsOf(fixture::adaJwt).dump();
    const json signIns = journal("base", "^/auth/local$");
    ASSERT_EQ(signIns.size(), signInsBefore + 1);
    for (const json& header : signIns.back()["rawHeaders"])
        EXPECT_NE(QString::fromStdString(header[0].get<std::string>()).toLower(), QStringLiteral("authorization"))
            << "the sign-in carried a token";

    // Her profile shows her stars again; signed out, it shows nothing of hers.
    ASSERT_TRUE(pumpUntil([&] { return !liveConnectionOf(fixture::adaId).empty(); }, 60)) << server.socketClients().dump();
    ASSERT_TRUE(probe.click("tabButton150")) << probe.describe("tabButton150");
    ASSERT_TRUE(pumpUntil([&] { return profileShowsAdasStars(); }, 60)) << probe.describe("starView");
    ASSERT_NO_FATAL_FAILURE(signOutFromTheProfileTab());
    ASSERT_TRUE(probe.click("tabButton150")) << probe.describe("tabButton150");
    ASSERT_TRUE(pumpUntil([] { return windowShown("UserProfileTabID"); }, 60)) << "the Profile tab did not open";
    ASSERT_NO_FATAL_FAILURE(profileShowsNobody(
        QStringLiteral("Unregistered User"),
        QStringLiteral("Create an account or sign in to keep your points, stars and profile across devices."),
        QStringLiteral("Create Account")));
}

// How a start finds that the sign-in has ended, keeping the user: the end kept from the run before, or the
// start's own user load or country update answered "Token expired.".
struct EndedAtTheStart {
    const char* name;
    bool inTheRunBefore;
    const char* method;
    std::string path;  // of the refused request
};

class ASignInEndedAtTheStart : public SignInChangeEndToEnd, public ::testing::WithParamInterface<EndedAtTheStart> {};

// The window opens on the sign-in screen, with no tab chosen; the sign-in there goes on to her week, without
// a click on a tab.
TEST_P(ASignInEndedAtTheStart, leadsFromTheSignInScreenToHerWeekOnceSignedIn)
{
    const EndedAtTheStart& ended = GetParam();
    const json expired = {{"statusCode", 401}, {"error", "Unauthorized"}, {"message", "Token expired."}};
    server.addFault({{"match", {{"service", "base"}, {"method", ended.method}, {"path", ended.path}}},
                     {"status", 401},
                     {"body", expired},
                     {"times", 1}});
    start(program);
    ASSERT_TRUE(pumpUntil([&] { return logs().contains("the user is kept and asked to sign in again"); }, 60))
        << "the sign-in did not end keeping the user";
    if (ended.inTheRunBefore) {
        ASSERT_NO_FATAL_FAILURE(terminate());
        start(program);
        ASSERT_TRUE(pumpUntil([&] { return logs().contains("the stored sign-in ended in an earlier run"); }, 60))
            << "the next start did not find the sign-in ended";
    }
    start(second);
    ASSERT_TRUE(second.waitForFinished(15'000));
    ASSERT_TRUE(probe.activate("UserLoginTabID")) << "the window did not open on the sign-in screen: "
                                                  << probe.focusDescription();
    const std::size_t signInsBefore = journal("base", "^/auth/local$").size();
    ASSERT_NO_FATAL_FAILURE(typeAddressAndPassword(QString::fromLatin1(fixture::adaEmail),
                                                   QString::fromLatin1(fixture::adaPassword)));
    ASSERT_TRUE(pumpUntil([&] { return answered(journal("base", "^/auth/local$")) && journal("base", "^/auth/local$").size() > signInsBefore; }, 60))
        << "no sign-in";
    EXPECT_TRUE(waitForPersonalStats(60)) << "after the sign-in the window stayed on " << probe.focusDescription();
}

INSTANTIATE_TEST_SUITE_P(
    Starts, ASignInEndedAtTheStart,
    ::testing::Values(EndedAtTheStart{"inTheRunBefore", true, "GET", "^/users/me$"},
                      EndedAtTheStart{"byTheUserLoad", false, "GET", "^/users/me$"},
                      EndedAtTheStart{"byTheCountryUpdate", false, "PUT", std::string("^/users/") + fixture::adaId + "$"}),
    [](const ::testing::TestParamInfo<EndedAtTheStart>& info) { return std::string(info.param.name); });

// The server refuses ada's token as expired: she is kept and asked to sign in again, and the next start sends
// nothing with that token.
TEST_F(SignInChangeEndToEnd, aSignInEndedKeepingTheUserStaysEndedAtTheNextStart)
{
    const json expired = {{"statusCode", 401}, {"error", "Unauthorized"}, {"message", "Token expired."}};
    server.addFault({{"match", {{"service", "base"}, {"path", "^/users/me$"}}}, {"status", 401}, {"body", expired}});
    ASSERT_NO_FATAL_FAILURE(startSignedInAsAda());
    ASSERT_TRUE(pumpUntil([&] { return logs().contains("the user is kept and asked to sign in again"); }, 60))
        << "the sign-in did not end keeping the user";
    ASSERT_NO_FATAL_FAILURE(theNextStartSendsNothingWithAdasToken());
}

// The server blocks ada while she is signed in: her team query answers "Forbidden", and the user load that tells
// a refused token from a blocked account reads her record, which says blocked. Her sign-in ends as one the
// server refused keeping the user: every tab asks her to sign in, the server's bare word is not shown, and
// nothing more goes with her token, in this run or the next.
TEST_F(SignInChangeEndToEnd, aBlockedAccountsSignInEndsKeepingTheUserInThisRunAndTheNext)
{
    ASSERT_NO_FATAL_FAILURE(startSignedInAsAda());
    server.userHook(fixture::adaId, "block", {{"blocked", true}});
    ASSERT_NO_FATAL_FAILURE(showWindow());
    ASSERT_TRUE(arrowThrough("Right", {"StatsTabID", "StoreTabID"}));
    ASSERT_TRUE(probe.pressIn("StoreTabID", {"Right"}));
    ASSERT_TRUE(pumpUntil([] { return windowShown("UserLoginTabID"); }, 60)) << "no sign-in screen";
    EXPECT_EQ(storedUserId().toStdString(), fixture::adaId) << "the user was not kept";
    ASSERT_TRUE(pumpUntil([&] { return probe.masterWindowSettled(); }, 60));
    EXPECT_FALSE(probe.shows("Forbidden")) << probe.describe("Forbidden");

    const Sent since = sentSoFar();
    // Each tab and its prompt to sign in.
    const std::pair<const char*, const char*> prompts[] = {
        {"tabButton300", "TeamsScreen/customLoginView"},
        {"tabButton200", "Sign in to spend your points in the store."},
        {"tabButton150", "ProfileScreen/customLoginView"},
    };
    for (const auto& [tab, prompt] : prompts) {
        ASSERT_TRUE(probe.click(QLatin1String(tab))) << probe.describe(QLatin1String(tab));
        EXPECT_TRUE(probe.waitShown(QLatin1String(prompt))) << probe.describe(QLatin1String(prompt));
        EXPECT_FALSE(probe.shows("Forbidden")) << tab << ": " << probe.describe("Forbidden");
    }
    EXPECT_FALSE(pumpUntil([&] { return !sentWithAdasToken(since).empty(); }, 5)) << sentWithAdasToken(since).dump();
    ASSERT_NO_FATAL_FAILURE(theNextStartSendsNothingWithAdasToken());
}

// ada signs out and quits at once, and the keyring answers a moment after the quit was asked: the quit waits
// for it to take her token out, so the next start neither sends her token nor signs her back in.
TEST_F(SignInChangeEndToEnd, aQuitRightAfterASignOutStillTakesTheTokenOutOfTheKeyring)
{
    KeyringOnTheBus keyring;
    ASSERT_TRUE(keyring.start(programEnvironment(home.path(), bus.address), bus)) << "gnome-keyring did not start";
    ASSERT_NO_FATAL_FAILURE(startSignedInAsAda());
    ASSERT_TRUE(pumpUntil([&] { return logs().contains("moved from the settings file to the secret store"); }, 60))
        << "the token did not reach the keyring";
    ASSERT_FALSE(logs().contains("readable by this user only")) << "the secrets went to the fallback file";
    ASSERT_NO_FATAL_FAILURE(showWindow());
    ASSERT_TRUE(arrowThrough("Right", {"StatsTabID", "StoreTabID", "TeamsTabID", "PersonalStatsTabID", "UserProfileTabID"}));
    ASSERT_TRUE(probe.click("settingsButton")) << probe.describe("settingsButton");
    keyring.pause();
    ASSERT_TRUE(probe.click("Sign Out")) << probe.describe("Sign Out");
    ASSERT_TRUE(pumpUntil([&] { return storedUserId().isEmpty(); }, 60)) << "ada was not signed out";
    ::kill(pid_t(program.processId()), SIGTERM);
    // A keyring slower than the quit, not one that never answers: back a moment after the quit was asked.
    QThread::msleep(150);
    keyring.resume();
    ASSERT_TRUE(pumpUntil([this] { return program.state() == QProcess::NotRunning; }, 30));

    const json before = server.requests({});
    const long since = before.empty() ? 0 : before.back()["seq"].get<long>();
    const qsizetype loadsWithoutToken = logs().count("JWT: none");
    start(program);
    ASSERT_TRUE(pumpUntil([&] {
        return logs().count("JWT: none") > loadsWithoutToken
            || !server.requests({"base", "GET", "^/users/me$", "", since}).empty();
    }, 60)) << "no start-up load";
    EXPECT_TRUE(server.requests({"base", "GET", "^/users/me$", "", since}).empty())
        << "the next start asked for the user with the token of the sign-in that went";
    EXPECT_TRUE(storedUserId().isEmpty()) << "ada was signed back in";
}

TEST_F(SignInChangeEndToEnd, aLiveChannelRefusedByTheServerEndsTheSignIn)
{
    ASSERT_NO_FATAL_FAILURE(startSignedInAsAda());
    std::string connection;
    ASSERT_TRUE(pumpUntil([&] { return !(connection = liveConnectionOf(fixture::adaId)).empty(); }, 60))
        << server.socketClients().dump();
    server.addFault({{"match", {{"service", "base"}, {"path", "^/users/me$"}}}, {"status", 401}, {"body", invalidToken}});
    server.socketAuth("unauthorized", 3);
    server.socketDisconnect(connection);
    EXPECT_TRUE(pumpUntil([&] { return storedUserId().isEmpty(); }, 60)) << "the sign-in did not end";
}

}  // namespace
