#pragma once
// The real program driven from the keyboard alone on the headless desktop, against the product-server
// double: started (signed out unless the test stores a session), its window brought up by a second start,
// the registration screen reached with the arrow keys, and ada signed in with her address and password.
#include "desktopinput.h"
#include "programendtoend.h"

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

    void start(QProcess& process)
    {
        process.setProcessEnvironment(programEnvironment(home.path(), bus.address));
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral(VELMORA_PROGRAM), {});
        ASSERT_TRUE(process.waitForStarted(10'000));
    }

    void terminate()
    {
        ::kill(pid_t(program.processId()), SIGTERM);
        ASSERT_TRUE(pumpUntil([this] { return program.state() == QProcess::NotRunning; }, 30));
    }

    // A second start shows the running program's window; the arrow keys lead from Stats to the Week tab,
    // which a signed-out user finds as the registration screen.
    void openRegistrationFromTheKeyboard()
    {
        start(program);
        ASSERT_TRUE(pumpUntil([this] { return bus.ownsName(QStringLiteral("org.velmora.Velmora")); }, 60))
            << "the program did not come up";
        start(second);
        ASSERT_TRUE(second.waitForFinished(15'000));
        ASSERT_TRUE(pumpUntil([] { return windowShown("StatsTabID"); }, 20)) << "the master window did not show";
        activateWindow("StatsTabID");
        // A key that came before the window took the focus is lost: press again until the tab shows.
        ASSERT_TRUE(pumpUntil(
            [] {
                pressKeys({"Right"}, 0);
                return pumpUntil([] { return windowShown("UserRegistrationTabID"); }, 2);
            },
            40))
            << "the registration screen did not open";
    }

    // Presses `keys` while the window `from` shows, until `to` shows (a key that came before the window took
    // the focus is lost).
    static bool pressUntil(const QStringList& keys, const QString& from, const QString& to, int seconds = 30)
    {
        return pumpUntil(
            [&] {
                if (windowShown(from))
                    pressKeys(keys, 200);
                return pumpUntil([&] { return windowShown(to); }, 3);
            },
            seconds);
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
        ASSERT_TRUE(pumpUntil(
            [] {
                pressKeys({"alt+s"});
                return pumpUntil([] { return windowShown("UserLoginTabID"); }, 3);
            },
            30))
            << "Alt+S did not open the sign-in screen";
        typeText(QString::fromLatin1(fixture::adaEmail));
        pressKeys({"Return"});
        typeText(QString::fromLatin1(fixture::adaPassword));
        pressKeys({"Return"});
        ASSERT_TRUE(waitForPersonalStats(30)) << journal("base", "^/auth/local$").dump();
    }

    QProcess program;
    QProcess second;
};

}  // namespace velmora::testsupport
