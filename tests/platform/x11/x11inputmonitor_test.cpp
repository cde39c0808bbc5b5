// The input monitor on an X server of the test's own (so no other test's input mixes in), with input
// injected through XTEST.
#include "foundation/log.h"
#include "foundation/private/logbackend.h"
#include "platform/linux/x11inputmonitor.h"
#include "xtestsupport.h"

#include <QGuiApplication>
#include <QWindow>
#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
// After gtest: X's macros (None, ...) clash with its names.
#include <X11/extensions/XI2.h>
#include <X11/keysym.h>

#include <array>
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
    void count(InputEventKind kind) { ++byKind[static_cast<size_t>(kind)]; }
};

class InputMonitorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(injector.isOpen());
        QObject::connect(&monitor, &InputMonitor::inputEvent, [this](InputEventKind kind) { counts.count(kind); });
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
    injector.focusRoot();
    injector.moveTo(200, 200);
    injector.flush();
    ASSERT_TRUE(waitUntil([&] { return window.pointerInside && !QGuiApplication::focusWindow(); }));
    const Counts before = counts;
    injector.click(1);
    injector.click(3);
    injector.click(4);
    injector.moveBy(2, 2);
    ASSERT_TRUE(settle(InputEventKind::KeyDown, before[InputEventKind::KeyDown]));
    EXPECT_EQ(counts[InputEventKind::LeftMouseDown], before[InputEventKind::LeftMouseDown]);
    EXPECT_EQ(counts[InputEventKind::RightMouseDown], before[InputEventKind::RightMouseDown]);
    EXPECT_EQ(counts[InputEventKind::ScrollWheel], before[InputEventKind::ScrollWheel]);
    EXPECT_EQ(counts[InputEventKind::MouseMove], before[InputEventKind::MouseMove]);
}

TEST_F(InputMonitorTest, aReceiverMayRestartItInTheMiddleOfABurst)
{
    bool restarted = false;
    QObject::connect(&monitor, &InputMonitor::inputEvent, [&] {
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
