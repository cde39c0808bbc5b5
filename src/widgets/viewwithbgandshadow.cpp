/*
 * Paints a rounded panel and leaves the shadow to a graphics effect, which works from the painted
 * pixels and therefore follows the rounded corners.
 */
#include "widgets/viewwithbgandshadow.h"

#include "foundation/constants.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>

namespace velmora::widgets {

ViewWithBGAndShadow::ViewWithBGAndShadow(QWidget* parent)
    : QWidget(parent)
{
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(2.0);
    shadow->setColor(QColor(0, 0, 0, 51));  // black at opacity 0.2
    shadow->setOffset(0.0, 3.0);
    setGraphicsEffect(shadow);
}

void ViewWithBGAndShadow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // With no pen the shape is fill alone; the default pen would draw an outline around it.
    painter.setPen(Qt::NoPen);
    painter.setBrush(namedColor(QStringLiteral("bottom-bar-color")));
    painter.drawRoundedRect(QRectF(rect()), 6.0, 6.0);
}

}  // namespace velmora::widgets
