#include "xtestsupport.h"

#include <QFile>
#include <QRandomGenerator>
#include <QThread>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <csignal>
#include <sys/prctl.h>

namespace velmora::testing {
namespace {
// A test that ends abruptly (a crash, a sanitizer's report) takes its helper programs with it: left
// running, they would hold the test's output open and keep the test runner waiting until its time limit.
void endsWithTheTest(QProcess& process)
{
    process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
}
}  // namespace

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
    // The number is drawn from a range far above the ones `-displayfd` hands out from 0 upwards: a server
    // that a test kills frees its number at once, and a test that then checks the display is gone must not
    // meet another test's new server there. A number already taken makes Xvfb exit; another is drawn then.
    for (int attempt = 0; attempt < 20 && m_name.isEmpty(); ++attempt)
        start(QRandomGenerator::global()->bounded(firstDisplayNumber, lastDisplayNumber));
}

void PrivateXServer::start(int number)
{
    // -displayfd 1: the server writes its number to its output once it accepts clients.
    // -noreset: without it the server resets when its last client leaves, refusing connections meanwhile.
    m_process.setStandardErrorFile(QProcess::nullDevice());
    endsWithTheTest(m_process);
    m_process.start(QStringLiteral("Xvfb"), {QStringLiteral(":%1").arg(number), QStringLiteral("-displayfd"),
                                             QStringLiteral("1"), QStringLiteral("-noreset"), QStringLiteral("-screen"),
                                             QStringLiteral("0"), QStringLiteral("800x600x24"),
                                             QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    QDeadlineTimer deadline(10000);
    while (!m_process.canReadLine() && !deadline.hasExpired() && m_process.state() != QProcess::NotRunning)
        m_process.waitForReadyRead(100);
    const QByteArray answer = m_process.readLine().trimmed();
    if (answer == QByteArray::number(number)) {
        m_name = ':' + answer;
        return;
    }
    kill();
}

PrivateXServer::~PrivateXServer() { kill(); }

void PrivateXServer::kill()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    m_process.waitForFinished(5000);
    // A killed server leaves its lock and socket files behind; with numbers drawn at random they would pile up.
    if (!m_name.isEmpty()) {
        const QString number = QString::fromLatin1(m_name.mid(1));
        QFile::remove(QStringLiteral("/tmp/.X%1-lock").arg(number));
        QFile::remove(QStringLiteral("/tmp/.X11-unix/X%1").arg(number));
    }
}

WindowManager::WindowManager()
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.setStandardOutputFile(QProcess::nullDevice());
    endsWithTheTest(m_process);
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
    endsWithTheTest(m_process);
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
