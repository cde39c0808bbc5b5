// The statistics refresh behind the master window on a real X server with its window manager: however the
// desktop takes the window off the screen (closes or minimises it, or the user goes to another workspace),
// the refresh ends; shown again, as a click on the tray icon shows it, the window refreshes again.
#include "foundation/manualclock.h"
#include "platform/linux/x11systemtrayhost.h"
#include "platform/linux/x11virtualdesktops.h"
#include "shelltestsupport.h"
#include "ui/shell/masterwindowcontroller.h"
#include "ui/shell/placeholders/placeholderscreen.h"
#include "ui/shell/screenfactories.h"
#include "ui/shell/statusbarcontroller.h"
#include "ui/shell/windowfader.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>
#include <X11/Xlib.h>

using namespace velmora;

namespace {

// What a pager, a taskbar or a title bar's button asks the window manager.
void askTheDesktopToClose(unsigned long window)
{
    Display* display = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->display();
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = window;
    request.xclient.message_type = XInternAtom(display, "_NET_CLOSE_WINDOW", False);
    request.xclient.format = 32;
    request.xclient.data.l[0] = CurrentTime;
    request.xclient.data.l[1] = 2;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
    XFlush(display);
}

// The window the window manager has made the active one.
unsigned long activeWindowOfTheDesktop()
{
    QProcess xdotool;
    xdotool.start("xdotool", {"getactivewindow"});
    xdotool.waitForFinished(10'000);
    return xdotool.readAllStandardOutput().trimmed().toULong();
}

// The workspace in front, as the window manager has it.
int workspaceInFront()
{
    QProcess xdotool;
    xdotool.start("xdotool", {"get_desktop"});
    xdotool.waitForFinished(10'000);
    return xdotool.readAllStandardOutput().trimmed().toInt();
}

// Whether the X server shows the window: mapped, and so is its frame.
bool onTheScreen(QWidget* window)
{
    Display* display = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->display();
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window->winId(), &attributes) && attributes.map_state == IsViewable;
}

// What the desktop and Qt say of the window, for messages.
QString whatTheDesktopSays(QWidget* window)
{
    QProcess xprop;
    xprop.start("xprop", {"-id", QString::number(window->winId()), "WM_STATE", "_NET_WM_STATE", "_NET_WM_DESKTOP"});
    xprop.waitForFinished(10'000);
    return QStringLiteral("Qt: state %1, visible %2, exposed %3; active window %4; ")
               .arg(int(window->windowState()))
               .arg(window->isVisible())
               .arg(window->windowHandle()->isExposed())
               .arg(activeWindowOfTheDesktop())
           + QString::fromLocal8Bit(xprop.readAllStandardOutput()).simplified();
}

}  // namespace

class StatsRefreshDesktopTest : public QObject {
    Q_OBJECT
    ManualClock m_clock;
    test::TemporaryDefaults m_defaults;
    platform::FakeLocalNotifications m_poster;
    platform::X11VirtualDesktops m_desktops;
    platform::X11SystemTrayHost m_tray;
    std::unique_ptr<NotificationService> m_notifications;
    std::unique_ptr<StatusBarController> m_controller;

    PlaceholderStatsScreen& stats() { return *dynamic_cast<PlaceholderStatsScreen*>(m_controller->productivityStatsViewController); }

    // The refreshes one more second asks for, once the refresh queue has done them.
    int refreshesOfASecond()
    {
        const int before = stats().refreshCount();
        m_clock.advance(1);
        stats().statsRefreshQueue().sync([] {});
        return stats().refreshCount() - before;
    }

private slots:
    void initTestCase()
    {
        installPlaceholderScreens(ScreenFactories::shared());
        m_notifications = std::make_unique<NotificationService>(m_poster, *m_defaults.defaults);
        m_controller = std::make_unique<StatusBarController>(m_clock, *m_defaults.defaults, *m_notifications, m_desktops, m_tray,
                                                             [] { return nullptr; });
        QVERIFY(dynamic_cast<PlaceholderStatsScreen*>(m_controller->productivityStatsViewController));
        QVERIFY(m_controller->showTrayIcon());
    }

    void theRefreshEndsHoweverTheDesktopTakesTheWindowAway_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("Alt+F4") << "alt+F4";
        QTest::newRow("a close request (a title bar's button, a taskbar)") << "close request";
        QTest::newRow("minimised") << "minimise";
        QTest::newRow("left on another workspace") << "workspace";
    }
    void theRefreshEndsHoweverTheDesktopTakesTheWindowAway()
    {
        QFETCH(QString, way);
        MasterWindow* window = m_controller->masterWindowController->window();
        m_controller->showStatusPopover();
        QVERIFY2(QTest::qWaitFor([&] { return refreshesOfASecond() == 1; }, 40'000), qPrintable(whatTheDesktopSays(window)));
        // The desktop has taken the window in before it is asked to take it away.
        QVERIFY2(QTest::qWaitFor([&] { return activeWindowOfTheDesktop() == window->winId(); }, 40'000), qPrintable(whatTheDesktopSays(window)));

        if (way == "close request") {
            askTheDesktopToClose(window->winId());
        } else if (way == "minimise") {
            // The desktop may pass over a request that comes while it still takes the window in (openbox
            // under load): it is asked again while the window shows.
            QElapsedTimer sinceAsked;
            const bool minimised = QTest::qWaitFor(
                [&] {
                    if (!window->windowHandle()->isExposed())
                        return true;
                    if (!sinceAsked.isValid() || sinceAsked.elapsed() > 1000) {
                        QProcess::execute("xdotool", {"windowminimize", QString::number(window->winId())});
                        sinceAsked.start();
                    }
                    return false;
                },
                60'000);
            QVERIFY2(minimised, qPrintable(whatTheDesktopSays(window)));
        } else if (way == "workspace") {
            QCOMPARE(QProcess::execute("xdotool", {"set_desktop", "1"}), 0);
        } else {
            QCOMPARE(QProcess::execute("xdotool", {"key", way}), 0);
        }
        // Closed, it is hidden; otherwise the desktop unmaps it and Qt keeps it visible.
        QTRY_VERIFY_WITH_TIMEOUT(window->isHidden() || !window->windowHandle()->isExposed(), 60'000);
        QCOMPARE(refreshesOfASecond(), 0);
        QCOMPARE(refreshesOfASecond(), 0);

        // Shown again, as a click on the tray icon shows it, it refreshes again.
        m_controller->showPopoverWindow();
        QTRY_COMPARE_WITH_TIMEOUT(refreshesOfASecond(), 1, 60'000);
        m_controller->hideStatusPopover();
        QTRY_VERIFY_WITH_TIMEOUT(window->isHidden(), 30'000);
    }

    // The user opens the window and goes to another workspace, where the window hides as the program lost the
    // focus (after the window manager has taken it off the screen), and comes back. Whatever the window
    // manager then does with the window (jwm maps it again, openbox keeps it withdrawn), the program has it
    // so: shown, it is opaque and refreshes; and one click on the icon changes what the screen shows.
    void theWindowIsWhatTheScreenShowsAfterAWorkspaceAndBack()
    {
        MasterWindow* window = m_controller->masterWindowController->window();
        QCOMPARE(QProcess::execute("xdotool", {"set_desktop", "0"}), 0);
        QTRY_COMPARE_WITH_TIMEOUT(workspaceInFront(), 0, 30'000);
        m_controller->showStatusPopover();
        QVERIFY2(QTest::qWaitFor([&] { return activeWindowOfTheDesktop() == window->winId(); }, 40'000),
                 qPrintable(whatTheDesktopSays(window)));
        QVERIFY2(QTest::qWaitFor([&] { return refreshesOfASecond() == 1; }, 40'000), qPrintable(whatTheDesktopSays(window)));

        QCOMPARE(QProcess::execute("xdotool", {"set_desktop", "1"}), 0);
        // The window manager names the workspace in front once it has hidden the other's windows.
        QTRY_COMPARE_WITH_TIMEOUT(workspaceInFront(), 1, 30'000);
        // What the loss of the focus does, once the window had it.
        m_controller->hideStatusPopover();
        QTRY_VERIFY2_WITH_TIMEOUT(window->isHidden(), qPrintable(whatTheDesktopSays(window)), 30'000);
        QCOMPARE(QProcess::execute("xdotool", {"set_desktop", "0"}), 0);
        QTRY_COMPARE_WITH_TIMEOUT(workspaceInFront(), 0, 30'000);
        const auto asTheScreenShowsIt = [&] {
            if (onTheScreen(window) != window->isVisible())
                return false;
            return !window->isVisible() || (WindowFader::isShown(window) && refreshesOfASecond() == 1);
        };
        QTRY_VERIFY2_WITH_TIMEOUT(asTheScreenShowsIt(), qPrintable(whatTheDesktopSays(window)), 30'000);

        const bool wasOnTheScreen = onTheScreen(window);
        m_controller->toggleStatusPopover();
        QTRY_VERIFY2_WITH_TIMEOUT(onTheScreen(window) != wasOnTheScreen && asTheScreenShowsIt(),
                                  qPrintable(whatTheDesktopSays(window)), 30'000);
        m_controller->hideStatusPopover();
        QTRY_VERIFY_WITH_TIMEOUT(window->isHidden() && !onTheScreen(window), 30'000);
    }
};

QTEST_MAIN(StatsRefreshDesktopTest)
#include "statsrefresh_desktop_test.moc"
