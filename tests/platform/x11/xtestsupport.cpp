#include "xtestsupport.h"

#include <QThread>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace velmora::testing {

bool waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

PrivateXServer::PrivateXServer()
{
    // -displayfd 1: the server picks a free number and writes it to its output once it accepts clients.
    // -noreset: without it the server resets when its last client leaves, refusing connections meanwhile.
    m_process.setStandardErrorFile(QProcess::nullDevice());
    m_process.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"),
                                             QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("800x600x24"),
                                             QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    QDeadlineTimer deadline(10000);
    while (!m_process.canReadLine() && !deadline.hasExpired() && m_process.state() != QProcess::NotRunning)
        m_process.waitForReadyRead(100);
    const QByteArray number = m_process.readLine().trimmed();
    if (!number.isEmpty())
        m_name = ':' + number;
}

PrivateXServer::~PrivateXServer() { kill(); }

void PrivateXServer::kill()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    m_process.waitForFinished(5000);
}

WindowManager::WindowManager()
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.start(QStringLiteral("jwm"), {});
    XInjector probe;
    if (!probe.isOpen())
        return;
    const Atom check = XInternAtom(probe.display(), "_NET_SUPPORTING_WM_CHECK", False);
    m_running = waitUntil([&] {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long remaining = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(probe.display(), DefaultRootWindow(probe.display()), check, 0, 1, False, XA_WINDOW, &type,
                           &format, &count, &remaining, &data);
        if (data)
            XFree(data);
        return count == 1;
    });
}

WindowManager::~WindowManager()
{
    m_process.terminate();
    if (!m_process.waitForFinished(3000))
        m_process.kill();
    m_process.waitForFinished(3000);
}

TestWindows::TestWindows(const QString& windowClass, int count)
{
    m_process.start(QStringLiteral(VELMORA_TEST_WINDOW), {windowClass, QString::number(count)});
    QDeadlineTimer deadline(10000);
    while (m_windows.size() < count && !deadline.hasExpired() && m_process.state() != QProcess::NotRunning) {
        if (!m_process.canReadLine()) {
            m_process.waitForReadyRead(100);
            continue;
        }
        m_windows << m_process.readLine().trimmed().toULong();
    }
}

TestWindows::~TestWindows() { kill(); }

QString TestWindows::executable() const { return QStringLiteral(VELMORA_TEST_WINDOW); }

void TestWindows::kill()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    m_process.waitForFinished(5000);
}

bool run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, arguments);
    // The event loop goes on meanwhile, so what the program makes happen is seen as it happens.
    return waitUntil([&] { return process.state() == QProcess::NotRunning; }, 15000)
        && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

XInjector::XInjector(const QByteArray& display) : m_display(XOpenDisplay(display.isEmpty() ? nullptr : display.constData())) {}

XInjector::~XInjector()
{
    if (m_display)
        XCloseDisplay(m_display);
}

void XInjector::pressKey(unsigned long keysym, bool down)
{
    XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, keysym), down ? True : False, CurrentTime);
}

void XInjector::tapKey(unsigned long keysym)
{
    pressKey(keysym, true);
    pressKey(keysym, false);
}

void XInjector::click(unsigned button)
{
    XTestFakeButtonEvent(m_display, button, True, CurrentTime);
    XTestFakeButtonEvent(m_display, button, False, CurrentTime);
}

void XInjector::moveBy(int dx, int dy) { XTestFakeRelativeMotionEvent(m_display, dx, dy, CurrentTime); }

void XInjector::moveTo(int x, int y) { XTestFakeMotionEvent(m_display, -1, x, y, CurrentTime); }

void XInjector::focusRoot() { XSetInputFocus(m_display, PointerRoot, RevertToPointerRoot, CurrentTime); }

void XInjector::announceActive(unsigned long window)
{
    const Atom active = XInternAtom(m_display, "_NET_ACTIVE_WINDOW", False);
    XChangeProperty(m_display, DefaultRootWindow(m_display), active, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&window), 1);
    XSync(m_display, False);
}

unsigned long XInjector::vanishedWindow()
{
    const Window window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow(m_display, window);
    XSync(m_display, False);
    return window;
}

void XInjector::flush() { XSync(m_display, False); }

}  // namespace velmora::testing
