// A signed-out user signs in to the real program from the keyboard alone, on the headless X server against
// the product-server double: once with e-mail and password, once with LinkedIn, whose pages the program shows
// in its own sign-in window (the double's authorize answer redirects through its redirect page to the
// program's callback). Afterwards the session is stored, and no password, token or code is in a log or any
// file of the home folder but the secret store's.
#include "desktopinput.h"
#include "programendtoend.h"

#include "account/socialloginproviderbase.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>

#include <csignal>

using namespace velmora::testsupport;
using nlohmann::json;

namespace {

const char* fayId = "65f1a0000000000000000006";
const QString pairs = QStringLiteral("a4e3");
const QString linkedInTitle = QStringLiteral("Sign in with LinkedIn — 127.0.0.1");

class SignInEndToEnd : public ProgramEndToEnd {
protected:
    SignInEndToEnd() : ProgramEndToEnd(QStringLiteral("velmora-signin-test-bus")) {}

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

    bool waitForPersonalStats(int seconds) { return pumpUntil([] { return windowShown("PersonalStatsTabID"); }, seconds); }
    json journal(const std::string& service, const std::string& path) { return server.requests({service, "", path}); }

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

    QString storedUserId() const
    {
        return QSettings(settingsPath(), QSettings::IniFormat).value("LOGGED_IN_USER_USER_ID").toString();
    }

    QProcess program;
    QProcess second;
};

TEST_F(SignInEndToEnd, aSignedOutUserSignsInWithEmailAndPasswordFromTheKeyboard)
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

    const json signIns = journal("base", "^/auth/local$");
    ASSERT_EQ(signIns.size(), 1u);
    EXPECT_EQ(signIns[0].at("body").at("json"),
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
    {
        QSettings settings(settingsPath(), QSettings::IniFormat);
        settings.setValue("LINKEDIN_AUTH_BASE_URL", QString::fromStdString(server.urls().liWww));
        settings.setValue("LINKEDIN_API_BASE_URL", QString::fromStdString(server.urls().liApi));
        settings.setValue("ADMIN_WEB_BASE_URL", QString::fromStdString(server.urls().admin));
        settings.setValue("LINKEDIN_CLIENT_ID", QString::fromLatin1(fixture::linkedInClientId));
        settings.setValue("LINKEDIN_CLIENT_SECRET", QString::fromLatin1(fixture::linkedInClientSecret));
        settings.setValue("SOCIAL_PASSWORD_SUBSTITUTIONS", pairs);
    }

    openRegistrationFromTheKeyboard();
    ASSERT_TRUE(pumpUntil(
        [] {
            pressKeys({"alt+l"});
            return pumpUntil([] { return windowShown(linkedInTitle); }, 5);
        },
        30))
        << "Alt+L did not open the sign-in window";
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

    terminate();

    EXPECT_EQ(storedUserId(), QString::fromLatin1(fayId));
    EXPECT_EQ(secret("RESPONSE_ID"), QStringLiteral("jwt-fay-0006"));
    EXPECT_EQ(secret("linkedin_the_token_key"), QStringLiteral("li-at-0001"));
    EXPECT_EQ(filesHolding({derived, QStringLiteral("jwt-fay-0006"), QStringLiteral("li-at-0001"),
                            QStringLiteral("li-code-0001")}),
              QStringList());
}

}  // namespace
