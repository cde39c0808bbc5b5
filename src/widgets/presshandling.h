#pragma once
// How the program takes presses of keys and mouse buttons, on every window: Return and Enter press the
// focused button as Space does; a held key or shortcut acts once, also when the platform misses its repeats;
// a burst of presses or clicks acts once, where it began, also in a menu or dropdown it opened; after a click
// the keys rest on a control, and stay in a question that waits for its answer.
namespace velmora {
class Clock;
}

namespace velmora::widgets {

// Called once, with the program's style, before the first window is made. `clock`: its monotonic time
// measures bursts when the input comes without the display's times.
void installPressHandling(Clock& clock);
void installPressHandling();

}  // namespace velmora::widgets
