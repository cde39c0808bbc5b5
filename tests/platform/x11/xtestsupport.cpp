#include "xtestsupport.h"

#include <QThread>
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
    m_process.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                             QStringLiteral("0"), QStringLiteral("800x600x24"), QStringLiteral("-nolisten"),
                                             QStringLiteral("tcp")});
    m_process.setStandardErrorFile(QProcess::nullDevice());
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

void XInjector::flush() { XSync(m_display, False); }

}  // namespace velmora::testing
