/*
 * Decides from the window's remembered focus widget, which may exist even while the window is
 * inactive.
 */
#include "widgets/startingkeys.h"

#include <QWidget>

namespace velmora::widgets {

bool keysAreFreeFor(const QWidget* screen)
{
    const QWidget* holder = screen->window()->focusWidget();
    return !holder || screen->isAncestorOf(holder);
}

}  // namespace velmora::widgets
