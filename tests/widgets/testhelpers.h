#pragma once
// Pointer hover for widgets under the offscreen platform, where no real pointer moves.
#include <QCoreApplication>
#include <QEnterEvent>
#include <QWidget>

namespace velmora::widgets::test {

inline void hoverEnter(QWidget* widget)
{
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(widget, &enter);
}

inline void hoverLeave(QWidget* widget)
{
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &leave);
}

// Runs everything already handed to the main queue.
inline void drainMainQueue()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

}  // namespace velmora::widgets::test
