#pragma once
// Where a screen may start the keys as it shows. A tab switch leaves them on the tab's button, whichever way
// it came (a click, Return on the button, an arrow); Tab leads on from there.
class QWidget;

namespace velmora::widgets {

// Whether `screen` may start the keys on a control of its own: nothing in its window holds them, or they are
// in `screen` already.
bool keysAreFreeFor(const QWidget* screen);

}  // namespace velmora::widgets
