// The real program signed in as ada against the product-server double, driven from outside with xdotool on
// the headless X server: the Profile tab asks the server for her lifetime figures, and the settings menu's
// Open at Login writes the shared suite and the autostart entry; with it on, the launcher started as at
// login brings the program back after it quit.
#include "programendtoend.h"
#include "screenprobeclient.h"
#include "support/localses.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QRect>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>

using namespace velmora::testsupport;
using nlohmann::json;

namespace {

const char* const busName = "velmora-profile-test-bus";
// The feedback form's text field, by its name for screen readers.
const char* const feedbackText = "Write feedback details";

QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(15'000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

QRect geometry(const QString& window)
{
    const QString shell = run("xdotool", {"getwindowgeometry", "--shell", window});
    auto value = [&](const char* key) {
        const auto match = QRegularExpression(QStringLiteral("%1=(-?\\d+)").arg(key)).match(shell);
        return match.hasMatch() ? match.captured(1).toInt() : 0;
    };
    return QRect(value("X"), value("Y"), value("WIDTH"), value("HEIGHT"));
}

class ProfileEndToEnd : public ProgramEndToEnd {
protected:
    ProfileEndToEnd() : ProgramEndToEnd(QString::fromLatin1(busName)) {}

    void SetUp() override
    {
        ProgramEndToEnd::SetUp();
        storeAdasSession();
    }

    void TearDown() override
    {
        for (QProcess* process : {&launcher, &program}) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
        // A program the launcher started is no child of the test.
        if (const auto pid = programPid(); pid > 0)
            ::kill(pid_t(pid), SIGKILL);
    }

    // Starts a program; the first start of velmora (`program`) with the screen probe in it.
    void start(QProcess& process, const QString& path) { startProgram(process, path, &process == &program); }

    bool programRunning()
    {
        return QDBusConnection(busName).interface()->isServiceRegistered(QStringLiteral("org.velmora.Velmora"));
    }
    uint programPid()
    {
        const auto reply = QDBusConnection(busName).interface()->servicePid(QStringLiteral("org.velmora.Velmora"));
        return reply.isValid() ? reply.value() : 0;
    }

    bool joinedAsAda()
    {
        for (const auto& client : server.socketClients())
            if (client["disconnectedAt"].is_null() && !client["rooms"].empty()
                && client["query"].value("authorization", "") == fixture::adaJwt)
                return true;
        return false;
    }

    // Starts the program, waits for ada's channel, shows the window and walks the tabs to the profile with
    // the right arrow, each press once the tab before shows and takes the keys; the profile window's id.
    QString openProfileTab()
    {
        start(program, QStringLiteral(VELMORA_PROGRAM));
        if (!pumpUntil([this] { return joinedAsAda(); }))
            return {};
        // A second start shows the first one's window.
        QProcess second;
        start(second, QStringLiteral(VELMORA_PROGRAM));
        second.waitForFinished(15'000);
        if (!probe.activate("StatsTabID"))
            return {};
        const QStringList tabs{"StatsTabID", "StoreTabID", "TeamsTabID", "PersonalStatsTabID", "UserProfileTabID"};
        for (qsizetype i = 1; i < tabs.size(); ++i) {
            if (!probe.pressIn(tabs[i - 1], {"Right"}) || !pumpUntil([&] { return windowShown(tabs[i]); }, 60)) {
                ADD_FAILURE() << tabs[i].toStdString() << " did not show: " << probe.focusDescription();
                return {};
            }
        }
        return visibleWindow("UserProfileTabID");
    }

    // Opens the settings menu from its button and chooses the item with this text.
    void chooseMenuItem(const QString& item)
    {
        ASSERT_TRUE(probe.click("settingsButton")) << "no settings button";
        ASSERT_TRUE(probe.click(item)) << "no menu item " << item.toStdString();
    }

    // Where the window `title` (or the master window showing that tab) lies once it has settled: the program
    // neither moves, resizes nor fades it and two looks in a row find it in the same place, whatever the
    // window manager did as it mapped it; an empty rect when it does not settle.
    QRect settledFrame(const QString& title)
    {
        QRect before;
        QRect now;
        const bool still = pumpUntil(
            [&] {
                const QString window = visibleWindow(title);
                now = !window.isEmpty() && probe.windowSettled(title) ? geometry(window) : QRect();
                const bool same = !now.isEmpty() && now == before;
                before = now;
                return same;
            },
            ScreenProbeClient::patience);
        return still ? now : QRect();
    }

    // Where the window `title` settles, checked against where the profile settles: the two lie near each
    // other (their middles at most 80 pixels apart), as a window opened over the profile does.
    QRect settledOverTheProfile(const QString& title)
    {
        const QRect opened = settledFrame(title);
        const QRect opener = settledFrame("UserProfileTabID");
        if (opened.isEmpty() || opener.isEmpty()) {
            ADD_FAILURE() << (opened.isEmpty() ? title.toStdString() : "the profile") << " did not settle";
            return {};
        }
        EXPECT_LE((opened.center() - opener.center()).manhattanLength(), 80)
            << title.toStdString() << " at " << opened.x() << "," << opened.y() << ", the profile at " << opener.x()
            << "," << opener.y();
        return opened;
    }

    QString suitePath() const { return home.filePath(".config/Velmora/group.org.velmora.Velmora.share.conf"); }
    QString autostartPath() const { return home.filePath(".config/autostart/org.velmora.Velmora.launcher.desktop"); }
    bool openAtLogin() const
    {
        return QSettings(suitePath(), QSettings::IniFormat).value("OPEN_AT_LOGIN").toString() == QLatin1String("true");
    }

    QProcess program;
    QProcess launcher;
};

TEST_F(ProfileEndToEnd, theProfileTabAsksForTheFiguresAndOpenAtLoginBringsTheProgramBackThroughTheLauncher)
{
    const QString profile = openProfileTab();
    ASSERT_FALSE(profile.isEmpty()) << "the Profile tab did not show";
    ASSERT_TRUE(pumpUntil([this] { return !server.socketReceived("ViewChangedEvent")["received"].empty(); }));
    const json notice = server.socketReceived("ViewChangedEvent")["received"].at(0)["payload"];
    EXPECT_EQ(notice.value("view", ""), "profile");
    EXPECT_EQ(notice.value("userID", ""), fixture::adaId);

    // Open at Login on and off: the suite follows; the autostart entry start-up made goes with the second.
    ASSERT_NO_FATAL_FAILURE(chooseMenuItem("Open at Login"));
    ASSERT_TRUE(pumpUntil([this] { return openAtLogin(); }, 60)) << "the menu item did not write the suite";
    // The suite is written first, then the entry: wait for both.
    EXPECT_TRUE(pumpUntil([this] { return QFile::exists(autostartPath()); }, 60));
    QProcess validate;
    validate.start("desktop-file-validate", {autostartPath()});
    ASSERT_TRUE(validate.waitForFinished(30'000));
    EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardOutput().toStdString();
    ASSERT_NO_FATAL_FAILURE(chooseMenuItem("Open at Login"));
    ASSERT_TRUE(pumpUntil([this] { return !openAtLogin(); }, 60));
    EXPECT_TRUE(pumpUntil([this] { return !QFile::exists(autostartPath()); }, 60)) << "the autostart entry stayed";
    ASSERT_NO_FATAL_FAILURE(chooseMenuItem("Open at Login"));
    ASSERT_TRUE(pumpUntil([this] { return openAtLogin(); }, 60));

    // Quit; the launcher, started as at login, starts the program again.
    ::kill(pid_t(program.processId()), SIGTERM);
    ASSERT_TRUE(pumpUntil([this] { return program.state() == QProcess::NotRunning && !programRunning(); }, 30));
    start(launcher, QStringLiteral(VELMORA_LAUNCHER));
    EXPECT_TRUE(pumpUntil([this] { return programRunning(); }, 40)) << "the launcher did not bring the program back";
}

// Three Returns 50 ms apart on the settings button open its menu once: the rest of the burst, which the menu
// takes, neither makes its first item active nor chooses it, so Open at Login stays off.
TEST_F(ProfileEndToEnd, threeQuickReturnsOnSettingsOpenTheMenuAndChooseNothing)
{
    ASSERT_FALSE(openProfileTab().isEmpty()) << "the Profile tab did not show";
    ASSERT_TRUE(probe.pressOn("tabButton150", {"Tab"})) << probe.focusDescription();
    ASSERT_TRUE(probe.pressOn("settingsButton", {"Return", "Return", "Return"}, 50)) << probe.focusDescription();
    ASSERT_TRUE(probe.waitShown("Open at Login")) << "the menu did not open, or the rest of the burst closed it";
    EXPECT_FALSE(openAtLogin()) << "the rest of the burst chose Open at Login";
    ASSERT_TRUE(probe.press({"Escape"}));
    EXPECT_TRUE(pumpUntil([this] { return !probe.shows("Open at Login"); }, 60)) << "Escape left the menu open";
    EXPECT_FALSE(openAtLogin());
}

TEST_F(ProfileEndToEnd, sendFeedbackMailsTheTextTheStarsAndTheRedactedLogToTheTeam)
{
    LocalSes ses;
    ASSERT_TRUE(ses.start()) << "aws-ses-v2-local did not start (run scripts/install-peers.sh)";
    {
        QSettings settings(settingsPath(), QSettings::IniFormat);
        settings.setValue("SES_ENDPOINT", QStringLiteral("http://127.0.0.1:%1").arg(ses.port));
        settings.setValue("SES_ACCESS_KEY_ID", "AKIAVELMORATEST00001");
        settings.setValue("SES_SECRET_ACCESS_KEY", "wJalrXUtnFEMI/K7MDENG+bPxRfiCYVELMORAKEY");
        settings.setValue("FEEDBACK_SENDER_ADDRESS", "support@velmora.org");
        settings.setValue("FEEDBACK_RECIPIENT_ADDRESS", "team@velmora.org");
    }
    // Yesterday's log holds ada's token, as a careless line might have written it.
    const QString logs = home.filePath(".local/share/Velmora/Logs");
    QDir().mkpath(logs);
    QFile planted(logs + "/velmora-" + QDate::currentDate().addDays(-1).toString(Qt::ISODate) + ".log");
    ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
    planted.write("2026-01-01 10:00:00.000 [debug] request headers: Authorization: Bearer jwt-ada-0001\n");
    planted.close();

    const QString profile = openProfileTab();
    ASSERT_FALSE(profile.isEmpty()) << "the Profile tab did not show";
    ASSERT_NO_FATAL_FAILURE(chooseMenuItem("Send Feedback"));
    ASSERT_TRUE(probe.activate("Velmora Feedback")) << "no feedback window: " << probe.focusDescription();
    // The focus starts in the filled-in e-mail field: Tab to the text, then to the fourth star and Send.
    ASSERT_TRUE(probe.pressOn("Your e-mail address", {"Tab"})) << probe.focusDescription();
    ASSERT_TRUE(probe.waitFocus(QString::fromLatin1(feedbackText))) << probe.focusDescription();
    ASSERT_TRUE(probe.type("Lovely graphs"));
    ASSERT_TRUE(probe.press({"Tab", "Tab", "Tab", "Tab"}));
    ASSERT_TRUE(probe.pressOn("4 stars", {"space"})) << probe.focusDescription();
    ASSERT_TRUE(probe.press({"Tab", "Tab"}));
    ASSERT_TRUE(probe.pressOn("Send", {"space"})) << probe.focusDescription();
    ASSERT_TRUE(pumpUntil([&] { return ses.emails().size() == 1; }, 60)) << "no mail reached the service";
    ASSERT_TRUE(probe.pressIn("Thanks for your feedback", {"Return"})) << probe.focusDescription();

    const auto email = ses.emails().at(0);
    EXPECT_EQ(email.at("subject"), "Velmora - Feedback Linux");
    const std::string text = email.at("body").at("text");
    EXPECT_NE(text.find("Lovely graphs"), std::string::npos) << text;
    EXPECT_NE(text.find("Stars Provided: 4"), std::string::npos) << text;
    EXPECT_NE(text.find(fixture::adaEmail), std::string::npos) << text;
    ASSERT_EQ(email.at("attachments").size(), 1u);
    const QByteArray log = QByteArray::fromBase64(QByteArray::fromStdString(email.at("attachments")[0].at("content")));
    EXPECT_TRUE(log.contains("Starting Velmora"));
    EXPECT_TRUE(log.contains("request headers: Authorization: <redacted"));
    EXPECT_FALSE(log.contains(fixture::adaJwt)) << "the token went out in the log";
}

// The rules every window's fields follow, installed once at the start, at work in the real program: the master
// window hidden and shown again at once (as a second click on the tray icon does) takes the keys for the button
// that had them, so that Return presses it; what is pasted into a one-line field (the feedback form's address)
// comes as one line without control characters or direction marks, into a multi-line field (its text) as its
// lines without them.
TEST_F(ProfileEndToEnd, theFieldsOfEveryWindowFollowTheProgramsRules)
{
    const QString profile = openProfileTab();
    ASSERT_FALSE(profile.isEmpty()) << "the Profile tab did not show";
    ASSERT_TRUE(probe.pressOn("tabButton150", {"Tab"})) << probe.focusDescription();
    ASSERT_TRUE(probe.waitFocus("settingsButton")) << probe.focusDescription();
    ASSERT_TRUE(probe.reshow("UserProfileTabID")) << "the window did not show again";
    ASSERT_TRUE(pumpUntil([&] { return runTool("xdotool", {"getwindowfocus", "-f"}).trimmed() == profile; }, 60))
        << "the desktop did not give the keys back to the window";
    ASSERT_TRUE(probe.pressOn("settingsButton", {"Return"})) << "the keys are not on the button: " << probe.focusDescription();
    ASSERT_TRUE(probe.waitShown("Open at Login")) << "Return did not open the menu";
    ASSERT_TRUE(probe.press({"Escape"}));
    ASSERT_TRUE(pumpUntil([this] { return !probe.shows("Open at Login"); }, 60)) << "Escape left the menu open";

    const QString address = QStringLiteral("Your e-mail address");
    const QString details = QString::fromLatin1(feedbackText);
    ASSERT_NO_FATAL_FAILURE(chooseMenuItem("Send Feedback"));
    ASSERT_TRUE(probe.activate("Velmora Feedback")) << "no feedback window: " << probe.focusDescription();
    QString lastShown;
    const auto shows = [&](const QString& field, const QString& text) {
        return pumpUntil([&] {
            const auto shown = probe.widget(field);
            lastShown = shown ? shown->text : QStringLiteral("(not shown)");
            return lastShown == text;
        }, ScreenProbeClient::patience);
    };
    ASSERT_TRUE(probe.putOnClipboard(QStringLiteral("ada\n@exam\u202Eple.test\x1b\n")));
    ASSERT_TRUE(probe.waitFocus(address)) << probe.focusDescription();
    ASSERT_TRUE(probe.press({"ctrl+a", "ctrl+v"}));
    EXPECT_TRUE(shows(address, QStringLiteral("ada @example.test"))) << lastShown.toStdString();

    ASSERT_TRUE(probe.putOnClipboard(QStringLiteral("\x1b[1mOne\x07\r\n\ttwo\u2067three\u2069")));
    ASSERT_TRUE(probe.pressOn(address, {"Tab"})) << probe.focusDescription();
    ASSERT_TRUE(probe.waitFocus(details)) << probe.focusDescription();
    ASSERT_TRUE(probe.press({"ctrl+v"}));
    EXPECT_TRUE(shows(details, QStringLiteral("[1mOne\n\ttwothree"))) << lastShown.toStdString();
}

}  // namespace

namespace {
// The window's size limits as the window manager reads them: "min WxH max WxH".
QString sizeLimits(const QString& window)
{
    const QString hints = run("xprop", {"-id", window, "WM_NORMAL_HINTS"});
    const auto size = [&](const char* what) {
        const auto match = QRegularExpression(QStringLiteral("%1 size: (\\d+) by (\\d+)").arg(what)).match(hints);
        return match.hasMatch() ? match.captured(1) + "x" + match.captured(2) : QStringLiteral("none");
    };
    return "min " + size("minimum") + " max " + size("maximum");
}
}  // namespace

TEST_F(ProfileEndToEnd, aboutAndTheFeedbackWindowOpenOverTheProfileAndEscapeClosesThem)
{
    // The profile still shrinks from the tab before as it first shows: each window is judged where it and the
    // profile settle.
    ASSERT_FALSE(openProfileTab().isEmpty()) << "the Profile tab did not show";

    ASSERT_NO_FATAL_FAILURE(chooseMenuItem("About Velmora"));
    ASSERT_TRUE(pumpUntil([] { return !visibleWindow("About Velmora").isEmpty(); }, 60)) << "no About window";
    ASSERT_TRUE(probe.activate("About Velmora")) << probe.focusDescription();
    const QRect aboutFrame = settledOverTheProfile("About Velmora");
    ASSERT_FALSE(aboutFrame.isEmpty());
    const QString limits = sizeLimits(visibleWindow("About Velmora"));
    EXPECT_EQ(limits, QStringLiteral("min %1x%2 max %1x%2").arg(aboutFrame.width()).arg(aboutFrame.height()))
        << limits.toStdString();
    ASSERT_TRUE(probe.pressIn("About Velmora", {"Escape"})) << probe.focusDescription();
    EXPECT_TRUE(pumpUntil([] { return visibleWindow("About Velmora").isEmpty(); }, 60)) << "Escape left About open";
    EXPECT_FALSE(visibleWindow("UserProfileTabID").isEmpty()) << "Escape in About hid the master window";

    ASSERT_NO_FATAL_FAILURE(chooseMenuItem("Send Feedback"));
    ASSERT_TRUE(pumpUntil([] { return !visibleWindow("Velmora Feedback").isEmpty(); }, 60)) << "no feedback window";
    ASSERT_TRUE(probe.activate("Velmora Feedback")) << probe.focusDescription();
    settledOverTheProfile("Velmora Feedback");
    ASSERT_TRUE(probe.pressIn("Velmora Feedback", {"Escape"})) << probe.focusDescription();
    EXPECT_TRUE(pumpUntil([] { return visibleWindow("Velmora Feedback").isEmpty(); }, 60)) << "Escape left the feedback open";
}
