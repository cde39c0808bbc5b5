/*
 * Hands the wheel to one ancestor after another while scrolling is switched off, and accepts the
 * event only if one of them took it.
 */
#include "ui/teams/disablablescrollview.h"

#include <QCoreApplication>
#include <QWheelEvent>

namespace velmora {

DisablableScrollView::DisablableScrollView(QWidget* parent) : QScrollArea(parent) {}

void DisablableScrollView::wheelEvent(QWheelEvent* event)
{
    if (m_scrollingEnabled) {
        QScrollArea::wheelEvent(event);
        return;
    }
    // The wheel goes to the views behind, nearest first, until one takes it.
    for (QWidget* behind = parentWidget(); behind; behind = behind->parentWidget()) {
        // The local position differs for each receiver, so each ancestor gets its own copy.
        QWheelEvent passed(behind->mapFromGlobal(event->globalPosition()), event->globalPosition(), event->pixelDelta(),
                           event->angleDelta(), event->buttons(), event->modifiers(), event->phase(),
                           event->inverted(), event->source());
        // Events start out accepted; without this, an ancestor that leaves the event untouched
        // would count as having taken it.
        passed.ignore();
        QCoreApplication::sendEvent(behind, &passed);
        if (passed.isAccepted()) {
            event->accept();
            return;
        }
        if (behind->isWindow())
            break;
    }
    event->ignore();
}

}  // namespace velmora
