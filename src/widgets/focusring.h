#pragma once
// The ring round the control that holds the keyboard focus, for controls that paint themselves.
#include <QColor>
#include <QRectF>

class QPainter;

namespace velmora::widgets {

QColor focusRingColor();
// A 2-pixel ring just outside `rect`, its corners rounded by `radius`.
void paintFocusRing(QPainter& painter, const QRectF& rect, qreal radius);

}  // namespace velmora::widgets
