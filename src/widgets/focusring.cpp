#include "widgets/focusring.h"

#include <QPainter>

namespace velmora::widgets {

QColor focusRingColor() { return QColor(0x4A, 0x90, 0xD9); }

void paintFocusRing(QPainter& painter, const QRectF& rect, qreal radius)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(focusRingColor(), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(rect.adjusted(-2, -2, 2, 2), radius + 2, radius + 2);
    painter.restore();
}

}  // namespace velmora::widgets
