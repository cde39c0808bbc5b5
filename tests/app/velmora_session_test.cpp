#include "database/dbmanager.h"
#include "database/pointsinfo.h"
#include "desktopinput.h"
#include "desktoptools.h"
#include "privatesessionbus.h"
#include "screenprobeclient.h"
#include "foundation/manualclock.h"
#include "foundation/userdefaults.h"
#include "ui/shell/masterviewcontroller.h"
#include "ui/shell/masterwindowcontroller.h"
#include "ui/shell/shellports.h"
#include "storedvalue.h"
#include "ui/stats/productivitystatscontroller.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <map>
// Last: X's macros clash with Qt's names.
#include <X11/Xlib.h>

using namespace velmora;
using velmora::testsupport::ScreenProbeClient;

namespace {

// A live statistics screen with nothing to show: only its layout matters here.
struct NoStats final : LiveStatsSource {
    StatsMap latestStats() override { return {}; }
    std::optional<ActiveWorkflow> activeWorkflow() override { return std::nullopt; }
    bool hasUserWorkflow() override { return true; }
    TodaysPoints todaysPoints() override { return {}; }
    double todaysActiveMinutes() override { return 0; }
    void completeTask(int) override {}
    UserState userState() override { return UserState::NoProfile; }
    double now() override { return 0; }
};

// Another program's window, which counts the keys it has.
class KeyCountingWindow : public QWidget {
public:
    int keys = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (!event->text().isEmpty())
            ++keys;
    }
};

double luminance(QRgb pixel)
{
    auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(pixel)) + 0.7152 * channel(qGreen(pixel)) + 0.0722 * channel(qBlue(pixel));
}

double contrastRatio(QRgb a, QRgb b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of the text in `area` of `image`: the most common colour is what lies behind the text,
// the text is the colour that stands out most from it.
double textContrast(const QImage& image, const QRect& area)
{
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.rect().contains(x, y))
                ++counts[image.pixel(x, y) | 0xff000000];
    if (counts.empty())
        return 0;
    const QRgb behind = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                            return a.second < b.second;
                        })->first;
    double best = 1;
    for (const auto& [colour, count] : counts)
        best = std::max(best, contrastRatio(colour, behind));
    return best;
}

}  // namespace

class VelmoraSessionTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;
    PrivateSessionBus m_bus;
    QProcessEnvironment m_environment;
    QProcess m_velmora;
    QString m_probeSocket;
    std::unique_ptr<ScreenProbeClient> m_probe;

    QString dataDir() const { return m_home.filePath(".local/share/Velmora"); }
    // Everything the program has logged so far.
    QByteArray logs() const
    {
        QByteArray text;
        for (const QFileInfo& file : QDir(dataDir() + "/Logs").entryInfoList(QDir::Files, QDir::Name)) {
            QFile log(file.filePath());
            if (log.open(QIODevice::ReadOnly))
                text += log.readAll();
        }
        return text;
    }

    static QString run(const QString& program, const QStringList& arguments) { return testsupport::runTool(program, arguments); }
    // Top-level windows of velmora as "x y width height", from the X server's window tree.
    static QList<QRect> velmoraWindows()
    {
        QList<QRect> windows;
        static const QRegularExpression line(R"(\("velmora" "Velmora"\)\s+(\d+)x(\d+)\+-?\d+\+-?\d+\s+\+(-?\d+)\+(-?\d+))");
        const QString tree = run("xwininfo", {"-root", "-tree"});
        for (const QString& text : tree.split('\n')) {
            const auto match = line.match(text);
            if (match.hasMatch())
                windows << QRect(match.captured(3).toInt(), match.captured(4).toInt(), match.captured(1).toInt(),
                                 match.captured(2).toInt());
        }
        return windows;
    }
    // The tray icon's window once the tray host has docked it: icon-sized, inside another window (the tray)
    // and mapped there; its X window id, or "".
    static QString dockedTrayIcon()
    {
        static const QRegularExpression line(R"(^\s*(0x[0-9a-f]+) .*\("velmora" "Velmora"\)\s+(\d+)x(\d+)\+)");
        for (const QString& text : run("xwininfo", {"-root", "-tree"}).split('\n')) {
            const auto match = line.match(text);
            if (!match.hasMatch() || match.captured(2).toInt() > 64 || match.captured(3).toInt() > 64
                || match.captured(2).toInt() <= 4)
                continue;
            const QString window = match.captured(1);
            const QString tree = run("xwininfo", {"-children", "-id", window});
            const QString root = QRegularExpression(R"(Root window id: (0x[0-9a-f]+))").match(tree).captured(1);
            const QString parent = QRegularExpression(R"(Parent window id: (0x[0-9a-f]+))").match(tree).captured(1);
            if (!parent.isEmpty() && parent != root && run("xwininfo", {"-id", window}).contains("IsViewable"))
                return window;
        }
        return {};
    }
    // Clicks the middle of the docked tray icon with this button, wherever the tray has put it by then.
    void clickTrayIcon(const QString& icon, const char* button = "1")
    {
        const QString shell = run("xdotool", {"getwindowgeometry", "--shell", icon});
        const auto value = [&](const char* key) {
            return QRegularExpression(QStringLiteral("%1=(-?\\d+)").arg(key)).match(shell).captured(1).toInt();
        };
        // A deliberate click, as a user's next one: the rest of a quick double click acts only where the first did.
        testsupport::awaitDeliberateGap(testsupport::sinceLastClick());
        run("xdotool", {"mousemove", QString::number(value("X") + value("WIDTH") / 2),
                        QString::number(value("Y") + value("HEIGHT") / 2), "click", button});
        testsupport::sinceLastClick().start();
    }
    // A deliberate left click at this spot of the screen.
    static void clickAt(QPoint at)
    {
        testsupport::awaitDeliberateGap(testsupport::sinceLastClick());
        run("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
        testsupport::sinceLastClick().start();
    }
    static QString windowUnderPointer()
    {
        return QRegularExpression(R"(WINDOW=(\d+))").match(run("xdotool", {"getmouselocation", "--shell"})).captured(1);
    }
    static QString rootWindow()
    {
        const QString id = QRegularExpression(R"(Window id: (0x[0-9a-f]+))").match(run("xwininfo", {"-root"})).captured(1);
        return QString::number(id.toULongLong(nullptr, 16));
    }
    static void focusNoWindow()
    {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        XSetInputFocus(x11->display(), 0 /* None */, RevertToNone, CurrentTime);
        XFlush(x11->display());
    }
    static QRect masterWindowFrame()
    {
        for (const QRect& window : velmoraWindows())
            if (window.width() > 200 && window.height() > 200)
                return window;
        return {};
    }
    // The X window of the master window while it is mapped and viewable, "" when it is not.
    static QString viewableMasterWindow()
    {
        return run("xdotool", {"search", "--onlyvisible", "--name", "^" + MasterViewController::windowTitle(TabIdentifier::StatsTabID) + "$"}).trimmed();
    }
    static bool masterWindowVisible() { return !viewableMasterWindow().isEmpty(); }
    // As the desktop has it: the master window shows on the workspace in front, not minimised, and takes the keys.
    static bool masterWindowInFront()
    {
        const QString window = viewableMasterWindow();
        return !window.isEmpty()
               && run("xdotool", {"get_desktop_for_window", window}).trimmed() == run("xdotool", {"get_desktop"}).trimmed()
               && !run("xprop", {"-id", window, "_NET_WM_STATE"}).contains("_NET_WM_STATE_HIDDEN")
               && run("xdotool", {"getactivewindow"}).trimmed() == window;
    }
    // What the desktop and the program say of the window in front, for messages.
    std::string frontDescription() const
    {
        return QStringLiteral("master window %1, active window %2, workspace %3 of the window and %4 in front; "
                              "the program: ")
                   .arg(viewableMasterWindow(), run("xdotool", {"getactivewindow"}).trimmed(),
                        run("xdotool", {"get_desktop_for_window", viewableMasterWindow()}).trimmed(),
                        run("xdotool", {"get_desktop"}).trimmed())
                   .toStdString()
               + m_probe->focusDescription();
    }
    // Asks the desktop to close the window, as its title bar's close button does.
    static void closeThroughTheDesktop(const QString& window)
    {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        Display* display = x11->display();
        XEvent request{};
        request.xclient.type = ClientMessage;
        request.xclient.window = window.toULong();
        request.xclient.message_type = XInternAtom(display, "_NET_CLOSE_WINDOW", False);
        request.xclient.format = 32;
        request.xclient.data.l[0] = CurrentTime;
        request.xclient.data.l[1] = 2;  // from a pager or taskbar: a user's request
        XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &request);
        XFlush(display);
    }
    static long long count(const QString& database, const char* sql) { return velmora::testing::storedValue(database, sql); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        QVERIFY(m_bus.start(m_home.path(), "velmora-test-bus"));

        m_environment = QProcessEnvironment::systemEnvironment();
        const QString home = m_home.path();
        m_environment.insert("HOME", home);
        m_environment.insert("XDG_CONFIG_HOME", home + "/.config");
        m_environment.insert("XDG_DATA_HOME", home + "/.local/share");
        m_environment.insert("XDG_CACHE_HOME", home + "/.cache");
        m_environment.insert("XDG_RUNTIME_DIR", home + "/run");
        m_environment.insert("DBUS_SESSION_BUS_ADDRESS", m_bus.address);
        m_environment.remove("QT_QPA_PLATFORM");
        QDir().mkpath(home + "/run");
        QFile::setPermissions(home + "/run", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QDir().mkpath(home + "/.config/Velmora");
        QFile config(home + "/.config/Velmora/Velmora.conf");
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write("[General]\nHAVE_TRIGGERD_ONBOARD_FLOW=true\n");
        config.close();
        m_probeSocket = home + "/screen-probe";
        m_probe = std::make_unique<ScreenProbeClient>(m_probeSocket);

        // 150 points today: the first calculation raises the first-points milestone.
        QDir().mkpath(dataDir());
        DBManager database(dataDir());
        PointsInfo points(database);
        points.numPoints = 150;
        points.insert();
    }

    // Every case starts on the first workspace.
    void cleanup() { run("xdotool", {"set_desktop", "0"}); }

    void cleanupTestCase()
    {
        if (m_velmora.state() != QProcess::NotRunning) {
            m_velmora.kill();
            m_velmora.waitForFinished(5000);
        }
    }

    // Starts velmora with the screen probe in it and answers its tray icon's window once the tray host has
    // docked it ("" when it did not show).
    QString startVelmora()
    {
        m_velmora.setProcessEnvironment(velmora::testsupport::probeEnvironment(m_environment, m_probeSocket));
        m_velmora.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_velmora.start(VELMORA_PROGRAM, {});
        if (!m_velmora.waitForStarted(5000))
            return {};
        QString icon;
        if (!QTest::qWaitFor([&] { return !(icon = dockedTrayIcon()).isEmpty(); }, 60'000))
            return {};
        return icon;
    }

    // A login whose panel comes up after the program: with no tray the window opens as an ordinary window
    // whose closing quits. The tray that comes takes the icon, and the window is the icon's window from
    // then on; when the tray goes, the window is an ordinary window again. Runs on a desktop whose tray the
    // test starts (test_app_velmora_late_tray).
    void aTrayThatComesAfterTheStartTakesTheIcon()
    {
        const QString trayCommand = qEnvironmentVariable("VELMORA_TEST_TRAY");
        if (trayCommand.isEmpty())
            QSKIP("needs a desktop without a tray yet (test-desktop.sh --tray=later)");
        m_velmora.setProcessEnvironment(velmora::testsupport::probeEnvironment(m_environment, m_probeSocket));
        m_velmora.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_velmora.start(VELMORA_PROGRAM, {});
        QVERIFY(m_velmora.waitForStarted(5000));
        QVERIFY2(m_probe->waitActive("StatsTabID"), frontDescription().c_str());
        QVERIFY(dockedTrayIcon().isEmpty());

        QProcess tray;
        tray.setProcessChannelMode(QProcess::ForwardedChannels);
        tray.start("bash", {"-c", "exec " + trayCommand});
        QVERIFY(tray.waitForStarted(5000));
        QString icon;
        QVERIFY2(QTest::qWaitFor([&] { return !(icon = dockedTrayIcon()).isEmpty(); }, 60'000),
                 "the icon did not come into the tray that started after the program");
        // The icon's window, open as it was: the desktop's close hides it, and the icon brings it back. The
        // window moves to hang from the icon; the close is asked once the desktop has it there.
        QVERIFY2(m_probe->waitActive("StatsTabID"), frontDescription().c_str());
        QTRY_VERIFY2_WITH_TIMEOUT(masterWindowInFront(), frontDescription().c_str(), 30'000);
        QTRY_VERIFY2_WITH_TIMEOUT(m_probe->masterWindowSettled(), m_probe->describeWindows().c_str(), 60'000);
        QTRY_VERIFY2_WITH_TIMEOUT(masterWindowInFront(), frontDescription().c_str(), 30'000);
        testsupport::pressKeys({"alt+F4"});
        QTRY_VERIFY2_WITH_TIMEOUT(!masterWindowVisible(), frontDescription().c_str(), 30'000);
        clickTrayIcon(icon);
        QVERIFY2(m_probe->waitActive("StatsTabID"), frontDescription().c_str());
        QTRY_VERIFY2_WITH_TIMEOUT(masterWindowInFront(), frontDescription().c_str(), 30'000);
        clickTrayIcon(icon);
        QTRY_VERIFY_WITH_TIMEOUT(!masterWindowVisible(), 30'000);
        QCOMPARE(m_velmora.state(), QProcess::Running);

        // The tray goes: the window opens as the only way into the program, and closing it quits.
        tray.terminate();
        QVERIFY(tray.waitForFinished(30'000));
        QVERIFY2(m_probe->waitActive("StatsTabID"), frontDescription().c_str());
        QTRY_VERIFY2_WITH_TIMEOUT(masterWindowInFront(), frontDescription().c_str(), 30'000);
        testsupport::pressKeys({"alt+F4"});
        QVERIFY(m_velmora.waitForFinished(60'000));
        QCOMPARE(m_velmora.exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_velmora.exitCode(), 0);
    }

    void trayIconAppearsAndClickingItShowsTheMasterWindow()
    {
        const QString icon = startVelmora();
        QVERIFY(!icon.isEmpty());
        QVERIFY(!masterWindowVisible());
        clickTrayIcon(icon);
        QTRY_VERIFY_WITH_TIMEOUT(masterWindowVisible(), 60'000);
        clickTrayIcon(icon);
        QTRY_VERIFY_WITH_TIMEOUT(!masterWindowVisible(), 60'000);
    }

    // Whatever changed the window, one click on the tray icon shows it when it is hidden and hides it when it
    // shows. `cause` hides the window shown by the icon, or shows the hidden one ("a second start").
    void oneClickOnTheIconDoesWhatTheUserSeesWhateverHidTheWindow_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::newRow("a click on the bare desktop, the focus gone to no window") << "desktop";
        QTest::newRow("Escape") << "Escape";
        QTest::newRow("a click into another program") << "other program";
        QTest::newRow("the tray icon") << "icon";
        QTest::newRow("closed by the desktop (Alt+F4)") << "close";
        QTest::newRow("a second start") << "second start";
        QTest::newRow("minimised by the desktop") << "minimise";
        QTest::newRow("left on another workspace") << "workspace";
    }
    void oneClickOnTheIconDoesWhatTheUserSeesWhateverHidTheWindow()
    {
        QFETCH(QString, cause);
        const QString icon = dockedTrayIcon();
        QVERIFY(!icon.isEmpty());
        QVERIFY(!masterWindowVisible());
        QWidget other;
        other.setWindowTitle("another program");
        other.setGeometry(40, 40, 200, 100);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));

        if (cause == "second start") {
            QProcess second;
            second.setProcessEnvironment(m_environment);
            second.start(VELMORA_PROGRAM, {});
            QVERIFY(second.waitForFinished(15'000));
        } else {
            clickTrayIcon(icon);
            QVERIFY2(m_probe->waitActive("StatsTabID"), frontDescription().c_str());
            if (cause == "desktop") {
                // The root window: jwm has no window there. It leaves the keys where they were; a desktop such
                // as GNOME gives them to no window.
                clickAt(QPoint(600, 20));
                QCOMPARE(windowUnderPointer(), rootWindow());
                focusNoWindow();
            } else if (cause == "Escape") {
                testsupport::pressKeys({"Escape"});
            } else if (cause == "close") {
                testsupport::pressKeys({"alt+F4"});
            } else if (cause == "other program") {
                clickAt(other.geometry().center());
            } else if (cause == "minimise") {
                run("xdotool", {"search", "--onlyvisible", "--name",
                                "^" + MasterViewController::windowTitle(TabIdentifier::StatsTabID) + "$",
                                "windowminimize"});
            } else if (cause == "workspace") {
                run("xdotool", {"set_desktop", "1"});
            } else {
                clickTrayIcon(icon);
            }
            QTRY_VERIFY_WITH_TIMEOUT(!masterWindowVisible(), 30'000);
            clickTrayIcon(icon);
        }
        QVERIFY2(m_probe->waitActive("StatsTabID"), frontDescription().c_str());
        QTRY_VERIFY2_WITH_TIMEOUT(masterWindowInFront(), frontDescription().c_str(), 30'000);
        clickTrayIcon(icon);
        QTRY_VERIFY_WITH_TIMEOUT(!masterWindowVisible(), 30'000);
    }

    void aSecondStartShowsTheWindowOfTheFirst()
    {
        QProcess second;
        second.setProcessEnvironment(m_environment);
        second.start(VELMORA_PROGRAM, {});
        QVERIFY(second.waitForFinished(15'000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(masterWindowVisible(), 30'000);
        QCOMPARE(m_velmora.state(), QProcess::Running);
    }

    void liveStatisticsLabelsStandOutFromWhatIsBehindThem()
    {
        QTRY_VERIFY_WITH_TIMEOUT(masterWindowVisible(), 60'000);
        // The window has faded in and keeps its place and size.
        QTRY_VERIFY_WITH_TIMEOUT(m_probe->masterWindowSettled(), 60'000);
        QRect frame;
        QTRY_VERIFY_WITH_TIMEOUT((frame = masterWindowFrame()).isValid(), 10'000);
        const QImage grab = QGuiApplication::primaryScreen()->grabWindow(0, frame.x(), frame.y(), frame.width(),
                                                                         frame.height()).toImage();
        QVERIFY(!grab.isNull());

        // Where the labels lie in the window: the same master window laid out here at the same size.
        QTemporaryDir folder;
        UserDefaults defaults(folder.filePath("Velmora.conf"));
        ManualClock clock(0);
        OfflineAccount account;
        MasterWindow replica;
        replica.setAttribute(Qt::WA_DontShowOnScreen);
        MasterViewController* content = replica.createContent(account);
        content->addTab(new ProductivityStatsController(
                            ProductivityStatsController::Services{std::make_unique<NoStats>(), defaults, clock}),
                        TabIdentifier::StatsTabID);
        content->selectTab(TabIdentifier::StatsTabID);
        replica.show();
        replica.setFixedSize(frame.size());
        QApplication::processEvents();
        for (const QString name : {"Activity", "Focus", "Productivity"}) {
            QLabel* label = nullptr;
            for (auto* candidate : replica.findChildren<QLabel*>())
                if (candidate->text() == name && candidate->isVisible())
                    label = candidate;
            QVERIFY2(label, qPrintable(name));
            const QRect text(label->mapTo(&replica, QPoint(0, 0)),
                             QSize(label->fontMetrics().horizontalAdvance(name), label->height()));
            const double contrast = textContrast(grab, text);
            if (contrast <= 4.5)
                grab.save(QDir::temp().filePath("velmora-unreadable-live-statistics.png"));
            QVERIFY2(contrast > 4.5, qPrintable(QStringLiteral("\"%1\" has a contrast of %2 on the screen")
                                                    .arg(name)
                                                    .arg(contrast)));
        }
    }

    void aMilestoneRaisesADesktopNotification()
    {
        // Another application comes to the front: the tracker opens a task for it.
        QWidget other;
        other.setWindowTitle("another application");
        other.resize(200, 100);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        run("xdotool", {"search", "--name", "^another application$", "windowactivate"});
        QTRY_VERIFY_WITH_TIMEOUT(m_bus.notifications->shown.contains(
            "Getting there! | Congratulations on your first 10 points! Keep it going 😄"), 90'000);
        QTRY_VERIFY_WITH_TIMEOUT(m_bus.notifications->shown.contains(
            "Getting there! | Congratulations on your first 100 points! You are doing great 🤩"), 5'000);
    }

    void sigtermEndsWithTheTerminationStepsDone()
    {
        const QString database = dataDir() + "/velmora.db";
        QTRY_VERIFY_WITH_TIMEOUT(count(database, "select count(*) from task_info") > 0, 10'000);
        m_velmora.terminate();
        QVERIFY(m_velmora.waitForFinished(15'000));
        QCOMPARE(m_velmora.exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_velmora.exitCode(), 0);
        QCOMPARE(count(database, "select count(*) from task_info where endTime is null"), 0);
        QVERIFY(count(database, "select count(*) from task_info where endTime is not null") > 0);
    }

    void quitInTheTrayMenuEndsWithTheTaskClosed()
    {
        const qsizetype trackingStarts = logs().count("Started event tracking...");
        const QString icon = startVelmora();
        QVERIFY(!icon.isEmpty());
        const QString database = dataDir() + "/velmora.db";
        // Once the tracker, started with the program, watches the desktop, another application coming to the
        // front opens a task.
        QTRY_VERIFY_WITH_TIMEOUT(logs().count("Started event tracking...") > trackingStarts, 60'000);
        QWidget other;
        other.setWindowTitle("one more application");
        other.resize(200, 100);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        run("xdotool", {"search", "--name", "^one more application$", "windowactivate", "--sync"});
        QTRY_VERIFY_WITH_TIMEOUT(count(database, "select count(*) from task_info where endTime is null") > 0, 60'000);

        // Quit, the tray menu's last item.
        clickTrayIcon(icon, "3");
        QTRY_VERIFY_WITH_TIMEOUT(m_probe->shows("Quit"), 60'000);
        QVERIFY(m_probe->clickToEnd("Quit"));
        QVERIFY(m_velmora.waitForFinished(60'000));
        QCOMPARE(m_velmora.exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_velmora.exitCode(), 0);
        QCOMPARE(count(database, "select count(*) from task_info where endTime is null"), 0);
    }

    // However the window was closed or hidden, the keys typed in another program afterwards are counted, each
    // once, and so are those typed in the window before and the keys of the way: Escape, and the F4 of an
    // Alt+F4 that the window manager takes from the window (its Alt alone is no key press). A click of the
    // way itself may count or not: it counts where the program saw the pointer, which is not what is checked
    // here.
    void keysOfOtherProgramsCountWhateverClosedTheWindow_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("keysOfTheWay");   // counted in the window
        QTest::addColumn<int>("clicksOfTheWay");  // that may count
        QTest::newRow("Alt+F4") << "alt+F4" << 1 << 0;
        QTest::newRow("a close request from the desktop (the title bar's button)") << "close request" << 0 << 0;
        QTest::newRow("Escape") << "Escape" << 1 << 0;
        QTest::newRow("the tray icon") << "icon" << 0 << 1;
        QTest::newRow("a click into another program") << "other program" << 0 << 1;
        QTest::newRow("minimised by the desktop") << "minimise" << 0 << 0;
    }
    void keysOfOtherProgramsCountWhateverClosedTheWindow()
    {
        QFETCH(QString, way);
        QFETCH(int, keysOfTheWay);
        QFETCH(int, clicksOfTheWay);
        const QString database = dataDir() + "/velmora.db";
        const auto storedInput = [&] { return count(database, "select coalesce(sum(eventCount), 0) from event_info"); };
        const long long before = storedInput();
        const qsizetype trackingStarts = logs().count("Started event tracking...");
        const QString icon = startVelmora();
        QVERIFY(!icon.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(logs().count("Started event tracking...") > trackingStarts, 60'000);
        KeyCountingWindow other;
        other.setWindowTitle("another program");
        other.setGeometry(40, 40, 200, 100);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));

        // A second start shows the window, which takes the keys typed next.
        QProcess second;
        second.setProcessEnvironment(m_environment);
        second.start(VELMORA_PROGRAM, {});
        QVERIFY(second.waitForFinished(15'000));
        QVERIFY(m_probe->activate("StatsTabID"));
        const QString inTheWindow = "abc";
        QVERIFY(m_probe->type(inTheWindow));

        if (way == "close request") {
            closeThroughTheDesktop(testsupport::visibleWindow("StatsTabID"));
        } else if (way == "icon") {
            clickTrayIcon(icon);
        } else if (way == "other program") {
            clickAt(other.geometry().center());
        } else if (way == "minimise") {
            run("xdotool", {"windowminimize", testsupport::visibleWindow("StatsTabID")});
        } else {
            testsupport::pressKeys({way});
        }
        QTRY_VERIFY_WITH_TIMEOUT(!masterWindowVisible(), 30'000);
        run("xdotool", {"windowactivate", "--sync", QString::number(other.winId())});
        QTRY_VERIFY_WITH_TIMEOUT(other.isActiveWindow(), 30'000);
        const QString inTheOther = "hello world";
        testsupport::typeText(inTheOther);
        QTRY_COMPARE_WITH_TIMEOUT(other.keys, int(inTheOther.size()), 30'000);

        m_velmora.terminate();
        QVERIFY(m_velmora.waitForFinished(30'000));
        const long long counted = storedInput() - before;
        const long long keys = inTheWindow.size() + keysOfTheWay + inTheOther.size();
        QVERIFY2(counted >= keys && counted <= keys + clicksOfTheWay,
                 qPrintable(QStringLiteral("%1 counted for %2 keys").arg(counted).arg(keys)));
    }
};

QTEST_MAIN(VelmoraSessionTest)
#include "velmora_session_test.moc"
