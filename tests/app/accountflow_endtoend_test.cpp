// A new user meets the real program from the keyboard alone, on the headless X server against the
// product-server double: the first start's onboarding, registrations under load, and an account that still
// waits for its confirmation signing in.
#include "keyboardendtoend.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSettings>

#include <atomic>
#include <thread>
#include <vector>

using namespace velmora::testsupport;
using nlohmann::json;

namespace {

const char* const cleoEmail = "cleo@example.test";
const char* const cleoPassword = "Cleo!Secret3";
const QString newPassword = QStringLiteral("Velmora!Pass1");

// Busy threads at the lowest priority: the program and the double share the processors with them.
class Load {
public:
    explicit Load(unsigned threads)
    {
        for (unsigned i = 0; i < threads; ++i)
            m_threads.emplace_back([this] {
                volatile unsigned long spin = 0;
                while (!m_stop.load(std::memory_order_relaxed))
                    spin = spin + 1;
            });
    }
    ~Load()
    {
        m_stop = true;
        for (auto& thread : m_threads)
            thread.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

class AccountFlowEndToEnd : public KeyboardEndToEnd {
protected:
    AccountFlowEndToEnd() : KeyboardEndToEnd(QStringLiteral("velmora-accountflow-test-bus")) {}

    void setSetting(const QString& key, const QVariant& value)
    {
        QSettings settings(settingsPath(), QSettings::IniFormat);
        settings.setValue(key, value);
    }

    // The answered requests to `path` whose JSON or form body names `email`.
    json answeredFor(const std::string& path, const QString& email)
    {
        json found = json::array();
        for (const auto& entry : journal("base", path))
            if (entry.contains("answer") && entry.dump().find(email.toStdString()) != std::string::npos)
                found.push_back(entry);
        return found;
    }

    // From the registration screen's tab: Tab into the e-mail step, then the address, a name and a
    // password, each typed once its field has the keyboard and ended with Return (the password with three,
    // 50 ms apart: they go on to the picture step once, and create no account there), then Space on
    // Continue of the picture step. Answers the new account's id, or "".
    std::string registerFromTheKeyboard(const QString& email)
    {
        // The tab switch left the keys in the tab bar; Tab leads on from there into the form.
        for (int tabs = 0; tabs < 8 && !probe.waitFocus("E-mail", 0); ++tabs) {
            const auto before = probe.focusDescription();
            if (!probe.press({"Tab"}) || !pumpUntil([&] { return probe.focusDescription() != before; }, 60))
                break;
        }
        if (!probe.typeInto("E-mail", email) || !probe.press({"Return"})) {
            ADD_FAILURE() << "the e-mail step did not take the address: " << probe.focusDescription();
            return {};
        }
        if (!pumpUntil([&] { return !answeredFor("^/auth/check-email$", email).empty(); }, 60))
            return {};
        if (!probe.typeInto("Full name", QStringLiteral("Nova Tester")) || !probe.press({"Return"}))
            return {};
        const auto registrations = [this] { return journal("base", "^/auth/local/register$").size(); };
        const auto registeredBefore = registrations();
        if (!probe.typeInto("Password", newPassword) || !probe.press({"Return", "Return", "Return"}, 50))
            return {};
        if (!probe.waitFocus("Continue") || registrations() != registeredBefore) {
            ADD_FAILURE() << "the rest of the Returns went past the picture step";
            return {};
        }
        if (!probe.pressOn("Continue", {"space"}))
            return {};
        json registered;
        if (!pumpUntil(
                [&] {
                    registered = answeredFor("^/auth/local/register$", email);
                    return !registered.empty();
                },
                60))
            return {};
        const json& answer = registered.back().at("answer");
        if (answer.value("status", 0) != 200)
            return {};
        return answer.at("body").at("user").value("_id", "");
    }

    // The program listens for the confirmation of the new account: its live channel, opened with the
    // device's token, has joined its rooms.
    bool listensForTheConfirmation()
    {
        for (const auto& client : server.socketClients())
            if (client["disconnectedAt"].is_null() && !client["rooms"].empty()
                && client["query"].value("tokentype", "") == "device")
                return true;
        return false;
    }

    // The first start's onboarding, its pages gone through with Return on each page's way forward.
    void goThroughTheOnboardingWithReturn()
    {
        ASSERT_TRUE(probe.activate("Velmora")) << "no onboarding window";
        // The permission (granted on this X server) leads past the page that explains it to the last page.
        for (const char* page : {"ActivityOnboardPage", "PermissionOnboardPage", "FinishOnboardPage"})
            ASSERT_TRUE(probe.pressOn(QStringLiteral("%1/nextButton").arg(QLatin1String(page)), {"Return"}))
                << page << ": " << probe.focusDescription();
    }

    bool programRuns() { return program.state() == QProcess::Running; }
};

// Every page of the first start's onboarding opens with the focus on its way forward: Space and Return move
// on, and neither quits Velmora; the master window opens on the workflows once it is done.
TEST_F(AccountFlowEndToEnd, theFirstStartsOnboardingGoesForwardWithSpaceAndReturn)
{
    setSetting("HAVE_TRIGGERD_ONBOARD_FLOW", false);
    start(program);
    ASSERT_TRUE(probe.activate("Velmora")) << "no onboarding window";
    ASSERT_TRUE(probe.pressOn("ActivityOnboardPage/nextButton", {"space"})) << probe.focusDescription();
    // The permission page (granted on this X server) leads to the last page, whose Done opens the window.
    ASSERT_TRUE(probe.pressOn("PermissionOnboardPage/nextButton", {"Return"}))
        << (programRuns() ? probe.focusDescription() : "Space on the first page quit Velmora");
    ASSERT_TRUE(probe.pressOn("FinishOnboardPage/nextButton", {"Return"}))
        << (programRuns() ? probe.focusDescription() : "Return quit Velmora");
    ASSERT_TRUE(pumpUntil([] { return windowShown("WorkFlowTabID"); }, 60)) << "Done did not open the workflows";
    ASSERT_TRUE(programRuns()) << "Return quit Velmora";
    terminate();
    EXPECT_TRUE(QSettings(settingsPath(), QSettings::IniFormat).value("HAVE_TRIGGERD_ONBOARD_FLOW").toBool());
}

// Quit on the onboarding's first page ends the program as the tray's Quit does: through its termination steps.
TEST_F(AccountFlowEndToEnd, quitOnTheOnboardingEndsTheProgramThroughItsTerminationSteps)
{
    setSetting("HAVE_TRIGGERD_ONBOARD_FLOW", false);
    start(program);
    ASSERT_TRUE(probe.activate("Velmora")) << "no onboarding window";
    // The focus starts on the way forward; Quit is the button before it.
    ASSERT_TRUE(probe.pressOn("ActivityOnboardPage/nextButton", {"shift+Tab"})) << probe.focusDescription();
    ASSERT_TRUE(probe.waitFocus("ActivityOnboardPage/quitButton")) << probe.focusDescription();
    pressKeys({"space"});
    ASSERT_TRUE(pumpUntil([this] { return !programRuns(); }, 60)) << "Quit did not end the program";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(logs().contains("the user asked to quit")) << logs().right(2000).toStdString();
    EXPECT_TRUE(logs().contains("AppDelegate: termination steps done")) << logs().right(2000).toStdString();
    EXPECT_FALSE(QSettings(settingsPath(), QSettings::IniFormat).value("HAVE_TRIGGERD_ONBOARD_FLOW").toBool());
}

// Registration after registration, with the processors busy: the program never ends by itself once an
// account has been made (it used to, about once in four).
TEST_F(AccountFlowEndToEnd, registrationsUnderLoadNeverEndTheProgram)
{
    configureLinkedIn();
    const Load load(std::max(2u, std::thread::hardware_concurrency() / 2));
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        openRegistrationFromTheKeyboard();
        const QString email = QStringLiteral("nova%1@example.test").arg(round);
        const std::string id = registerFromTheKeyboard(email);
        ASSERT_FALSE(id.empty()) << journal("base", "^/auth/").dump();
        // It used to end about a second after the account was made: by the time it listens for the
        // confirmation, that second has passed.
        EXPECT_TRUE(pumpUntil([this] { return listensForTheConfirmation() || !programRuns(); }, 60))
            << server.socketClients().dump();
        ASSERT_TRUE(programRuns()) << "the program ended after the registration of " << email.toStdString();
        terminate();
        // An end asked for by a signal names its sender, so that no end goes unexplained.
        EXPECT_TRUE(logs().contains(QStringLiteral("signal 15 from process %1,").arg(QCoreApplication::applicationPid()).toUtf8()));
        // The next round starts signed out, as a new user would.
        QSettings settings(settingsPath(), QSettings::IniFormat);
        for (const char* key : {"LOGGED_IN_USER_USER_ID", "USER_ID", "LOGGED_IN_USERNAME", "LOGGED_IN_USER_DATA"})
            settings.remove(key);
        settings.sync();
        QFile::remove(home.filePath(".config/Velmora/secrets"));
    }
}

// An account that still waits for its confirmation signs in: the confirmation shows at once.
TEST_F(AccountFlowEndToEnd, anUnconfirmedAccountSignedInLandsOnTheConfirmation)
{
    openRegistrationFromTheKeyboard();
    ASSERT_TRUE(pressThenWait({"alt+s"}, "UserRegistrationTabID", "UserLoginTabID"));
    ASSERT_NO_FATAL_FAILURE(typeAddressAndPassword(QString::fromLatin1(cleoEmail), QString::fromLatin1(cleoPassword)));
    ASSERT_TRUE(pumpUntil([this] { return !answeredFor("^/auth/local$", cleoEmail).empty(); }, 60));
    EXPECT_TRUE(pumpUntil([] { return windowShown("UserRegistrationTabID"); }, 15))
        << "the sign-in screen stayed: " << visibleWindow("UserLoginTabID").toStdString();
    EXPECT_FALSE(windowShown("UserLoginTabID"));
}

// The whole way of a new user, from the keyboard alone: first start, onboarding, registration, the
// confirmation, the profile, signing out and in again; the program never ends on the way.
TEST_F(AccountFlowEndToEnd, theWholeWayOfANewUserRunsFromTheKeyboard)
{
    setSetting("HAVE_TRIGGERD_ONBOARD_FLOW", false);
    start(program);
    ASSERT_NO_FATAL_FAILURE(goThroughTheOnboardingWithReturn());
    ASSERT_TRUE(pumpUntil([] { return windowShown("WorkFlowTabID"); }, 60)) << "the onboarding did not lead to the workflows";

    // On the workflows the Statistics tab button holds the keyboard: Space leads to the statistics; the
    // arrows lead on to the registration.
    ASSERT_TRUE(probe.activate("WorkFlowTabID")) << probe.focusDescription();
    ASSERT_TRUE(probe.pressOn("tabButton500", {"space"})) << probe.focusDescription();
    ASSERT_TRUE(pumpUntil([] { return windowShown("StatsTabID"); }, 60)) << "no way from the workflows to the statistics";
    ASSERT_TRUE(arrowThrough("Right", {"StatsTabID", "StoreTabID", "TeamsTabID", "UserRegistrationTabID"}));

    const QString email = QStringLiteral("nova@example.test");
    const std::string id = registerFromTheKeyboard(email);
    ASSERT_FALSE(id.empty()) << journal("base", "^/auth/").dump();
    // The user confirms once the program listens for it.
    ASSERT_TRUE(pumpUntil([this] { return listensForTheConfirmation(); }, 60)) << server.socketClients().dump();
    server.userHook(id, "confirm");
    ASSERT_TRUE(waitForPersonalStats(60)) << "the confirmed account did not reach its statistics";

    // The keys stay on the Profile button; Tab leads to the settings button, then to the name, Tab to its
    // pencil, Space, a new name and Return.
    ASSERT_TRUE(pressThenWait({"Right"}, "PersonalStatsTabID", "UserProfileTabID"));
    const QString name = QStringLiteral("profleTitleTextView/Full name");
    const QString pencil = QStringLiteral("profleTitleTextView/Edit");
    ASSERT_TRUE(probe.pressOn("tabButton150", {"Tab"})) << "the keys left the Profile button: " << probe.focusDescription();
    ASSERT_TRUE(probe.pressOn("settingsButton", {"Tab"})) << probe.focusDescription();
    ASSERT_TRUE(probe.pressOn(name, {"Tab"})) << probe.focusDescription();
    ASSERT_TRUE(probe.pressOn(pencil, {"space"})) << probe.focusDescription();
    ASSERT_TRUE(probe.pressOn(name, {"ctrl+a"})) << probe.focusDescription();
    ASSERT_TRUE(probe.type(QStringLiteral("Nova Renamed")));
    ASSERT_TRUE(probe.press({"Return"}));
    // The country and time zone of the new sign-in go to the same address, before or after the name.
    const std::string user = "^/users/" + id + "$";
    const auto nameChanges = [&] {
        int found = 0;
        for (const json& entry : journal("base", user))
            found += entry.value("body", json::object()).value("json", json()) == json({{"fullname", "Nova Renamed"}});
        return found;
    };
    ASSERT_TRUE(pumpUntil([&] { return nameChanges() > 0; }, 60)) << "no name change from the keyboard: "
                                                                  << journal("base", user).dump();
    EXPECT_EQ(nameChanges(), 1);

    // After the edit the focus is on the name's pencil: back to the settings button, open the menu and
    // choose Sign Out, its eighth item for a confirmed user.
    ASSERT_TRUE(probe.pressOn(pencil, {"shift+Tab"})) << probe.focusDescription();
    ASSERT_TRUE(probe.pressOn(name, {"shift+Tab"})) << probe.focusDescription();
    ASSERT_TRUE(probe.pressOn("settingsButton", {"space"})) << probe.focusDescription();
    ASSERT_TRUE(probe.waitShown("Sign Out")) << "the settings menu did not open";
    ASSERT_TRUE(probe.press({"Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down"}));
    ASSERT_TRUE(probe.pressOn("Sign Out", {"Return"})) << probe.focusDescription();
    ASSERT_TRUE(pumpUntil([] { return windowShown("StatsTabID"); }, 60)) << "no sign-out from the keyboard";
    ASSERT_TRUE(programRuns());
    ASSERT_TRUE(arrowThrough("Right", {"StatsTabID", "StoreTabID", "TeamsTabID", "UserRegistrationTabID"}));
    ASSERT_TRUE(pressThenWait({"alt+s"}, "UserRegistrationTabID", "UserLoginTabID"));
    ASSERT_NO_FATAL_FAILURE(typeAddressAndPassword(email, newPassword));
    EXPECT_TRUE(waitForPersonalStats(60)) << journal("base", "^/auth/local$").dump();
    EXPECT_TRUE(programRuns());
}

}  // namespace
