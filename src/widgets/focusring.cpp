#include "widgets/focusring.h"

#include "widgets/readablecolour.h"

#include <QPainter>

namespace velmora::widgets {

QColor focusRingColor() { return QColor(0x4A, 0x90, 0xD9); }

QColor focusRingColor(const QColor& behind) { return readableShade(focusRingColor(), behind, readableLargeContrast); }

void paintFocusRing(QPainter& painter, const QRectF& rect, qreal radius)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(focusRingColor(), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(rect.adjusted(-2, -2, 2, 2), radius + 2, radius + 2);
    painter.restore();
}

void paintFocusRingInside(QPainter& painter, const QRectF& rect, qreal radius, const QColor& behind)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(focusRingColor(behind), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(rect.adjusted(1, 1, -1, -1), std::max<qreal>(0, radius - 1), std::max<qreal>(0, radius - 1));
    painter.restore();
}

}  // namespace velmora::widgets
