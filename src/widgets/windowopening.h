#pragma once
// Opening a window of the program near the window that asked for it: centred over the opener's window (or,
// without one, over the screen under the pointer), inside that screen's available area, then brought to the
// front with the keyboard focus.
#include <QRect>

class QWidget;

namespace velmora::widgets {

// The frame of a window of `size` centred over `opener`, moved inside `available`.
QRect frameNear(const QRect& opener, QSize size, const QRect& available);

void showNear(QWidget* window, const QWidget* opener);

}  // namespace velmora::widgets
