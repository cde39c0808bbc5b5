// A new user meets the real program from the keyboard alone, on the headless X server against the
// product-server double: the first start's onboarding, registrations under load, and an account that still
// waits for its confirmation signing in.
#include "keyboardendtoend.h"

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

// Registration after registration, with the processors busy: the program never ends by itself once an
// account has been made (it used to, about once in four).
TEST_F(AccountFlowEndToEnd, registrationsUnderLoadNeverEndTheProgram)
{
    configureLinkedIn();
    const Load load(std::max(2u, std::thread::hardware_concurrency() / 2));
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        openRegistrationFromTheKeyboard();
        const QString email = QStringLiteral("nova%1@example.test").arg(round);
        const std::string id = registerFromTheKeyboard(email);
        ASSERT_FALSE(id.empty()) << journal("base", "^/auth/").dump();
        pumpFor(4000);
        ASSERT_TRUE(programRuns()) << "the program ended after the registration of " << email.toStdString();
        terminate();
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

}  // namespace
