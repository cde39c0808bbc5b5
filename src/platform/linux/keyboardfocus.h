#pragma once
// Where the X server sends the keys: the window with the input focus, asked of the server itself on the
// input reader's own connection, whatever moved the focus (the window manager closing or hiding a window,
// another program, a click, Qt) and whether or not Qt has noticed yet. The answer holds for one read of the
// reader's events: what was pressed together went to the same place. Used on one thread only.
#include <QString>

#include <optional>

using Display = struct _XDisplay;

namespace velmora::platform {

// The ids of the windows one X client creates: its resource-id base and mask.
struct XClientIds {
    unsigned long base = 0;
    unsigned long mask = 0;
    bool created(unsigned long window) const { return window != 0 && (window & ~mask) == base; }
    // Qt's own connection's, when the program runs on Qt's X11 platform on the display `displayName`.
    static std::optional<XClientIds> ofQtOn(const QString& displayName);
};

class KeyboardFocus {
public:
    enum class Holder { OurWindow, UnderThePointer, Elsewhere };

    // `program`: the client whose windows are this program's; none when no window is.
    KeyboardFocus(Display* display, std::optional<XClientIds> program) : m_display(display), m_program(program) {}

    // A new read of events begins: the focus is asked again when a key needs it.
    void forget() { m_holder.reset(); }
    // Who gets the keys: a window of the program, whatever window is under the pointer (the focus is the
    // pointer's root), or anything else (another program's window, or no window).
    Holder holder();

private:
    Display* m_display;
    const std::optional<XClientIds> m_program;
    std::optional<Holder> m_holder;
};

}  // namespace velmora::platform
