/*
 * Works out where a window goes and then shows it there. showNear() picks the screen and the
 * rectangle to centre over; frameNear() does the arithmetic on plain rectangles, without a widget.
 */
#include "widgets/windowopening.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace velmora::widgets {

QRect frameNear(const QRect& opener, QSize size, const QRect& available)
{
    QRect frame(QPoint(0, 0), size);
    frame.moveCenter(opener.center());
    if (!available.isValid())
        return frame;
    // QRect::right() is left + width - 1, hence the + 1. With an area 1920 wide from 0, a frame
    // 400 wide gets lastLeft 1520. One 2000 wide would get -80; max() raises that to 0, which
    // keeps the bounds of clamp() in order and the window's top left corner in view.
    const int lastLeft = std::max(available.left(), available.right() + 1 - frame.width());
    const int lastTop = std::max(available.top(), available.bottom() + 1 - frame.height());
    frame.moveLeft(std::clamp(frame.left(), available.left(), lastLeft));
    frame.moveTop(std::clamp(frame.top(), available.top(), lastTop));
    return frame;
}

void showNear(QWidget* window, const QWidget* opener)
{
    const QWidget* openerWindow = opener ? opener->window() : nullptr;
    // A hidden opener counts as none, so the screen under the pointer is used.
    if (openerWindow && !openerWindow->isVisible())
        openerWindow = nullptr;
    QScreen* screen = openerWindow ? openerWindow->screen() : QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    const QRect around = openerWindow ? openerWindow->frameGeometry() : available;
    // The style can change the size hint, so it has to be applied before the hint is read.
    window->ensurePolished();
    const QSize size = window->isWindow() && window->testAttribute(Qt::WA_Resized) ? window->size() : window->sizeHint();
    window->move(frameNear(around, size, available).topLeft());
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace velmora::widgets
