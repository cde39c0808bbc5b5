// The input monitor on an X server of the test's own (so no other test's input mixes in), with input
// injected through XTEST. The monitor counts on a thread of its own; the tests take its counts whenever it
// says some are waiting, as the tracker does.
#include "foundation/log.h"
#include "foundation/private/logbackend.h"
#include "platform/inputtally.h"
#include "platform/linux/keyboardfocus.h"
#include "platform/linux/rawinputreader.h"
#include "platform/linux/servertimematch.h"
#include "platform/linux/x11inputmonitor.h"
#include "xtestsupport.h"

#include <QAbstractNativeEventFilter>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWindow>
#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
// After gtest: X's macros (None, ...) clash with its names.
#include <X11/Xlib.h>
#include <X11/extensions/XI2.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <QDateTime>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <iostream>
#include <unistd.h>
#include <vector>
#include <atomic>
#include <map>
#include <thread>
#include <sstream>
#include <utility>

using namespace velmora::platform;
using velmora::testing::PrivateXServer;
using velmora::testing::waitUntil;
using velmora::testing::XInjector;

namespace {

struct Counts {
    std::array<int, 5> byKind{};
    int operator[](InputEventKind kind) const { return byKind[static_cast<size_t>(kind)]; }
    friend std::ostream& operator<<(std::ostream& out, const Counts& c)
    {
        return out << "keys " << c.byKind[0] << ", left " << c.byKind[1] << ", right " << c.byKind[2] << ", moves "
                   << c.byKind[3] << ", scrolls " << c.byKind[4];
    }
    void count(InputEventKind kind, int n = 1) { byKind[static_cast<size_t>(kind)] += n; }
    void add(const InputArrivals& arrivals)
    {
        for (const InputArrivals::Count& c : arrivals.counts)
            count(c.kind, c.count);
    }
};

class InputMonitorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(injector.isOpen());
        takeOnAnnouncement = QObject::connect(&monitor, &InputMonitor::inputWaiting, [this] {
            ++announcements;
            counts.add(monitor.takeInput());
        });
        QString error;
        ASSERT_TRUE(monitor.start(&error)) << error.toStdString();
    }
    // Injects one more event of kind `sentinel` and waits until its count passes `expectedBefore`: then
    // everything injected before it has been seen.
    bool settle(InputEventKind sentinel, int expectedBefore)
    {
        if (sentinel == InputEventKind::KeyDown)
            injector.tapKey(XK_z);
        else
            injector.click(3);
        injector.flush();
        return waitUntil([&] { return counts[sentinel] > expectedBefore; });
    }

    X11InputMonitor monitor;  // on $DISPLAY: the test's own server
    XInjector injector;
    Counts counts;
    int announcements = 0;
    QMetaObject::Connection takeOnAnnouncement;
};

TEST_F(InputMonitorTest, countsEachKindOfInjectedInputExactly)
{
    for (unsigned long key : {XK_a, XK_b, XK_Return, XK_space})
        injector.tapKey(key);
    for (unsigned long modifier : {XK_Shift_L, XK_Control_L, XK_Alt_L, XK_Super_L, XK_Caps_Lock, XK_Caps_Lock})
        injector.tapKey(modifier);
    injector.pressKey(XK_Shift_L, true);
    injector.tapKey(XK_a);  // Shift+A: one key down, the Shift press is none
    injector.pressKey(XK_Shift_L, false);
    injector.click(1);
    injector.click(1);
    injector.click(3);
    injector.click(2);  // middle button: not counted
    injector.click(8);  // back button: not counted
    for (unsigned button : {4u, 4u, 5u, 6u, 7u})
        injector.click(button);
    for (int i = 0; i < 7; ++i)
        injector.moveBy(3, i % 2 ? -2 : 2);
    ASSERT_TRUE(settle(InputEventKind::KeyDown, 5)) << counts;

    EXPECT_EQ(counts[InputEventKind::KeyDown], 5 + 1);
    EXPECT_EQ(counts[InputEventKind::LeftMouseDown], 2);
    EXPECT_EQ(counts[InputEventKind::RightMouseDown], 1);
    EXPECT_EQ(counts[InputEventKind::ScrollWheel], 5);
    EXPECT_EQ(counts[InputEventKind::MouseMove], 7);
}

TEST_F(InputMonitorTest, leavesInputToOurOwnWindowsToThem)
{
    class Window : public QWindow {
    public:
        bool pointerInside = false;

    protected:
        bool event(QEvent* e) override
        {
            if (e->type() == QEvent::Enter || e->type() == QEvent::Leave)
                pointerInside = e->type() == QEvent::Enter;
            return QWindow::event(e);
        }
    } window;
    window.setGeometry(100, 100, 200, 200);
    window.show();
    window.requestActivate();
    ASSERT_TRUE(waitUntil([&] { return QGuiApplication::focusWindow() == &window; }));
    injector.moveTo(20, 20);
    injector.flush();
    ASSERT_TRUE(waitUntil([&] { return !window.pointerInside; }));

    // Keys go to our window; clicks outside it still count.
    injector.tapKey(XK_a);
    injector.tapKey(XK_b);
    ASSERT_TRUE(settle(InputEventKind::RightMouseDown, 0));
    EXPECT_EQ(counts[InputEventKind::KeyDown], 0);

    // The pointer over our window, the focus elsewhere: clicks, scrolls and moves belong to our window.
    XSetInputFocus(injector.display(), None, RevertToNone, CurrentTime);
    injector.moveTo(200, 200);
    injector.flush();
    ASSERT_TRUE(waitUntil([&] { return window.pointerInside && !QGuiApplication::focusWindow(); }));
    const Counts before = counts;
    injector.click(1);
    injector.click(3);
    injector.click(4);
    injector.moveBy(2, 2);
    injector.flush();
    // Qt gives a window clicked in the focus: taken away again, the sentinel key is not our window's.
    ASSERT_TRUE(waitUntil([&] { return QGuiApplication::focusWindow() == &window; }));
    XSetInputFocus(injector.display(), None, RevertToNone, CurrentTime);
    injector.flush();
    ASSERT_TRUE(waitUntil([&] { return !QGuiApplication::focusWindow(); }));
    ASSERT_TRUE(settle(InputEventKind::KeyDown, before[InputEventKind::KeyDown]));
    EXPECT_EQ(counts[InputEventKind::LeftMouseDown], before[InputEventKind::LeftMouseDown]);
    EXPECT_EQ(counts[InputEventKind::RightMouseDown], before[InputEventKind::RightMouseDown]);
    EXPECT_EQ(counts[InputEventKind::ScrollWheel], before[InputEventKind::ScrollWheel]);
    EXPECT_EQ(counts[InputEventKind::MouseMove], before[InputEventKind::MouseMove]);
}

TEST_F(InputMonitorTest, aReceiverMayRestartItInTheMiddleOfABurst)
{
    bool restarted = false;
    QObject::connect(&monitor, &InputMonitor::inputWaiting, [&] {
        if (std::exchange(restarted, true))
            return;
        monitor.stop();  // the rest of this burst goes with the old connection
        monitor.start();
    });
    for (int i = 0; i < 5; ++i)
        injector.tapKey(XK_a);
    injector.flush();
    ASSERT_TRUE(waitUntil([&] { return restarted; }));
    const int afterRestart = counts[InputEventKind::KeyDown];
    EXPECT_GE(afterRestart, 1);
    EXPECT_TRUE(monitor.isRunning());
    ASSERT_TRUE(settle(InputEventKind::KeyDown, afterRestart));
}

TEST_F(InputMonitorTest, burstsFasterThanTheHandOverAreCountedExactlyAndAnnouncedOncePerTake)
{
    // Taken at a coarse period, as the tracker does, and not on each announcement: the counts wait in the
    // tally meanwhile, however fast or slow the reader is.
    QObject::disconnect(takeOnAnnouncement);
    QObject::connect(&monitor, &InputMonitor::inputWaiting, [this] { ++announcements; });
    constexpr int rounds = 400;
    for (int i = 0; i < rounds; ++i) {
        injector.tapKey(XK_a);
        injector.click(1);
        injector.click(i % 2 ? 4 : 5);
        injector.moveBy(i % 2 ? 2 : -2, 1);
    }
    injector.click(3);  // the last one: once it is counted, so is everything before it
    injector.flush();
    int takes = 0;
    QElapsedTimer sinceTake;
    sinceTake.start();
    ASSERT_TRUE(waitUntil([&] {
        if (sinceTake.elapsed() < 200)
            return false;
        sinceTake.restart();
        ++takes;
        counts.add(monitor.takeInput());
        return counts[InputEventKind::RightMouseDown] > 0;
    }, 60000)) << counts;
    EXPECT_EQ(counts[InputEventKind::KeyDown], rounds);
    EXPECT_EQ(counts[InputEventKind::LeftMouseDown], rounds);
    EXPECT_EQ(counts[InputEventKind::ScrollWheel], rounds);
    EXPECT_EQ(counts[InputEventKind::MouseMove], rounds);
    // The main thread hears of waiting input once per take at most, not once per event.
    EXPECT_GE(announcements, 1);
    EXPECT_LE(announcements, takes + 1);
    EXPECT_TRUE(monitor.takeInput().empty());
}

TEST_F(InputMonitorTest, aMovementPauseCountsOneMoveOrScrollPerMovementOnTheEventsOwnTimes)
{
    monitor.setMovementPause(0.5);
    const auto burst = [&](bool scroll) {
        for (int i = 0; i < 6; ++i) {
            if (scroll)
                injector.click(5);
            else
                injector.moveBy(i % 2 ? 3 : -3, 0);
        }
        injector.flush();
    };
    const auto pause = [] {
        QDeadlineTimer wait(700);
        waitUntil([&] { return wait.hasExpired(); }, 2000);
    };
    // The first movement only starts the clock; each later one after a pause counts once, moves and
    // scrolls each on their own clock.
    burst(false);
    burst(true);
    pause();
    burst(false);
    pause();
    burst(false);
    burst(true);
    ASSERT_TRUE(settle(InputEventKind::KeyDown, 0)) << counts;
    EXPECT_EQ(counts[InputEventKind::MouseMove], 2);
    EXPECT_EQ(counts[InputEventKind::ScrollWheel], 1);
}

// Counts the keyboard-state messages the X server sends to Qt's own connection.
class KeyboardStateMessages : public QAbstractNativeEventFilter {
public:
    KeyboardStateMessages()
    {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        int opcode = 0;
        int error = 0;
        m_known = x11 && XQueryExtension(x11->display(), "XKEYBOARD", &opcode, &m_firstEvent, &error);
        qGuiApp->installNativeEventFilter(this);
    }
    ~KeyboardStateMessages() override { qGuiApp->removeNativeEventFilter(this); }
    bool known() const { return m_known; }
    int count = 0;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        constexpr unsigned char stateNotify = 2;
        const auto* bytes = static_cast<const unsigned char*>(message);
        if (type == "xcb_generic_event_t" && (bytes[0] & 0x7f) == m_firstEvent && bytes[1] == stateNotify)
            ++count;
        return false;
    }

private:
    bool m_known = false;
    int m_firstEvent = -1;
};

// A window of ours that keeps the text of the keys typed into it.
class TextWindow : public QWindow {
public:
    QString text;

protected:
    void keyPressEvent(QKeyEvent* event) override { text += event->text(); }
};

TEST_F(InputMonitorTest, qtHearsNoKeyboardStateForInputElsewhereWhileNoWindowOfOursHasTheFocus)
{
    KeyboardStateMessages messages;
    ASSERT_TRUE(messages.known());
    ASSERT_EQ(QGuiApplication::focusWindow(), nullptr);
    const auto typeAndClick = [&] {
        for (int i = 0; i < 10; ++i) {
            injector.tapKey(XK_a);
            injector.click(1);
        }
    };
    typeAndClick();
    ASSERT_TRUE(settle(InputEventKind::KeyDown, 9)) << counts;
    EXPECT_EQ(messages.count, 0);

    // Stopped, the monitor leaves Qt's own selection: every press and release is news again.
    monitor.stop();
    typeAndClick();
    injector.flush();
    EXPECT_TRUE(waitUntil([&] { return messages.count >= 20; })) << messages.count;
}

TEST_F(InputMonitorTest, typingInOurOwnWindowKeepsItsModifiersAcrossFocusChanges)
{
    TextWindow window;
    window.setGeometry(100, 100, 200, 200);
    window.show();
    window.requestActivate();
    ASSERT_TRUE(waitUntil([&] { return QGuiApplication::focusWindow() == &window; }));
    injector.tapKey(XK_a);
    injector.pressKey(XK_Shift_L, true);
    injector.tapKey(XK_b);
    injector.pressKey(XK_Shift_L, false);
    injector.flush();
    ASSERT_TRUE(waitUntil([&] { return window.text == QStringLiteral("aB"); })) << window.text.toStdString();

    // Caps Lock goes on while the focus is elsewhere: our window still knows when it comes back.
    injector.moveTo(20, 20);
    injector.focusRoot();
    injector.flush();
    ASSERT_TRUE(waitUntil([&] { return QGuiApplication::focusWindow() == nullptr; }));
    injector.tapKey(XK_Caps_Lock);
    ASSERT_TRUE(settle(InputEventKind::RightMouseDown, 0));
    // Straight to our window: Qt's own request would carry a time older than the focus change above.
    XSetInputFocus(injector.display(), window.winId(), RevertToParent, CurrentTime);
    injector.flush();
    ASSERT_TRUE(waitUntil([&] { return QGuiApplication::focusWindow() == &window; }));
    injector.tapKey(XK_c);
    injector.tapKey(XK_Caps_Lock);
    injector.tapKey(XK_d);
    injector.flush();
    EXPECT_TRUE(waitUntil([&] { return window.text == QStringLiteral("aBCd"); })) << window.text.toStdString();
    EXPECT_EQ(counts[InputEventKind::KeyDown], 0);  // keys to our window are the local monitor's
}

// Each key is judged by where the server sent it, however much later Qt hears that the keys moved (here
// nothing of Qt's is handled from the move to the count).
TEST_F(InputMonitorTest, keysCountByWhereTheServerSentThemHoweverLateQtHearsOfTheMove)
{
    TextWindow window;
    window.setGeometry(100, 100, 200, 200);
    window.show();
    window.requestActivate();
    ASSERT_TRUE(waitUntil([&] { return QGuiApplication::focusWindow() == &window; }));
    QObject::disconnect(takeOnAnnouncement);
    Display* display = injector.display();
    const struct Move {
        const char* what;
        Window to;
        int counted;
    } moves[] = {
        {"the keys leave our window", None, 2},
        {"the keys come back to it", Window(window.winId()), 0},
        {"and leave it again", None, 2},
    };
    for (const Move& move : moves) {
        monitor.catchUp();
        monitor.takeInput();
        XSetInputFocus(display, move.to, RevertToNone, CurrentTime);
        injector.tapKey(XK_a);
        injector.tapKey(XK_b);
        XSync(display, False);
        monitor.catchUp();
        Counts taken;
        taken.add(monitor.takeInput());
        EXPECT_EQ(taken[InputEventKind::KeyDown], move.counted) << move.what;
        // Qt hears of it in the end.
        QWindow* const qtsFocus = move.to == None ? nullptr : &window;
        ASSERT_TRUE(waitUntil([&] { return QGuiApplication::focusWindow() == qtsFocus; })) << move.what;
    }
}

// Whatever moves the keys, the one account of where they go is what the server said last.
TEST(KeyboardFocus, followsTheFocusEventsOfOurWindowsAsTheServerMeansThem)
{
    const struct Step {
        const char* what;
        KeyboardFocus::Change change;
        bool ours;
    } steps[] = {
        {"the keys come to our window", {true, NotifyNormal, NotifyNonlinear}, true},
        {"they go into a window inside it", {false, NotifyNormal, NotifyInferior}, true},
        {"and back out of it", {true, NotifyNormal, NotifyInferior}, true},
        {"another program grabs the keyboard", {false, NotifyGrab, NotifyNonlinear}, false},
        {"the focus comes to our window meanwhile", {true, NotifyWhileGrabbed, NotifyNonlinear}, false},
        {"the grab ends", {true, NotifyUngrab, NotifyNonlinear}, true},
        {"the keys go to another program", {false, NotifyNormal, NotifyNonlinear}, false},
        {"the pointer rests in our window", {true, NotifyNormal, NotifyPointer}, false},
        {"the keys come from the desktop's root", {true, NotifyNormal, NotifyAncestor}, true},
        {"the window is unmapped", {false, NotifyNormal, NotifyAncestor}, false},
    };
    KeyboardFocus focus;
    for (const Step& step : steps) {
        focus.note(step.change);
        EXPECT_EQ(focus.ours(), step.ours) << step.what;
    }
}

// What the desktop sends a window its close button or Alt+F4 closes.
void closeThroughTheDesktop(Display* display, unsigned long window)
{
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = window;
    request.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    request.xclient.format = 32;
    request.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    request.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &request);
    XFlush(display);
}

// A window that only hides when closed, as a widget does.
class HidingWindow : public TextWindow {
protected:
    void closeEvent(QCloseEvent* event) override
    {
        event->ignore();
        hide();
    }
};

// However our window goes with the keys (the program hides it, the desktop closes it, the program closes it
// on its way out), the keys typed in it before are its own, also when read after, and those typed after
// count; Qt may keep the window as its focus window, yet it hears no more of the desktop's keyboard state.
TEST_F(InputMonitorTest, theKeysLeaveOurWindowHoweverItGoes)
{
    KeyboardStateMessages messages;
    ASSERT_TRUE(messages.known());
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    const struct Way {
        const char* what;
        std::function<void(HidingWindow&)> go;
    } ways[] = {
        {"hidden by the program", [](HidingWindow& window) { window.hide(); }},
        {"closed by the desktop",
         [&](HidingWindow& window) { closeThroughTheDesktop(injector.display(), window.winId()); }},
        {"closed by the program on its way out", [](HidingWindow&) {
             QEvent quit(QEvent::Quit);  // closes every window
             QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
         }},
    };
    for (const Way& way : ways) {
        HidingWindow window;
        window.setGeometry(100, 100, 200, 200);
        window.show();
        window.requestActivate();
        ASSERT_TRUE(waitUntil([&] { return QGuiApplication::focusWindow() == &window; })) << way.what;
        const Counts before = counts;
        injector.tapKey(XK_a);
        injector.tapKey(XK_b);
        injector.flush();
        ASSERT_TRUE(waitUntil([&] { return window.text == QStringLiteral("ab"); })) << way.what;
        injector.tapKey(XK_c);  // read after the window went, as a busy reader may
        XSync(injector.display(), False);
        way.go(window);
        ASSERT_TRUE(waitUntil([&] { return !window.isVisible(); })) << way.what;
        XSync(x11->display(), False);  // Qt's request to unmap it has reached the server
        // The keys typed after it went count, the sentinel's one among them.
        injector.tapKey(XK_d);
        ASSERT_TRUE(settle(InputEventKind::KeyDown, before[InputEventKind::KeyDown] + 1)) << way.what << counts;
        EXPECT_EQ(counts[InputEventKind::KeyDown], before[InputEventKind::KeyDown] + 2) << way.what;

        XSync(x11->display(), False);  // the narrowed selection has reached the server
        const int messagesBefore = messages.count;
        for (int i = 0; i < 5; ++i)
            injector.click(1);
        ASSERT_TRUE(settle(InputEventKind::KeyDown, before[InputEventKind::KeyDown] + 2)) << way.what;
        EXPECT_EQ(messages.count, messagesBefore) << way.what;
    }
}

// A key that a grab takes as it is pressed in our window reaches none of our windows, so it counts here: the
// desktop's Alt+F4 (a window manager's binding, which closes the window) counts once, the Alt alone none.
// A grab that comes after a key typed in our window (another program's once it was released, or one of
// ours, as a menu takes the keys, also while it is held) takes nothing: that key was our window's.
TEST_F(InputMonitorTest, aKeyAGrabTakesFromOurWindowAsItIsPressedCountsHereOnce)
{
    Display* display = injector.display();
    const struct Way {
        const char* what;
        std::function<void(HidingWindow& window, QWindow& menu)> press;
        int counted;
        QString typed;
    } ways[] = {
        {"the desktop's Alt+F4",
         [&](HidingWindow& window, QWindow&) {
             // As a window manager binds it: a passive grab on the root window, which closes the window.
             const int f4 = XKeysymToKeycode(display, XK_F4);
             XGrabKey(display, f4, Mod1Mask, DefaultRootWindow(display), False, GrabModeAsync, GrabModeAsync);
             injector.pressKey(XK_Alt_L, true);
             injector.tapKey(XK_F4);
             injector.pressKey(XK_Alt_L, false);
             closeThroughTheDesktop(display, window.winId());
             XUngrabKey(display, f4, Mod1Mask, DefaultRootWindow(display));
         },
         1, QString()},
        {"another program grabs the keyboard after a key typed",
         [&](HidingWindow&, QWindow&) {
             injector.tapKey(XK_a);
             XGrabKeyboard(display, DefaultRootWindow(display), False, GrabModeAsync, GrabModeAsync, CurrentTime);
             XUngrabKeyboard(display, CurrentTime);
         },
         0, QStringLiteral("a")},
        {"a menu of ours takes the keys while a key typed is held",
         [&](HidingWindow& window, QWindow& menu) {
             injector.pressKey(XK_a, true);
             injector.flush();
             ASSERT_TRUE(waitUntil([&] { return window.text == QStringLiteral("a"); }));
             menu.show();
             ASSERT_TRUE(waitUntil([&] { return menu.isExposed(); }));
             ASSERT_TRUE(menu.setKeyboardGrabEnabled(true));
             XSync(qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->display(), False);
             injector.pressKey(XK_a, false);
             injector.flush();
             menu.close();
         },
         0, QStringLiteral("a")},
    };
    for (const Way& way : ways) {
        HidingWindow window;
        window.setGeometry(100, 100, 200, 200);
        window.show();
        window.requestActivate();
        ASSERT_TRUE(waitUntil([&] { return QGuiApplication::focusWindow() == &window; })) << way.what;
        QWindow menu;
        menu.setFlags(Qt::Popup);
        menu.setGeometry(120, 120, 50, 50);
        menu.create();  // made before, as a menu opened a second time is
        const Counts before = counts;
        way.press(window, menu);
        injector.flush();
        if (!way.typed.isEmpty())
            ASSERT_TRUE(waitUntil([&] { return window.text == way.typed; })) << way.what;
        else
            ASSERT_TRUE(waitUntil([&] { return !window.isVisible(); })) << way.what;
        // The sentinel key goes elsewhere.
        injector.moveTo(20, 20);
        injector.focusRoot();
        injector.flush();
        ASSERT_TRUE(waitUntil([&] { return QGuiApplication::focusWindow() != &window; })) << way.what;
        ASSERT_TRUE(settle(InputEventKind::KeyDown, before[InputEventKind::KeyDown] + way.counted))
            << way.what << counts;
        // A key counted twice would let the sentinel's wait end before the sentinel's own count.
        monitor.catchUp();
        counts.add(monitor.takeInput());
        EXPECT_EQ(counts[InputEventKind::KeyDown], before[InputEventKind::KeyDown] + way.counted + 1) << way.what;
        EXPECT_EQ(window.text, way.typed) << way.what;
    }
}

// Rounds of one key tap, one left click, one scroll and one small move: four counted events each.
void injectRound(Display* display, KeyCode key, int i)
{
    XTestFakeKeyEvent(display, key, True, CurrentTime);
    XTestFakeKeyEvent(display, key, False, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XTestFakeButtonEvent(display, i % 2 ? 4 : 5, True, CurrentTime);
    XTestFakeButtonEvent(display, i % 2 ? 4 : 5, False, CurrentTime);
    XTestFakeRelativeMotionEvent(display, i % 2 ? 2 : -2, i % 2 ? 1 : -1, CurrentTime);
}

void expectRounds(const Counts& counts, int rounds)
{
    EXPECT_EQ(counts[InputEventKind::KeyDown], rounds) << counts;
    EXPECT_EQ(counts[InputEventKind::LeftMouseDown], rounds) << counts;
    EXPECT_EQ(counts[InputEventKind::ScrollWheel], rounds) << counts;
    EXPECT_EQ(counts[InputEventKind::MouseMove], rounds) << counts;
}

TEST_F(InputMonitorTest, aCatchUpCountsEverythingTheServerSentBeforeIt)
{
    // A burst: the reader reads it a pause at a time, so some of it waits on its socket at any moment.
    QObject::disconnect(takeOnAnnouncement);
    Display* display = injector.display();
    const KeyCode key = XKeysymToKeycode(display, XK_a);
    constexpr int rounds = 300;
    for (int i = 0; i < rounds; ++i)
        injectRound(display, key, i);
    // More than the reader's socket holds at once: the server keeps the rest until the reader reads.
    XSync(display, False);
    monitor.catchUp();
    counts.add(monitor.takeInput());
    expectRounds(counts, rounds);
}

// An event read late lies when it happened: the read that came soonest after its event matches the server's
// clock with ours.
TEST(ServerTimeMatch, placesEachEventAsLongBeforeItsReadAsTheServersTimesSay)
{
    const unsigned long beforeWrap = 0xfffffff0;
    const struct Step {
        const char* what;
        unsigned long serverTime;
        qint64 readMs;
        qint64 lateness;
    } steps[] = {
        {"the first read sets the match", 1000, 50'040, 0},
        {"a read as soon as the match", 1100, 50'140, 0},
        {"a read 300 ms late", 1200, 50'540, 300},
        {"a burst read together", 1250, 50'540, 250},
        {"a read sooner than the first: the new match", 2000, 51'000, 0},
        {"late after the new match", 2100, 51'300, 200},
        {"so late the clocks no longer match: the new match", 3000, 75'000, 0},
        {"a read on time 100 s on, within the drift let go", 103'000, 175'000, 0},
        {"then one 300 ms late", 103'100, 175'400, 300},
        {"the match before the server's clock wraps", beforeWrap, 200'000, 0},
        {"and an event after it, read 200 ms late", 3, 200'219, 200},
    };
    ServerTimeMatch match;
    for (const Step& step : steps)
        EXPECT_EQ(match.lateness(step.serverTime, step.readMs), step.lateness) << step.what;
}

qint64 residentKilobytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

// The main thread's pulse while something else goes on: the longest gap between two beats, and the
// resident memory now and then.
class Heartbeat {
public:
    Heartbeat()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_longestGapMs = std::max(m_longestGapMs, m_sinceLast.restart());
            if (m_sinceSample.hasExpired(500)) {
                m_rssKb.push_back(residentKilobytes());
                m_sinceSample.restart();
            }
        });
        m_sinceLast.start();
        m_sinceSample.start();
        m_timer.start();
    }
    qint64 longestGapMs() const { return m_longestGapMs; }
    const std::vector<qint64>& residentKb() const { return m_rssKb; }

private:
    QTimer m_timer;
    QElapsedTimer m_sinceLast;
    QElapsedTimer m_sinceSample;
    qint64 m_longestGapMs = 0;
    std::vector<qint64> m_rssKb;
};

TEST_F(InputMonitorTest, aFloodIsCountedExactlyWithFlatMemoryAndAMainThreadThatKeepsBeating)
{
    // 10,000 counted events a second for 10 s (a minute of it behaves the same, only longer), injected on
    // a connection and thread of their own while the main thread takes the counts as the tracker does.
    constexpr int eventsPerSecond = 10000;
    constexpr int seconds = 10;
    constexpr int rounds = eventsPerSecond * seconds / 4;
    constexpr int roundsPerFlush = 25;
    std::atomic<bool> injected{false};
    std::atomic<qint64> injectionMs{0};
    Heartbeat heartbeat;
    std::thread flood([&] {
        XInjector own;
        Display* display = own.display();
        const KeyCode key = XKeysymToKeycode(display, XK_a);
        QElapsedTimer elapsed;
        elapsed.start();
        for (int i = 0; i < rounds; ++i) {
            injectRound(display, key, i);
            if ((i + 1) % roundsPerFlush == 0) {
                XFlush(display);
                const qint64 dueMs = qint64(i + 1) * 4 * 1000 / eventsPerSecond;
                if (const qint64 ahead = dueMs - elapsed.elapsed(); ahead > 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(ahead));
            }
        }
        XSync(display, False);
        injectionMs = elapsed.elapsed();
        injected = true;
    });
    const bool allSeen = waitUntil([&] { return injected && counts[InputEventKind::MouseMove] >= rounds; }, 120000);
    flood.join();
    ASSERT_TRUE(allSeen) << counts;
    ASSERT_TRUE(settle(InputEventKind::RightMouseDown, 0)) << counts;
    std::cout << "flood: " << rounds * 4 << " events in " << injectionMs << " ms, longest main-thread gap "
              << heartbeat.longestGapMs() << " ms\n";

    expectRounds(counts, rounds);
    // Generous: a beat every 10 ms, on a machine that other work shares.
    EXPECT_LT(heartbeat.longestGapMs(), 2000);
    // Memory after the first seconds stays where it was: nothing grows with the number of events.
    const std::vector<qint64>& rss = heartbeat.residentKb();
    ASSERT_GE(rss.size(), 6u);
    const qint64 settled = rss[3];
    const qint64 highest = *std::max_element(rss.begin() + 3, rss.end());
    EXPECT_LT(highest - settled, 4096) << "resident " << settled << " kB at first, up to " << highest << " kB";
}

// The id of the input device named `name`, or 0.
int deviceNamed(Display* display, const char* name)
{
    int count = 0;
    XIDeviceInfo* devices = XIQueryDevice(display, XIAllDevices, &count);
    int id = 0;
    for (int i = 0; i < count; ++i) {
        if (std::strcmp(devices[i].name, name) == 0)
            id = devices[i].deviceid;
    }
    XIFreeDeviceInfo(devices);
    return id;
}

void changeHierarchy(Display* display, auto change)
{
    XIChangeHierarchy(display, reinterpret_cast<XIAnyHierarchyChangeInfo*>(&change), 1);
    XSync(display, False);
}

TEST_F(InputMonitorTest, devicesPluggedInAndOutInTheMiddleOfABurstAreCountedAndLoseNothing)
{
    Display* display = injector.display();
    const KeyCode key = XKeysymToKeycode(display, XK_a);
    int rounds = 0;
    const auto burst = [&] {
        for (int i = 0; i < 200; ++i)
            injectRound(display, key, rounds++);
        XFlush(display);
    };
    burst();
    // A new pair of master devices appears, and the injected input comes from it.
    char name[] = "plugged";
    changeHierarchy(display, XIAddMasterInfo{XIAddMaster, name, True, True});
    const int pointer = deviceNamed(display, "plugged pointer");
    const int keyboard = deviceNamed(display, "plugged keyboard");
    ASSERT_NE(pointer, 0);
    ASSERT_NE(keyboard, 0);
    changeHierarchy(display, XIAttachSlaveInfo{XIAttachSlave, deviceNamed(display, "Virtual core XTEST pointer"), pointer});
    changeHierarchy(display,
                    XIAttachSlaveInfo{XIAttachSlave, deviceNamed(display, "Virtual core XTEST keyboard"), keyboard});
    burst();
    // It goes away again mid-burst; its slaves go back to the core devices.
    changeHierarchy(display, XIRemoveMasterInfo{XIRemoveMaster, pointer, XIAttachToMaster,
                                                deviceNamed(display, "Virtual core pointer"),
                                                deviceNamed(display, "Virtual core keyboard")});
    burst();
    XSync(display, False);
    ASSERT_EQ(deviceNamed(display, "plugged pointer"), 0);
    ASSERT_TRUE(settle(InputEventKind::RightMouseDown, 0)) << counts;
    expectRounds(counts, rounds);
}

TEST_F(InputMonitorTest, keyboardMappingChangesInTheMiddleOfABurstKeepTheCountsExact)
{
    Display* display = injector.display();
    const KeyCode key = XKeysymToKeycode(display, XK_a);
    const KeyCode menu = XKeysymToKeycode(display, XK_Menu);
    ASSERT_NE(menu, 0);
    XModifierKeymap* original = XGetModifierMapping(display);
    int rounds = 0;
    const auto burst = [&] {
        for (int i = 0; i < 200; ++i)
            injectRound(display, key, rounds++);
        XFlush(display);
    };
    const auto tapMenu = [&] {
        XTestFakeKeyEvent(display, menu, True, CurrentTime);
        XTestFakeKeyEvent(display, menu, False, CurrentTime);
    };

    burst();
    // The keys of another key change.
    KeySym greek = XK_Greek_alpha;
    XChangeKeyboardMapping(display, XKeysymToKeycode(display, XK_q), 1, &greek, 1);
    burst();
    // Another layout, through the keyboard extension.
    ASSERT_TRUE(velmora::testing::run(QStringLiteral("setxkbmap"), {QStringLiteral("-layout"), QStringLiteral("de")}));
    burst();
    tapMenu();  // a key like any other, so far
    XFlush(display);
    // The reader learns the modifier keys by asking the server when told of a change, and the server
    // answers with the map as it is now: a reader still behind the layout change (a slow machine) would
    // already take the tap above for a modifier's. So the tap is counted before the map changes again.
    ASSERT_TRUE(waitUntil([&] { return counts[InputEventKind::KeyDown] == rounds + 1; })) << counts;
    // The Menu key becomes a modifier: from now on, pressed alone, it counts as nothing.
    XModifierKeymap* withMenu = XGetModifierMapping(display);
    withMenu = XInsertModifiermapEntry(withMenu, menu, Mod3MapIndex);
    ASSERT_EQ(XSetModifierMapping(display, withMenu), MappingSuccess);
    XFreeModifiermap(withMenu);
    burst();
    tapMenu();
    burst();
    ASSERT_TRUE(settle(InputEventKind::RightMouseDown, 0)) << counts;
    EXPECT_EQ(counts[InputEventKind::KeyDown], rounds + 1) << counts;
    EXPECT_EQ(counts[InputEventKind::LeftMouseDown], rounds) << counts;
    EXPECT_EQ(counts[InputEventKind::ScrollWheel], rounds) << counts;
    EXPECT_EQ(counts[InputEventKind::MouseMove], rounds) << counts;

    // The server is the other tests' too: as it was.
    ASSERT_TRUE(velmora::testing::run(QStringLiteral("setxkbmap"), {QStringLiteral("-layout"), QStringLiteral("us")}));
    EXPECT_EQ(XSetModifierMapping(display, original), MappingSuccess);
    XFreeModifiermap(original);
    injector.flush();
}

TEST(InputMonitorConnection, stopsWithAnErrorWhenTheDisplayGoesAwayAndTheProgramGoesOn)
{
    // Kept to the end of the process: the log backend writes to it until then.
    static auto* log = new std::ostringstream;
    velmora::logging::backend().setSinks({std::make_shared<spdlog::sinks::ostream_sink_st>(*log)});
    PrivateXServer server;
    ASSERT_TRUE(server.isRunning());
    X11InputMonitor monitor(server.name());
    QString reason;
    QObject::connect(&monitor, &InputMonitor::stopped, [&](const QString& why) { reason = why; });
    ASSERT_TRUE(monitor.start());

    server.kill();
    ASSERT_TRUE(waitUntil([&] { return !reason.isEmpty(); }));
    EXPECT_FALSE(monitor.isRunning());
    velmora::logging::flush();
    EXPECT_NE(log->str().find("was lost"), std::string::npos) << log->str();

    // A new start on the dead display fails cleanly; the monitor of the live display still works.
    QString error;
    EXPECT_FALSE(monitor.start(&error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(InputMonitorKinds, modifierKeysAloneAndOtherAxesAreNothing)
{
    std::bitset<256> modifiers;
    modifiers.set(50);
    unsigned char xy[1] = {0b01};
    unsigned char scrollAxes[1] = {0b1100};
    EXPECT_EQ(X11InputMonitor::kindOf(XI_RawKeyPress, 38, nullptr, 0, modifiers), InputEventKind::KeyDown);
    EXPECT_EQ(X11InputMonitor::kindOf(XI_RawKeyPress, 50, nullptr, 0, modifiers), std::nullopt);
    EXPECT_EQ(X11InputMonitor::kindOf(XI_RawMotion, 0, xy, 1, modifiers), InputEventKind::MouseMove);
    EXPECT_EQ(X11InputMonitor::kindOf(XI_RawMotion, 0, scrollAxes, 1, modifiers), std::nullopt);
    EXPECT_EQ(X11InputMonitor::kindOf(XI_RawMotion, 0, nullptr, 0, modifiers), std::nullopt);
    EXPECT_EQ(X11InputMonitor::kindOf(XI_RawButtonPress, 7, nullptr, 0, modifiers), InputEventKind::ScrollWheel);
    EXPECT_EQ(X11InputMonitor::kindOf(XI_RawButtonPress, 9, nullptr, 0, modifiers), std::nullopt);
}

TEST(InputTally, aTakerRacingTheCounterLosesNothingAndCountsNothingTwice)
{
    InputTally tally;
    constexpr int perKind = 200000;
    const qint64 start = 1804507170000;  // 30 s before a minute ends: the counts cross into the next one
    std::atomic<int> announcements{0};
    std::thread counter([&] {
        for (int i = 0; i < perKind; ++i) {
            for (int kind = 0; kind < InputTally::kKinds; ++kind) {
                if (tally.add(InputEventKind(kind), start + i / 4))
                    ++announcements;
            }
        }
    });
    std::array<long, InputTally::kKinds> taken{};
    std::map<qint64, long> byMinute;
    const auto takeAll = [&] {
        for (const InputArrivals::Count& c : tally.take().counts) {
            taken[std::size_t(c.kind)] += c.count;
            byMinute[c.minute] += c.count;
        }
    };
    int takes = 0;
    while (taken[InputTally::kKinds - 1] < perKind) {
        takeAll();
        ++takes;
    }
    counter.join();
    takeAll();
    for (long n : taken)
        EXPECT_EQ(n, perKind);
    // Each minute got the events that arrived in it.
    ASSERT_EQ(byMinute.size(), 2u);
    EXPECT_EQ(byMinute.begin()->second, 120000L * InputTally::kKinds);
    // Heard of once per take at most (and at least once).
    EXPECT_GE(announcements.load(), 1);
    EXPECT_LE(announcements.load(), takes + 2);
}

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    velmora::logging::setAsyncLoggingEnabled(false);
    PrivateXServer display;
    if (!display.isRunning()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    qputenv("DISPLAY", display.name());
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
