#pragma once
// What the X11 tests share: an X server of their own, input injected through XTEST, and waiting for a
// condition with a deadline.
#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>

#include <functional>

using Display = struct _XDisplay;

namespace velmora::testing {

// Runs the event loop until `condition` holds or `timeoutMs` passes; answers the condition.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 10000);

// An Xvfb of the test's own, on a free display number.
class PrivateXServer {
public:
    PrivateXServer();
    ~PrivateXServer();
    bool isRunning() const { return m_process.state() == QProcess::Running && !m_name.isEmpty(); }
    QByteArray name() const { return m_name; }
    // Ends the server at once, as a crash would.
    void kill();

private:
    QProcess m_process;
    QByteArray m_name;
};

// A window manager (jwm) on $DISPLAY, running once the constructor returns.
class WindowManager {
public:
    WindowManager();
    ~WindowManager();
    bool isRunning() const { return m_running; }

private:
    QProcess m_process;
    bool m_running = false;
};

// Another program's windows, all of one WM_CLASS, mapped once the constructor returns.
class TestWindows {
public:
    TestWindows(const QString& windowClass, int count = 1);
    ~TestWindows();
    qint64 pid() const { return m_process.processId(); }
    QString executable() const;
    unsigned long window(int index) const { return m_windows.value(index); }
    void kill();

private:
    QProcess m_process;
    QList<unsigned long> m_windows;
};

// Runs a program, with the event loop going on, and answers whether it ended well within the time limit.
bool run(const QString& program, const QStringList& arguments);

// Input made through the XTEST extension, as if from a real device.
class XInjector {
public:
    explicit XInjector(const QByteArray& display = {});
    ~XInjector();
    bool isOpen() const { return m_display != nullptr; }
    Display* display() const { return m_display; }

    void tapKey(unsigned long keysym);
    void pressKey(unsigned long keysym, bool down);
    void click(unsigned button);
    void moveBy(int dx, int dy);
    void moveTo(int x, int y);
    // Gives the keyboard focus to whatever window is under the pointer.
    void focusRoot();
    // Makes `window` the active one as a window manager would announce it, without asking any.
    void announceActive(unsigned long window);
    // The id of a window that existed and is gone.
    unsigned long vanishedWindow();
    void flush();

private:
    Display* m_display = nullptr;
};

}  // namespace velmora::testing
