// A signed-out user signs in to the real program from the keyboard alone, on the headless X server against
// the product-server double: once with e-mail and password, once with LinkedIn, whose pages the program shows
// in its own sign-in window (the double's authorize answer redirects through its redirect page to the
// program's callback). Afterwards the session is stored, and no password, token or code is in a log or any
// file of the home folder but the secret store's.
#include "keyboardendtoend.h"

#include "account/socialloginproviderbase.h"
#include "support/processtree.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>

#include <algorithm>
#include <csignal>
#include <vector>

using namespace velmora::testsupport;
using nlohmann::json;

namespace {

const char* fayId = "65f1a0000000000000000006";
const QString pairs = QStringLiteral("a4e3");
const QString linkedInTitle = QStringLiteral("Sign in with LinkedIn — 127.0.0.1");

// The processes below `pid` that belong to the sign-in window: its own program and the web engine's helpers.
std::vector<qint64> signInWindowProcessesBelow(qint64 pid)
{
    std::vector<qint64> found;
    for (qint64 below : processesBelow(pid)) {
        const QByteArray name = processName(below);
        if (name.startsWith("QtWebEngineProc") || name.startsWith("velmora-signin"))
            found.push_back(below);
    }
    return found;
}

class SignInEndToEnd : public KeyboardEndToEnd {
protected:
    SignInEndToEnd() : KeyboardEndToEnd(QStringLiteral("velmora-signin-test-bus")) {}

    QString secret(const QString& key) const
    {
        QFile file(home.filePath(".config/Velmora/secrets"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QJsonObject secrets = QJsonDocument::fromJson(file.readAll()).object();
        return QString::fromUtf8(QByteArray::fromBase64(secrets.value(key).toString().toLatin1()));
    }

    // Every file of the home folder that holds one of `secrets`, the secret store's own file aside.
    QStringList filesHolding(const QStringList& secrets) const
    {
        QStringList found;
        QDirIterator files(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            if (path == home.filePath(".config/Velmora/secrets"))
                continue;
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QByteArray text = file.readAll();
            for (const QString& secret : secrets)
                if (text.contains(secret.toUtf8()))
                    found.append(QDir(home.path()).relativeFilePath(path) + ": " + secret);
        }
        return found;
    }

    // The sign-in window's processes below the program: its standby (the program and the web engine's
    // helpers) once it has started, within generous limits.
    std::vector<qint64> standbyOfTheProgram()
    {
        std::vector<qint64> standby;
        pumpUntil(
            [&] {
                standby = signInWindowProcessesBelow(program.processId());
                return standby.size() >= 2;
            },
            60);
        return standby;
    }

    QString storedUserId() const
    {
        return QSettings(settingsPath(), QSettings::IniFormat).value("LOGGED_IN_USER_USER_ID").toString();
    }
};

// Return pressed twice quickly, 50 ms apart, in a field sends one request: a reset link is asked for once, and
// a wrong password is refused once, the keys back in the password field, where it is mended.
TEST_F(SignInEndToEnd, aSignedOutUserSignsInWithEmailAndPasswordFromTheKeyboard)
{
    const QString email = QString::fromLatin1(fixture::adaEmail);
    // Requests a second press would have sent, had it sent one, are in the journal by then.
    const auto sentOnce = [this](const std::string& path) {
        return server.waitForRequests({"base", "", path}, 2, std::chrono::seconds(2)).size() == 1;
    };
    openRegistrationFromTheKeyboard();
    ASSERT_TRUE(pressThenWait({"alt+s"}, "UserRegistrationTabID", "UserLoginTabID")) << "no sign-in screen";

    ASSERT_TRUE(probe.click("Forgot password?")) << probe.focusDescription();
    ASSERT_TRUE(probe.typeInto("E-mail", email)) << probe.focusDescription();
    ASSERT_TRUE(probe.press({"Return", "Return"}, 50));
    ASSERT_TRUE(pumpUntil([this] { return !journal("base", "^/auth/forgot-password$").empty(); }, 30));
    EXPECT_TRUE(sentOnce("^/auth/forgot-password$")) << journal("base", "^/auth/forgot-password$").dump();
    ASSERT_TRUE(probe.click("Back")) << probe.focusDescription();

    ASSERT_TRUE(probe.typeInto("E-mail", email)) << probe.focusDescription();
    ASSERT_TRUE(probe.press({"Return"}));
    ASSERT_TRUE(probe.typeInto("Password", QStringLiteral("wrong"))) << probe.focusDescription();
    ASSERT_TRUE(probe.press({"Return", "Return"}, 50));
    // Both presses are in; the keys come back to the password with the refusal.
    ASSERT_TRUE(probe.waitFocus("Password")) << probe.focusDescription();
    EXPECT_TRUE(sentOnce("^/auth/local$")) << journal("base", "^/auth/local$").dump();
    ASSERT_TRUE(probe.press({"ctrl+a"}));
    ASSERT_TRUE(probe.typeInto("Password", QString::fromLatin1(fixture::adaPassword)));
    ASSERT_TRUE(probe.press({"Return"}));
    ASSERT_TRUE(waitForPersonalStats(60)) << journal("base", "^/auth/local$").dump();

    const json signIns = journal("base", "^/auth/local$");
    ASSERT_EQ(signIns.size(), 2u);
    EXPECT_EQ(signIns[1].at("body").at("json"),
              json({{"identifier", fixture::adaEmail}, {"password", fixture::adaPassword}}));
    terminate();

    EXPECT_EQ(storedUserId(), QString::fromLatin1(fixture::adaId));
    EXPECT_EQ(secret("RESPONSE_ID"), QString::fromLatin1(fixture::adaJwt));
    EXPECT_EQ(filesHolding({QString::fromLatin1(fixture::adaPassword), QString::fromLatin1(fixture::adaJwt)}),
              QStringList());
}

TEST_F(SignInEndToEnd, aSignedOutUserSignsInWithLinkedInInTheProgramsOwnWindow)
{
    const QString derived = velmora::SocialLoginProviderBase::derivedPassword("fay@example.test", pairs);
    server.userHook(fayId, "password", {{"password", derived.toStdString()}});
    configureLinkedIn(pairs);

    openRegistrationFromTheKeyboard();
    ASSERT_TRUE(pressThenWait({"alt+l"}, "UserRegistrationTabID", linkedInTitle)) << "Alt+L did not open the sign-in window";
    ASSERT_TRUE(pumpUntil([] { return !windowShown(linkedInTitle); }, 60)) << "the sign-in window stayed";
    ASSERT_TRUE(waitForPersonalStats(60)) << server.requests({"base", "", "^/auth/"}).dump();

    EXPECT_EQ(journal("liWww", "^/uas/oauth2/authorization$").size(), 1u);
    EXPECT_EQ(journal("liWww", "^/uas/oauth2/accessToken$").size(), 1u);
    EXPECT_EQ(journal("liApi", "^/v2/emailAddress$").size(), 1u);
    EXPECT_EQ(journal("liApi", "^/v2/me$").size(), 1u);
    const json registrations = journal("base", "^/auth/local/register$");
    const json signIns = journal("base", "^/auth/local$");
    ASSERT_EQ(registrations.size(), 1u);
    ASSERT_EQ(signIns.size(), 1u);
    EXPECT_LT(registrations[0].at("seq"), signIns[0].at("seq"));
    EXPECT_EQ(signIns[0].at("answer").at("status"), 200);

    // The window's program and the web engine's processes end with the window; signed in, the registration
    // screen has gone, and no window program waits in standby either.
    EXPECT_TRUE(pumpUntil([this] { return signInWindowProcessesBelow(program.processId()).empty(); }, 5));

    terminate();

    EXPECT_EQ(storedUserId(), QString::fromLatin1(fayId));
    EXPECT_EQ(secret("RESPONSE_ID"), QStringLiteral("jwt-fay-0006"));
    EXPECT_EQ(secret("linkedin_the_token_key"), QStringLiteral("li-at-0001"));
    EXPECT_EQ(filesHolding({derived, QStringLiteral("jwt-fay-0006"), QStringLiteral("li-at-0001"),
                            QStringLiteral("li-code-0001")}),
              QStringList());
}

TEST_F(SignInEndToEnd, aWaitingSignInWindowEndsWhenTheRegistrationScreenGoesAndWhenTheProgramIsKilled)
{
    configureLinkedIn(pairs);
    openRegistrationFromTheKeyboard();
    ASSERT_GE(standbyOfTheProgram().size(), 2u) << "no sign-in window waited while the registration screen showed";

    // Escape hides the window, and the registration screen with it.
    ASSERT_TRUE(probe.pressIn("UserRegistrationTabID", {"Escape"})) << probe.focusDescription();
    ASSERT_TRUE(pumpUntil([] { return !windowShown("UserRegistrationTabID"); }, 30)) << "Escape left the window shown";
    EXPECT_TRUE(pumpUntil([this] { return signInWindowProcessesBelow(program.processId()).empty(); }, 30));

    // Shown again, the screen gets a waiting window again; killing the program leaves none of it behind.
    start(second);
    ASSERT_TRUE(second.waitForFinished(15'000));
    ASSERT_TRUE(pumpUntil([] { return windowShown("UserRegistrationTabID"); }, 20));
    const std::vector<qint64> standby = standbyOfTheProgram();
    ASSERT_GE(standby.size(), 2u);
    ::kill(pid_t(program.processId()), SIGKILL);
    EXPECT_TRUE(pumpUntil([&] { return std::none_of(standby.begin(), standby.end(), processRunning); }, 30));
}

TEST_F(SignInEndToEnd, aRefusedCallbackEndsTheLinkedInAttemptAtOnceAndEscapeCancelsARunningOne)
{
    configureLinkedIn(pairs);
    // The redirect page sends the window to a callback of another attempt: the program refuses it.
    server.addFault({{"match", {{"service", "admin"}, {"path", "^/oauth-redirect.html$"}}},
                       {"status", 200},
                       {"headers", {{"Content-Type", "text/html; charset=utf-8"}}},
                       {"body", "<!doctype html><html><body><script>location.replace("
                                "\"velmora://oauth-velmora-callback?code=li-code-0009&state=0123456789abcdefghij\");"
                                "</script></body></html>"},
                       {"times", 1}});
    const auto authorizations = [this] { return journal("liWww", "^/uas/oauth2/authorization$").size(); };
    // Alt+L once the registration screen takes the keys; the authorization page is then asked for.
    const auto pressAltL = [&](size_t expected) {
        if (!probe.activate("UserRegistrationTabID") || !probe.pressIn("UserRegistrationTabID", {"alt+l"}))
            return false;
        return pumpUntil([&] { return authorizations() >= expected; }, 60);
    };

    openRegistrationFromTheKeyboard();
    ASSERT_TRUE(pressAltL(1)) << "Alt+L did not open the sign-in window";
    ASSERT_TRUE(pumpUntil([this] { return !journal("admin", "^/oauth-redirect.html$").empty(); }, 60));
    // Over at once: the screen takes Alt+L again, where it used to wait ten minutes behind the loader.
    ASSERT_TRUE(pumpUntil([] { return !windowShown(linkedInTitle) && windowShown("UserRegistrationTabID"); }, 30));
    server.setOAuth({{"consentPage", true}});
    ASSERT_TRUE(pressAltL(2)) << "the refused attempt still ran";
    ASSERT_TRUE(pumpUntil([] { return windowShown(linkedInTitle); }, 30));

    // The window waits for the user; Escape in the master window cancels the attempt and closes it.
    start(second);
    ASSERT_TRUE(second.waitForFinished(15'000));
    ASSERT_TRUE(probe.activate("UserRegistrationTabID")) << probe.focusDescription();
    ASSERT_TRUE(probe.pressIn("UserRegistrationTabID", {"Escape"})) << probe.focusDescription();
    ASSERT_TRUE(pumpUntil([] { return !windowShown(linkedInTitle); }, 60)) << "Escape did not end the attempt";
    EXPECT_TRUE(pumpUntil([] { return windowShown("UserRegistrationTabID"); }, 30));
    EXPECT_TRUE(pressAltL(3)) << "the cancelled attempt still ran";
    EXPECT_TRUE(journal("base", "^/auth/local").empty());
}

}  // namespace
