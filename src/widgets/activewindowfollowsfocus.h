#pragma once
// Which window takes the keys, as the widgets see it, follows the window that has the keyboard. Qt 6.4 on
// X11 misses one case: a window hidden and shown again before its loss of the focus has been settled (a
// tenth of a second) gets the keyboard back, but the widgets keep no active window, so nothing in it has
// the focus and Tab moves nothing.
namespace velmora::widgets {

// Called once, before the first window is made.
void installActiveWindowFollowsFocus();

}  // namespace velmora::widgets
