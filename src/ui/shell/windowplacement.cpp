/*
 * Works out window frames from plain rectangles; popoverFrame() and resizedFrame() pick a position
 * and leave the limits to keptInside().
 */
#include "ui/shell/windowplacement.h"

#include <algorithm>

namespace velmora::WindowPlacement {

bool hangsBelow(const QRect& anchor, const QRect& available)
{
    return anchor.y() + anchor.height() / 2 <= available.y() + available.height() / 2;
}

QRect keptInside(QRect frame, const QRect& available)
{
    if (!available.isValid())
        return frame;
    frame.setWidth(std::min(frame.width(), available.width()));
    frame.setHeight(std::min(frame.height(), available.height()));
    // QRect::right() is left + width - 1, hence the + 1: with a 1920 wide area at 0 and a 400 wide
    // frame, x is at most 1919 + 1 - 400 = 1520. Shrinking first keeps the upper bound from
    // falling below the lower one, which std::clamp requires.
    const int x = std::clamp(frame.x(), available.left(), available.right() + 1 - frame.width());
    const int y = std::clamp(frame.y(), available.top(), available.bottom() + 1 - frame.height());
    frame.moveTo(x, y);
    return frame;
}

QRect popoverFrame(const QRect& anchor, QSize size, const QRect& available)
{
    const int x = anchor.x() + anchor.width() / 2 - size.width() / 2;
    const int y = hangsBelow(anchor, available) ? anchor.bottom() + 1 : anchor.top() - size.height();
    return keptInside(QRect(QPoint(x, y), size), available);
}

QRect resizedFrame(const QRect& current, QSize size, const QRect& available, bool hangsBelowTray)
{
    QRect frame(QPoint(current.left(), current.top()), size);
    if (!hangsBelowTray)
        frame.moveBottom(current.bottom());
    return keptInside(frame, available);
}

}  // namespace velmora::WindowPlacement
