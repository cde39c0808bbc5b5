#include "widgets/selectalltextonmousedowntextfield.h"

#include <QMouseEvent>

namespace velmora::widgets {

void SelectAllTextOnMouseDownTextField::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    setFocus(Qt::MouseFocusReason);
    selectAll();
}

void SelectAllTextOnMouseDownTextField::mouseMoveEvent(QMouseEvent* event)
{
    // A drag after the click would otherwise replace the whole-text selection.
    event->accept();
}

}  // namespace velmora::widgets
