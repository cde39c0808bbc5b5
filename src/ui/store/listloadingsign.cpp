/*
 * Keeps a small fixed-size sign in the middle of its parent: the constructor starts watching the
 * parent's events, each resize centres the sign again, and setShown() centres it before it
 * switches the animation.
 */
#include "ui/store/listloadingsign.h"

#include <QEvent>

namespace velmora::storeui {

namespace {
constexpr int kSide = 40;
}

ListLoadingSign::ListLoadingSign(QWidget* area) : widgets::Rainbow(area)
{
    setObjectName(QStringLiteral("listLoadingSign"));
    setAccessibleName(QStringLiteral("Loading"));
    setFixedSize(kSide, kSide);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
    area->installEventFilter(this);
}

void ListLoadingSign::setShown(bool shown)
{
    centre();
    setAnimate(shown);
    if (shown)
        raise();
}

bool ListLoadingSign::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        centre();
    // The resize is only observed and passed on, so the area still handles it.
    return widgets::Rainbow::eventFilter(watched, event);
}

void ListLoadingSign::centre()
{
    // In an area of 500 by 300 the 40-pixel sign lands at 230, 130.
    if (QWidget* area = parentWidget())
        move((area->width() - width()) / 2, (area->height() - height()) / 2);
}

}  // namespace velmora::storeui
