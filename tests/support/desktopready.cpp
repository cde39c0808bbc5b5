// Waits until the X display named by $DISPLAY has a window manager (_NET_SUPPORTING_WM_CHECK on the root
// window), a system tray (an owner of _NET_SYSTEM_TRAY_S<screen>) and the work area that the window manager
// leaves beside its panel (_NET_WORKAREA, smaller than the screen once the panel has taken its strip): a
// program started after that finds all three, and places its windows in the area that stays. Exits 0 then, 1
// when they are not there within the seconds given (30 by default), saying which is missing. With a second
// argument "window-manager" it waits for the window manager alone (a desktop whose tray comes later).
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <poll.h>

namespace {

// Whether the root window holds at least `least` items of `type` under `property`.
bool rootHolds(Display* display, Atom property, Atom type, unsigned long least)
{
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, DefaultRootWindow(display), property, 0, long(least), False, type, &actualType,
                       &format, &count, &remaining, &data);
    if (data)
        XFree(data);
    return count >= least;
}

// Whether the first workspace's work area (x, y, width, height) leaves out a strip of the screen.
bool panelTakesAStrip(Display* display, Atom workArea)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, DefaultRootWindow(display), workArea, 0, 4, False, XA_CARDINAL, &type, &format,
                       &count, &remaining, &data);
    bool smaller = false;
    if (data && format == 32 && count >= 4) {
        const auto* area = reinterpret_cast<const unsigned long*>(data);  // Xlib hands 32-bit items as longs
        smaller = area[2] < unsigned(DisplayWidth(display, DefaultScreen(display)))
                  || area[3] < unsigned(DisplayHeight(display, DefaultScreen(display)));
    }
    if (data)
        XFree(data);
    return smaller;
}

}  // namespace

int main(int argc, char** argv)
{
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 30;
    const bool windowManagerAlone = argc > 2 && std::string(argv[2]) == "window-manager";
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "desktop-ready: cannot open the display\n");
        return 1;
    }
    // Listening before looking: a change between the look and the wait still wakes the wait. The window
    // manager sets its property on the root window; a tray announces itself to the root window (MANAGER).
    XSelectInput(display, DefaultRootWindow(display), PropertyChangeMask | StructureNotifyMask);
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const std::string trayName = "_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(display));
    const Atom tray = XInternAtom(display, trayName.c_str(), False);
    const Atom workArea = XInternAtom(display, "_NET_WORKAREA", False);  // x, y, width, height per desktop
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    bool managed = false;
    bool trayed = false;
    bool ready = false;
    while (!(ready = (managed = rootHolds(display, check, XA_WINDOW, 1))
                     && (windowManagerAlone
                         || ((trayed = XGetSelectionOwner(display, tray) != None) && panelTakesAStrip(display, workArea))))) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        if (XPending(display) == 0) {
            pollfd connection{ConnectionNumber(display), POLLIN, 0};
            poll(&connection, 1, int(left.count()));
        }
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
        }
    }
    XCloseDisplay(display);
    if (!ready)
        std::fprintf(stderr, "desktop-ready: after %d s: %s\n", seconds,
                     !managed  ? "no window manager"
                     : !trayed ? "a window manager, no tray"
                               : "a window manager and a tray, whose strip the work area does not leave out");
    return ready ? 0 : 1;
}
