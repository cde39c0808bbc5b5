#pragma once
// Where the master window goes: hanging from the tray icon (or the cursor), inside the screen's
// available area, keeping the edge that faces the tray icon when it changes size.
#include <QRect>

namespace velmora::WindowPlacement {

// Whether a window opened at `anchor` hangs below it (tray at the top of the screen) or stands above it.
bool hangsBelow(const QRect& anchor, const QRect& available);

// The frame of a window of `size` opened at `anchor`: centred on it horizontally, against its edge that
// faces the middle of the screen, moved inside `available`.
QRect popoverFrame(const QRect& anchor, QSize size, const QRect& available);

// `current` resized to `size`: the left edge stays, so does the top edge when the window hangs below the
// tray and the bottom edge otherwise; then moved inside `available`.
QRect resizedFrame(const QRect& current, QSize size, const QRect& available, bool hangsBelowTray);

// `frame` moved (not resized, unless it is larger) so that it lies inside `available`.
QRect keptInside(QRect frame, const QRect& available);

}  // namespace velmora::WindowPlacement
