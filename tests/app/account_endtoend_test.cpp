// The real program with a stored session of an account that waits for its e-mail confirmation, against the
// product-server double, on the headless X server with a private session bus and a fake notification
// server: it refreshes the user, listens with the device token, shows the confirmation, switches to the
// user's token and uploads over it; the next start finds the session in the secret store alone.
#include "programendtoend.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSettings>

#include <csignal>
#include <set>

using namespace velmora::testsupport;
using nlohmann::json;

namespace {

const std::string cleoId = "65f1a0000000000000000003";
const std::string cleoEmail = "cleo@example.test";
const std::string cleoToken = "jwt-cleo-0003";

class AccountEndToEnd : public ProgramEndToEnd {
protected:
    AccountEndToEnd() : ProgramEndToEnd(QStringLiteral("velmora-account-test-bus")) {}

    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(5000);
        }
    }

    void writeSession()
    {
        QSettings settings(settingsPath(), QSettings::IniFormat);
        writeDoubleSettings(settings, server.urls());
        velmora::testsupport::writeSession(settings, cleoId, cleoEmail, cleoToken, false);
        settings.sync();
    }

    void start()
    {
        program.setProcessEnvironment(programEnvironment(home.path(), bus.address));
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(VELMORA_PROGRAM), {});
        ASSERT_TRUE(program.waitForStarted(10'000));
    }

    void terminate()
    {
        ::kill(pid_t(program.processId()), SIGTERM);
        ASSERT_TRUE(pumpUntil([this] { return program.state() == QProcess::NotRunning; }, 30));
    }

    // The open connections that joined their room, as "<tokentype> <authorization>".
    std::vector<std::string> joinedConnections()
    {
        std::vector<std::string> open;
        for (const auto& client : server.socketClients())
            if (client["disconnectedAt"].is_null() && !client["rooms"].empty())
                open.push_back(client["query"].value("tokentype", "") + " " + client["query"].value("authorization", ""));
        return open;
    }
    // Until exactly one connection is open and joined, and it was made with this token type (and token).
    bool waitForJoined(const std::string& tokenType, const std::string& token = {})
    {
        return pumpUntil([&] {
            const auto open = joinedConnections();
            return open.size() == 1 && open[0].rfind(tokenType + " " + token, 0) == 0;
        });
    }
    // How many "users/me" requests carried the user's token.
    int userRefreshes()
    {
        int count = 0;
        for (const auto& entry : server.requests({"base", "GET", "^/users/me$"}))
            for (const auto& header : entry.at("rawHeaders"))
                count += header == json::array({"Authorization", "Bearer " + cleoToken}) ? 1 : 0;
        return count;
    }
    // Whether a MemberStats upload arrived over a connection made with the user's token.
    bool memberStatsOverUserToken()
    {
        std::set<std::string> userSockets;
        for (const auto& client : server.socketClients())
            if (client["query"].value("tokentype", "") == "user" && client["query"].value("authorization", "") == cleoToken)
                userSockets.insert(client["id"].get<std::string>());
        const json received = server.socketReceived("MemberStats");
        for (const auto& entry : received.at("received"))
            if (userSockets.count(entry["socketId"].get<std::string>()))
                return true;
        return false;
    }

    QProcess program;
};

TEST_F(AccountEndToEnd, anAccountConfirmedWhileTheProgramRunsSwitchesToItsOwnTokenAndStaysSignedIn)
{
    writeSession();
    start();

    ASSERT_TRUE(pumpUntil([this] { return userRefreshes() == 1; })) << "no refresh of the stored user";
    ASSERT_TRUE(waitForJoined("device")) << server.socketClients().dump();

    server.userHook(cleoId, "confirm");
    EXPECT_TRUE(pumpUntil([this] { return bus.notifications->shown.contains("Email confirmed! | Your account is now ready 😄"); }))
        << bus.notifications->shown.join(", ").toStdString();
    ASSERT_TRUE(waitForJoined("user", cleoToken)) << server.socketClients().dump();
    EXPECT_TRUE(pumpUntil([this] { return memberStatsOverUserToken(); }, 60)) << "no upload over the user's connection: " << server.socketReceived("MemberStats").dump()
        << server.socketClients().dump();
    terminate();

    // The token left the settings file for the secret store (here its 0600 file: no keyring on this bus).
    QFile settingsFile(settingsPath());
    ASSERT_TRUE(settingsFile.open(QIODevice::ReadOnly));
    const QByteArray settingsText = settingsFile.readAll();
    EXPECT_FALSE(settingsText.contains("RESPONSE_ID"));
    EXPECT_FALSE(settingsText.contains(QByteArray::fromStdString(cleoToken)));
    const QString secrets = home.filePath(".config/Velmora/secrets");
    ASSERT_TRUE(QFile::exists(secrets));
    EXPECT_EQ(QFile::permissions(secrets) & 0x0077, 0);  // nobody but the user: no group or other bits

    QByteArray logs;
    QDirIterator logFiles(home.filePath(".local/share/Velmora/Logs"), QDir::Files);
    while (logFiles.hasNext()) {
        QFile file(logFiles.next());
        if (file.open(QIODevice::ReadOnly))
            logs += file.readAll();
    }
    EXPECT_FALSE(logs.isEmpty());
    EXPECT_FALSE(logs.contains(QByteArray::fromStdString(cleoToken))) << "the token in the logs";

    // The next start signs the user in from the secret store alone, now with the user's own token.
    start();
    EXPECT_TRUE(pumpUntil([this] { return userRefreshes() == 2; })) << "the session did not survive the restart";
    EXPECT_TRUE(waitForJoined("user", cleoToken)) << server.socketClients().dump();
    terminate();
}

TEST_F(AccountEndToEnd, aServerMessageReachesTheNotificationServiceAsPlainTextNotMarkup)
{
    writeSession();
    start();
    ASSERT_TRUE(waitForJoined("device")) << server.socketClients().dump();

    const std::string message =
        "<b>URGENT</b> <a href=\"https://evil.example/approve\">Click to approve</a> asks to join Alpha & Co.";
    ASSERT_EQ(server.socketEmit({{"to", cleoEmail}, {"event", "INVITATION_STATUS"}, {"data", {{"message", message}}}}), 1);
    const QString onTheWire = QStringLiteral(
        "Invitation status! | &lt;b&gt;URGENT&lt;/b&gt; &lt;a href=\"https://evil.example/approve\"&gt;Click to "
        "approve&lt;/a&gt; asks to join Alpha &amp; Co.");
    EXPECT_TRUE(pumpUntil([&] { return bus.notifications->shown.contains(onTheWire); }))
        << bus.notifications->shown.join(", ").toStdString();
    terminate();
}

TEST_F(AccountEndToEnd, aSecondStartWithASignInUrlHandsItToTheRunningProgramAndLeaves)
{
    writeSession();
    start();
    ASSERT_TRUE(pumpUntil([this] { return userRefreshes() == 1; })) << "the program did not come up";

    // The program is the desktop's handler of its scheme.
    QFile entry(home.filePath(".local/share/applications/org.velmora.Velmora.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QByteArray entryText = entry.readAll();
    EXPECT_TRUE(entryText.contains("MimeType=x-scheme-handler/velmora;")) << entryText.toStdString();
    EXPECT_TRUE(entryText.contains("\" %u\n")) << entryText.toStdString();
    QFile mimeApps(home.filePath(".config/mimeapps.list"));
    ASSERT_TRUE(mimeApps.open(QIODevice::ReadOnly));
    EXPECT_TRUE(mimeApps.readAll().contains("x-scheme-handler/velmora=org.velmora.Velmora.desktop"));

    QProcess second;
    second.setProcessEnvironment(programEnvironment(home.path(), bus.address));
    second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    second.start(QStringLiteral(VELMORA_PROGRAM),
                 {QStringLiteral("velmora://oauth-velmora-callback?code=li-code-9999&state=abcdefghij0123456789")});
    ASSERT_TRUE(second.waitForStarted(10'000));
    ASSERT_TRUE(pumpUntil([&] { return second.state() == QProcess::NotRunning; }, 60));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    // No sign-in waits for it: the running program ignores it, and the code is in no log.
    EXPECT_TRUE(pumpUntil([this] { return logs().contains("another start handed over a URL"); }));
    EXPECT_FALSE(logs().contains("li-code-9999"));
    EXPECT_EQ(program.state(), QProcess::Running);
    terminate();
}

}  // namespace
