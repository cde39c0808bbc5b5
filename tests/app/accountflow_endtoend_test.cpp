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

    // From the registration screen's e-mail step: the address, a name and a password, each ended with
    // Return, then Space on Continue of the picture step. Answers the new account's id, or "".
    std::string registerFromTheKeyboard(const QString& email)
    {
        typeText(email);
        pressKeys({"Return"});
        if (!pumpUntil([&] { return !answeredFor("^/auth/check-email$", email).empty(); }, 30))
            return {};
        pumpFor(800);
        typeText(QStringLiteral("Nova Tester"));
        pressKeys({"Return"});
        pumpFor(500);
        typeText(newPassword);
        pressKeys({"Return"});
        pumpFor(800);
        pressKeys({"space"});
        json registered;
        if (!pumpUntil(
                [&] {
                    registered = answeredFor("^/auth/local/register$", email);
                    return !registered.empty();
                },
                30))
            return {};
        const json& answer = registered.back().at("answer");
        if (answer.value("status", 0) != 200)
            return {};
        return answer.at("body").at("user").value("_id", "");
    }

    bool programRuns() { return program.state() == QProcess::Running; }

    QByteArray logs() const
    {
        QByteArray text;
        QDirIterator files(home.filePath(".local/share/Velmora/Logs"), QDir::Files);
        while (files.hasNext()) {
            QFile file(files.next());
            if (file.open(QIODevice::ReadOnly))
                text += file.readAll();
        }
        return text;
    }

    // The right arrow, tab after tab, until the tab `title` shows.
    static bool rightUntil(const QString& title)
    {
        return pumpUntil(
            [&] {
                pressKeys({"Right"});
                return pumpUntil([&] { return windowShown(title); }, 2);
            },
            40);
    }
};

// Every page of the first start's onboarding opens with the focus on its way forward: Space and Return move
// on, and neither quits Velmora; the master window opens on the workflows once it is done.
TEST_F(AccountFlowEndToEnd, theFirstStartsOnboardingGoesForwardWithSpaceAndReturn)
{
    setSetting("HAVE_TRIGGERD_ONBOARD_FLOW", false);
    start(program);
    ASSERT_TRUE(pumpUntil([] { return windowShown("Velmora"); }, 60)) << "no onboarding window";
    activateWindow("Velmora");
    pumpFor(500);
    pressKeys({"space"});
    pumpFor(1500);
    ASSERT_TRUE(programRuns()) << "Space on the first page quit Velmora";
    // The permission page (granted on this X server) leads to the last page, whose Done opens the window.
    ASSERT_TRUE(pumpUntil(
        [this] {
            if (!programRuns())
                return true;
            activateWindow("Velmora");
            pressKeys({"Return"});
            return pumpUntil([] { return windowShown("WorkFlowTabID"); }, 3);
        },
        40));
    ASSERT_TRUE(programRuns()) << "Return quit Velmora";
    EXPECT_TRUE(windowShown("WorkFlowTabID"));
    terminate();
    EXPECT_TRUE(QSettings(settingsPath(), QSettings::IniFormat).value("HAVE_TRIGGERD_ONBOARD_FLOW").toBool());
}

// Quit on the onboarding's first page ends the program as the tray's Quit does: through its termination steps.
TEST_F(AccountFlowEndToEnd, quitOnTheOnboardingEndsTheProgramThroughItsTerminationSteps)
{
    setSetting("HAVE_TRIGGERD_ONBOARD_FLOW", false);
    start(program);
    ASSERT_TRUE(pumpUntil([] { return windowShown("Velmora"); }, 60)) << "no onboarding window";
    // The focus starts on the way forward; Quit is the button before it.
    ASSERT_TRUE(pumpUntil(
        [this] {
            activateWindow("Velmora");
            pressKeys({"shift+Tab", "space"}, 200);
            return pumpUntil([this] { return !programRuns(); }, 3);
        },
        30))
        << "Quit did not end the program";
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
        // It used to end about a second after the account was made.
        pumpFor(2500);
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
    ASSERT_TRUE(pressUntil({"alt+s"}, "UserRegistrationTabID", "UserLoginTabID"));
    typeText(QString::fromLatin1(cleoEmail));
    pressKeys({"Return"});
    typeText(QString::fromLatin1(cleoPassword));
    pressKeys({"Return"});
    ASSERT_TRUE(pumpUntil([this] { return !answeredFor("^/auth/local$", cleoEmail).empty(); }, 30));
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
    ASSERT_TRUE(pumpUntil([] { return windowShown("Velmora"); }, 60)) << "no onboarding window";
    ASSERT_TRUE(pumpUntil(
        [] {
            activateWindow("Velmora");
            pressKeys({"Return"});
            return pumpUntil([] { return windowShown("WorkFlowTabID"); }, 3);
        },
        40))
        << "the onboarding did not lead to the workflows";

    // The workflows' Done leads to the statistics; the arrows lead on to the registration.
    activateWindow("WorkFlowTabID");
    ASSERT_TRUE(pumpUntil(
        [] {
            pressKeys({"Tab", "space"}, 150);
            return pumpUntil([] { return windowShown("StatsTabID"); }, 2);
        },
        40))
        << "no way from the workflows to the statistics";
    ASSERT_TRUE(rightUntil("UserRegistrationTabID"));

    const QString email = QStringLiteral("nova@example.test");
    const std::string id = registerFromTheKeyboard(email);
    ASSERT_FALSE(id.empty()) << journal("base", "^/auth/").dump();
    // The user confirms once the program listens for it (over the channel opened with the device's token).
    ASSERT_TRUE(pumpUntil([this] {
        for (const auto& client : server.socketClients())
            if (client["disconnectedAt"].is_null() && !client["rooms"].empty()
                && client["query"].value("tokentype", "") == "device")
                return true;
        return false;
    })) << server.socketClients().dump();
    server.userHook(id, "confirm");
    ASSERT_TRUE(waitForPersonalStats(30)) << "the confirmed account did not reach its statistics";

    // The profile opens with the focus on its settings button: Tab to the name, Tab to its pencil, Space,
    // a new name and Return.
    ASSERT_TRUE(rightUntil("UserProfileTabID"));
    activateWindow("UserProfileTabID");
    pumpFor(800);
    pressKeys({"Tab", "Tab", "space"}, 300);
    pumpFor(300);
    pressKeys({"ctrl+a"});
    typeText(QStringLiteral("Nova Renamed"));
    pressKeys({"Return"});
    const std::string user = "^/users/" + id + "$";
    ASSERT_TRUE(pumpUntil([&] { return !journal("base", user).empty(); }, 15)) << "no name change from the keyboard";
    EXPECT_EQ(journal("base", user).back().at("body").at("json"), json({{"fullname", "Nova Renamed"}}));

    // After the edit the focus is on the name's pencil: back to the settings button, open the menu and
    // choose Sign Out, its eighth item for a confirmed user.
    pumpFor(800);
    pressKeys({"shift+Tab", "shift+Tab", "space"}, 300);
    pumpFor(800);
    pressKeys({"Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Return"}, 100);
    ASSERT_TRUE(pumpUntil([] { return windowShown("StatsTabID"); }, 15)) << "no sign-out from the keyboard";
    ASSERT_TRUE(programRuns());
    ASSERT_TRUE(rightUntil("UserRegistrationTabID"));
    ASSERT_TRUE(pressUntil({"alt+s"}, "UserRegistrationTabID", "UserLoginTabID"));
    typeText(email);
    pressKeys({"Return"});
    typeText(newPassword);
    pressKeys({"Return"});
    EXPECT_TRUE(waitForPersonalStats(30)) << journal("base", "^/auth/local$").dump();
    EXPECT_TRUE(programRuns());
}

}  // namespace
