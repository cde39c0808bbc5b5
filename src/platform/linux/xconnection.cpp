#include "platform/linux/xconnection.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace velmora::platform {
namespace {

// Xlib's error handler is one for the whole process; ours answers for our connections and hands the
// others to whoever had it before (the default one would end the process on a vanished window). The
// handlers run on the thread that used the display, so the list is guarded.
std::recursive_mutex& registryMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

std::vector<XConnection*>& connections()
{
    static std::vector<XConnection*> list;
    return list;
}
XErrorHandler previousHandler = nullptr;
XIOErrorHandler previousIOHandler = nullptr;

XConnection* connectionOf(Display* display)
{
    for (XConnection* connection : connections()) {
        if (connection->display() == display)
            return connection;
    }
    return nullptr;
}

}  // namespace

struct XConnectionHandlers {
    static int onError(Display* display, XErrorEvent* error)
    {
        std::unique_lock lock(registryMutex());
        if (XConnection* connection = connectionOf(display)) {
            if (connection->m_error == 0)
                connection->m_error = error->error_code;
            return 0;
        }
        const XErrorHandler previous = previousHandler;
        lock.unlock();
        return previous ? previous(display, error) : 0;
    }

    // Xlib's default (and Qt's) ends the process here, before the display's own exit handler could.
    static int onIOError(Display* display)
    {
        std::unique_lock lock(registryMutex());
        if (connectionOf(display))
            return 0;
        const XIOErrorHandler previous = previousIOHandler;
        lock.unlock();
        return previous ? previous(display) : 0;
    }

    // Both handlers are process-wide: put ours back if someone (Qt opening its display) replaced them.
    static void install()
    {
        if (XErrorHandler previous = XSetErrorHandler(&onError); previous != &onError)
            previousHandler = previous;
        if (XIOErrorHandler previous = XSetIOErrorHandler(&onIOError); previous != &onIOError)
            previousIOHandler = previous;
    }

    // Returning instead of exiting leaves the display unusable; its owner notices isLost() and stops.
    static void onLost(Display*, void* connection) { static_cast<XConnection*>(connection)->m_lost = true; }
};

XConnection::XConnection(const QByteArray& name)
{
    m_display = XOpenDisplay(name.isEmpty() ? nullptr : name.constData());
    if (!m_display)
        return;
    m_name = QString::fromLocal8Bit(DisplayString(m_display));
    XSetIOErrorExitHandler(m_display, &XConnectionHandlers::onLost, this);
    std::lock_guard lock(registryMutex());
    XConnectionHandlers::install();
    connections().push_back(this);
}

XConnection::~XConnection()
{
    if (!m_display)
        return;
    // Still ours while it closes: closing a display whose server just went away fails there.
    XCloseDisplay(m_display);
    std::lock_guard lock(registryMutex());
    auto& list = connections();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

int XConnection::fileDescriptor() const { return m_display ? ConnectionNumber(m_display) : -1; }

int XConnection::takeError() { return std::exchange(m_error, 0); }

}  // namespace velmora::platform
