// A program with windows of a given WM_CLASS for the workspace tests: velmora_test_window CLASS [COUNT].
// Prints the id of each window, one a line, once they are mapped, then waits to be killed.
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 1;
    std::string windowClass = argv[1];
    std::string instance = windowClass;
    for (char& c : instance)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const int count = argc > 2 ? std::atoi(argv[2]) : 1;
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    const unsigned long pid = static_cast<unsigned long>(getpid());
    for (int i = 0; i < count; ++i) {
        const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 10 + 40 * i, 10, 200, 150, 0, 0, 0xffffff);
        XClassHint hint{instance.data(), windowClass.data()};
        XSetClassHint(display, window, &hint);
        XWMHints hints{};
        hints.flags = InputHint;
        hints.input = True;
        XSetWMHints(display, window, &hints);
        XStoreName(display, window, (windowClass + " " + std::to_string(i)).c_str());
        XChangeProperty(display, window, pidAtom, XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
        XMapWindow(display, window);
        std::printf("%lu\n", window);
    }
    XSync(display, False);
    std::fflush(stdout);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
    }
}
