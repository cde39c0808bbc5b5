// The master window on the real X server with its window manager, when a panel takes a strip of the
// screen while the window shows (a panel that starts after the program at login, one the user moves): the
// window keeps inside the area the panels leave.
#include "ui/shell/masterwindowcontroller.h"

#include "support/spinuntil.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <array>
#include <memory>

using namespace velmora;
using velmora::testsupport::spinUntil;

namespace {

enum class Edge { bottom, right };

// A panel of another program: a dock window along one edge of the screen that reserves `thickness` pixels
// of it (_NET_WM_STRUT_PARTIAL), on a connection of its own.
class Panel {
public:
    Panel(Edge edge, int thickness) : m_display(XOpenDisplay(nullptr), &XCloseDisplay)
    {
        Display* display = m_display.get();
        const int screen = DefaultScreen(display);
        const int width = DisplayWidth(display, screen);
        const int height = DisplayHeight(display, screen);
        const bool bottom = edge == Edge::bottom;
        const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), bottom ? 0 : width - thickness,
                                                  bottom ? height - thickness : 0, bottom ? width : thickness,
                                                  bottom ? thickness : height, 0, 0, 0);
        const Atom dock = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DOCK", False);
        XChangeProperty(display, window, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(&dock), 1);
        // left, right, top, bottom, then where along its edge each strip lies
        std::array<long, 12> strut{};
        if (bottom) {
            strut[3] = thickness;
            strut[11] = width - 1;
        } else {
            strut[1] = thickness;
            strut[7] = height - 1;
        }
        XChangeProperty(display, window, XInternAtom(display, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(strut.data()), int(strut.size()));
        XChangeProperty(display, window, XInternAtom(display, "_NET_WM_STRUT", False), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(strut.data()), 4);
        XMapWindow(display, window);
        XFlush(display);
    }

private:
    std::unique_ptr<Display, int (*)(Display*)> m_display;
};

}  // namespace

class MasterWindowWorkAreaTest : public QObject {
    Q_OBJECT
    QRect m_whole;

private slots:
    void initTestCase() { m_whole = QGuiApplication::primaryScreen()->availableGeometry(); }

    void aPanelThatTakesAStripMovesTheWindowInsideWhatIsLeft_data()
    {
        QTest::addColumn<bool>("alongTheBottom");
        QTest::addColumn<int>("thickness");
        QTest::newRow("a panel along the bottom") << true << 150;
        QTest::newRow("a panel along the right") << false << 300;
    }

    void aPanelThatTakesAStripMovesTheWindowInsideWhatIsLeft()
    {
        QFETCH(bool, alongTheBottom);
        QFETCH(int, thickness);
        QScreen* screen = QGuiApplication::primaryScreen();
        QVERIFY(screen);
        const QRect before = screen->availableGeometry();
        MasterWindow window;
        window.setPopoverMode(true);
        window.resize(400, 300);
        // Hanging from a tray icon at the bottom right, against the area's edges.
        window.placeAt(QRect(before.right() - 120, before.bottom() + 2, 24, 24));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(before.contains(window.frameGeometry()));

        const Panel panel(alongTheBottom ? Edge::bottom : Edge::right, thickness);
        QVERIFY2(spinUntil([&] { return screen->availableGeometry() != before; }),
                 "the window manager left the work area as it was");
        const bool inside = spinUntil([&] { return screen->availableGeometry().contains(window.frameGeometry()); });
        const QRect frame = window.frameGeometry();
        QVERIFY2(inside, qPrintable(QStringLiteral("the window at (%1, %2, %3x%4) reaches into the panel's strip")
                                        .arg(frame.x())
                                        .arg(frame.y())
                                        .arg(frame.width())
                                        .arg(frame.height())));
    }

    // The panel has gone: the next case starts from the whole area again.
    void cleanup()
    {
        QVERIFY(spinUntil([&] { return QGuiApplication::primaryScreen()->availableGeometry() == m_whole; }));
    }
};

QTEST_MAIN(MasterWindowWorkAreaTest)
#include "masterwindow_workarea_test.moc"
