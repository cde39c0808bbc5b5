#pragma once
// The ring round the control that holds the keyboard focus, for controls that paint themselves.
#include <QColor>
#include <QRectF>

class QPainter;

namespace velmora::widgets {

QColor focusRingColor();
// The ring's colour where it is drawn over `behind`: focusRingColor(), or the nearest shade of it that stands
// out from `behind` (3:1, as for any part of a control a user must see).
QColor focusRingColor(const QColor& behind);
// A 2-pixel ring just outside `rect`, its corners rounded by `radius`.
void paintFocusRing(QPainter& painter, const QRectF& rect, qreal radius);
// A 2-pixel ring just inside `rect`, for a control that has no room round it, drawn over `behind`.
void paintFocusRingInside(QPainter& painter, const QRectF& rect, qreal radius, const QColor& behind);

}  // namespace velmora::widgets
