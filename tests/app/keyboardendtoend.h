#pragma once
// The real program driven from the keyboard alone on the headless desktop, against the product-server
// double: started (signed out unless the test stores a session), its window brought up by a second start,
// the registration screen reached with the arrow keys, and ada signed in with her address and password.
// The program carries the screen probe: each key is pressed once, when the window or widget it is meant for
// has the keyboard.
#include "desktopinput.h"
#include "programendtoend.h"
#include "screenprobeclient.h"

#include <QProcess>
#include <QSettings>

#include <csignal>

namespace velmora::testsupport {

class KeyboardEndToEnd : public ProgramEndToEnd {
protected:
    explicit KeyboardEndToEnd(QString busName) : ProgramEndToEnd(std::move(busName)) {}

    void SetUp() override
    {
        ProgramEndToEnd::SetUp();
        QSettings settings(settingsPath(), QSettings::IniFormat);
        writeDoubleSettings(settings, server.urls());
        settings.sync();
    }

    void TearDown() override
    {
        for (QProcess* process : {&program, &second}) {
            if (process->state() != QProcess::NotRunning) {
                ::kill(pid_t(process->processId()), SIGTERM);
                if (!process->waitForFinished(10'000)) {
                    process->kill();
                    process->waitForFinished(5000);
                }
            }
        }
    }

    // Starts the program; the first one (`program`) with the screen probe in it.
    void start(QProcess& process) { startProgram(process, QStringLiteral(VELMORA_PROGRAM), &process == &program); }

    void terminate()
    {
        ::kill(pid_t(program.processId()), SIGTERM);
        ASSERT_TRUE(pumpUntil([this] { return program.state() == QProcess::NotRunning; }, 30));
    }

    // A second start shows the running program's window; the right arrow leads from Stats past the Store and
    // Teams to the Week tab, which a signed-out user finds as the registration screen.
    void openRegistrationFromTheKeyboard()
    {
        start(program);
        ASSERT_TRUE(pumpUntil([this] { return bus.ownsName(QStringLiteral("org.velmora.Velmora")); }, 60))
            << "the program did not come up";
        ASSERT_NO_FATAL_FAILURE(showWindow());
        ASSERT_TRUE(arrowThrough("Right", {"StatsTabID", "StoreTabID", "TeamsTabID", "UserRegistrationTabID"}))
            << "the registration screen did not open";
    }

    // A second start brings the running program's window up on the Statistics tab, taking the keys.
    void showWindow()
    {
        start(second);
        ASSERT_TRUE(second.waitForFinished(15'000));
        ASSERT_TRUE(probe.activate("StatsTabID")) << "the master window did not show: " << probe.focusDescription();
    }

    // Presses `keys` once the window `from` takes them, then waits until `to` shows.
    bool pressThenWait(const QStringList& keys, const QString& from, const QString& to, int seconds = 60)
    {
        if (!probe.pressIn(from, keys)) {
            ADD_FAILURE() << from.toStdString() << " did not take the keys: " << probe.focusDescription();
            return false;
        }
        return pumpUntil([&] { return windowShown(to); }, seconds);
    }

    // The arrow `key` pressed once per tab, along `tabs`: each press once the tab before shows and takes the
    // keys.
    bool arrowThrough(const QString& key, const QStringList& tabs)
    {
        for (qsizetype i = 1; i < tabs.size(); ++i) {
            if (!pressThenWait({key}, tabs[i - 1], tabs[i])) {
                ADD_FAILURE() << tabs[i].toStdString() << " did not show after " << key.toStdString() << " on "
                              << tabs[i - 1].toStdString();
                return false;
            }
        }
        return true;
    }

    // LinkedIn sign-in against the double's LinkedIn, with these password substitution pairs.
    void configureLinkedIn(const QString& pairs = {})
    {
        QSettings settings(settingsPath(), QSettings::IniFormat);
        settings.setValue("LINKEDIN_AUTH_BASE_URL", QString::fromStdString(server.urls().liWww));
        settings.setValue("LINKEDIN_API_BASE_URL", QString::fromStdString(server.urls().liApi));
        settings.setValue("ADMIN_WEB_BASE_URL", QString::fromStdString(server.urls().admin));
        settings.setValue("LINKEDIN_CLIENT_ID", QString::fromLatin1(fixture::linkedInClientId));
        settings.setValue("LINKEDIN_CLIENT_SECRET", QString::fromLatin1(fixture::linkedInClientSecret));
        if (!pairs.isEmpty())
            settings.setValue("SOCIAL_PASSWORD_SUBSTITUTIONS", pairs);
    }

    bool waitForPersonalStats(int seconds) { return pumpUntil([] { return windowShown("PersonalStatsTabID"); }, seconds); }
    nlohmann::json journal(const std::string& service, const std::string& path)
    {
        return server.requests({service, "", path});
    }

    // From the registration screen: Alt+S, then ada's address and password, each ended with Return.
    void signInAsAdaFromTheKeyboard()
    {
        openRegistrationFromTheKeyboard();
        ASSERT_TRUE(pressThenWait({"alt+s"}, "UserRegistrationTabID", "UserLoginTabID"))
            << "Alt+S did not open the sign-in screen";
        ASSERT_NO_FATAL_FAILURE(typeAddressAndPassword(QString::fromLatin1(fixture::adaEmail),
                                                       QString::fromLatin1(fixture::adaPassword)));
        ASSERT_TRUE(waitForPersonalStats(60)) << journal("base", "^/auth/local$").dump();
    }

    // On the sign-in screen: the address and the password, each typed once its field has the keyboard and
    // ended with Return.
    void typeAddressAndPassword(const QString& email, const QString& password)
    {
        ASSERT_TRUE(probe.typeInto("E-mail", email))
            << "the address field did not take the keys: " << probe.focusDescription();
        ASSERT_TRUE(probe.press({"Return"}));
        ASSERT_TRUE(probe.typeInto("Password", password))
            << "the password field did not take the keys: " << probe.focusDescription();
        ASSERT_TRUE(probe.press({"Return"}));
    }

    QProcess program;
    QProcess second;
};

}  // namespace velmora::testsupport
