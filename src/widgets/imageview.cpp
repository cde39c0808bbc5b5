/*
 * Paints one image centred in the widget, optionally rotated and clipped to a bordered circle.
 * Setters store their value and ask for a repaint, except the preferred size, which concerns the
 * layout. All drawing happens in paintEvent() from that stored state.
 */
#include "widgets/imageview.h"

#include <QPainter>
#include <QPainterPath>

namespace velmora::widgets {

ImageView::ImageView(QWidget* parent)
    : QWidget(parent)
{
}

void ImageView::setImage(const QImage& image)
{
    m_image = image;
    update();
}

void ImageView::setCircular(bool circular, double borderWidth, const QColor& borderColor)
{
    m_circular = circular;
    m_borderWidth = borderWidth;
    m_borderColor = borderColor;
    update();
}

void ImageView::setRotation(double degrees)
{
    m_rotation = degrees;
    update();
}

void ImageView::setPreferredSize(QSize size)
{
    m_preferredSize = size;
    updateGeometry();
}

QSize ImageView::sizeHint() const { return m_preferredSize.isValid() ? m_preferredSize : QWidget::sizeHint(); }

QSize ImageView::pictureSize() const
{
    // Before any resize, size() is only Qt's default, so a valid hint is preferred. A 40 x 40 view
    // at scale 1.5 gives 60 x 60 pixels.
    const QSize shown = testAttribute(Qt::WA_Resized) || !sizeHint().isValid() ? size() : sizeHint();
    return (QSizeF(shown) * devicePixelRatioF()).toSize();
}

QRectF ImageView::imageRect() const
{
    if (m_image.isNull())
        return {};
    // A 200 x 100 image in a 100 x 100 view scales to 100 x 50 and sits at (0, 25).
    const QSizeF scaled = QSizeF(m_image.size()).scaled(size(), Qt::KeepAspectRatio);
    return QRectF(QPointF((width() - scaled.width()) / 2.0, (height() - scaled.height()) / 2.0), scaled);
}

void ImageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_rotation != 0.0) {
        const QPointF centre(width() / 2.0, height() / 2.0);
        // QPainter rotates about its origin, so the origin moves to the centre for the turn and
        // back afterwards.
        painter.translate(centre);
        painter.rotate(m_rotation);
        painter.translate(-centre);
    }
    // A pen straddles its path. Insetting by half the border, 2 for a width of 4, keeps the whole
    // stroke inside the widget.
    const QRectF circle = QRectF(rect()).adjusted(m_borderWidth / 2, m_borderWidth / 2, -m_borderWidth / 2,
                                                  -m_borderWidth / 2);
    if (m_circular) {
        QPainterPath clip;
        clip.addEllipse(circle);
        painter.setClipPath(clip);
    }
    // In circular mode the image is stretched over the full rectangle, so one that isn't shaped
    // like the view loses its aspect.
    if (!m_image.isNull())
        painter.drawImage(m_circular ? QRectF(rect()) : imageRect(), m_image);
    if (m_circular && m_borderWidth > 0.0) {
        // The clip follows the middle of the border and would cut off the stroke's outer half.
        painter.setClipping(false);
        painter.setPen(QPen(m_borderColor, m_borderWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(circle);
    }
}

}  // namespace velmora::widgets
