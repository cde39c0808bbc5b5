#include "platform/linux/x11virtualdesktops.h"

#include "platform/linux/xproperty.h"

#include <QGuiApplication>
#include <QWindow>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <optional>

namespace velmora::platform {
namespace {

constexpr unsigned long onAllWorkspaces = 0xFFFFFFFF;
// The request comes from the user's own action (a click on the tray icon), as a pager's would: window
// managers that hold back an application's requests for the focus grant this one.
constexpr long sourceUserAction = 2;

Display* toolkitDisplay()
{
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

Atom atom(Display* display, const char* name) { return XInternAtom(display, name, False); }

std::optional<unsigned long> firstItem(Display* display, Window window, const char* property)
{
    const auto items = longProperty(display, window, atom(display, property));
    return items.empty() ? std::nullopt : std::optional(items.front());
}

std::optional<unsigned long> currentWorkspace(Display* display)
{
    return firstItem(display, DefaultRootWindow(display), "_NET_CURRENT_DESKTOP");
}

void sendToWindowManager(Display* display, Window window, const char* message, long first, long second)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = atom(display, message);
    event.xclient.format = 32;
    event.xclient.data.l[0] = first;
    event.xclient.data.l[1] = second;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

}  // namespace

bool X11VirtualDesktops::showsOnCurrentWorkspace(const QWindow& window) const
{
    Display* display = toolkitDisplay();
    if (!display || !window.handle())
        return true;
    const Window id = window.winId();
    // Mapped inside a frame the window manager took off the screen: another workspace's, or minimised.
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, id, &attributes) && attributes.map_state == IsUnviewable)
        return false;
    const auto current = currentWorkspace(display);
    const auto workspace = firstItem(display, id, "_NET_WM_DESKTOP");
    if (current && workspace && *workspace != onAllWorkspaces && *workspace != *current)
        return false;
    const auto states = longProperty(display, id, atom(display, "_NET_WM_STATE"));
    return std::find(states.begin(), states.end(), atom(display, "_NET_WM_STATE_HIDDEN")) == states.end();
}

bool X11VirtualDesktops::isMapped(const QWindow& window) const
{
    Display* display = toolkitDisplay();
    if (!display || !window.handle())
        return window.isVisible() && window.isExposed();
    // Over the toolkit's connection: after whatever it asked of the window so far.
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window.winId(), &attributes) && attributes.map_state == IsViewable;
}

void X11VirtualDesktops::bringToCurrentWorkspace(QWindow& window)
{
    // A window the desktop minimised is not shown minimised again: the toolkit maps it as it last knew it.
    if (window.windowStates() & Qt::WindowMinimized)
        window.setWindowStates(window.windowStates() & ~Qt::WindowMinimized);
    Display* display = toolkitDisplay();
    if (!display)
        return;
    const Window id = window.winId();
    const auto current = currentWorkspace(display);
    if (current) {
        // Before the toolkit maps it: the window manager reads the workspace from the window as it takes
        // it. A window manager that still holds the window (one hidden on another workspace, which the
        // toolkit's withdrawal did not reach) moves it on the request.
        const long workspace = long(*current);
        XChangeProperty(display, id, atom(display, "_NET_WM_DESKTOP"), XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&workspace), 1);
        sendToWindowManager(display, id, "_NET_WM_DESKTOP", workspace, sourceUserAction);
    }
    // Activation also takes a minimised window out of its icon.
    sendToWindowManager(display, id, "_NET_ACTIVE_WINDOW", sourceUserAction, CurrentTime);
    XFlush(display);
}

}  // namespace velmora::platform
