/*
 * Paints a white ellipse filling the widget, behind a child image that is centred again on every
 * resize.
 */
#include "widgets/taskiconimageview.h"

#include "widgets/imageview.h"

#include <QPainter>

namespace velmora::widgets {

TaskIconImageView::TaskIconImageView(QWidget* parent)
    : QWidget(parent)
    , m_imageView(new ImageView(this))
{
}

void TaskIconImageView::resizeEvent(QResizeEvent* event)
{
    // A badge of 100 by 80 gets an icon of 70 by 56 at (15, 12).
    const QSizeF icon = QSizeF(size()) * 0.7;
    const QPointF origin((width() - icon.width()) / 2.0, (height() - icon.height()) / 2.0);
    m_imageView->setGeometry(QRectF(origin, icon).toRect());
    QWidget::resizeEvent(event);
}

void TaskIconImageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(rect()));
}

}  // namespace velmora::widgets
