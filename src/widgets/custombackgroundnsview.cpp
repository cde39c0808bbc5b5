/*
 * Paints a widget's background, either an image or a flat colour, clipped to rounded corners when
 * the radius is above zero. The setters store a value and ask for a repaint; the image's place is
 * computed at each paint, so it follows the widget's size. The variants at the end swallow mouse
 * events or preset the rounding.
 */
#include "widgets/custombackgroundnsview.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace velmora::widgets {

CustomBackgroundNSView::CustomBackgroundNSView(QWidget* parent)
    : QWidget(parent)
{
}

void CustomBackgroundNSView::setBackgroundColor(std::optional<QColor> color)
{
    m_backgroundColor = color;
    update();
}

void CustomBackgroundNSView::setBackgroundImage(const QImage& image)
{
    m_backgroundImage = image;
    applyBackgroundImage();
}

void CustomBackgroundNSView::setShouldOnlyResizeAspectImage(bool fit)
{
    m_shouldOnlyResizeAspectImage = fit;
    applyBackgroundImage();
}

void CustomBackgroundNSView::applyBackgroundImage()
{
    update();
}

void CustomBackgroundNSView::setBackgroundCornerRadius(double radius)
{
    m_cornerRadius = radius;
    update();
}

QRectF CustomBackgroundNSView::backgroundImageRect() const
{
    if (m_backgroundImage.isNull())
        return {};
    const QSizeF imageSize = m_backgroundImage.size();
    // A 200x100 image in a 100x100 widget becomes 100x50 at (0, 25) when fitted, leaving bands,
    // and 200x100 at (-50, 0) when filling, its sides cut by the widget's edges.
    const QSizeF scaled = imageSize.scaled(size(), m_shouldOnlyResizeAspectImage ? Qt::KeepAspectRatio
                                                                                 : Qt::KeepAspectRatioByExpanding);
    return QRectF(QPointF((width() - scaled.width()) / 2.0, (height() - scaled.height()) / 2.0), scaled);
}

void CustomBackgroundNSView::paintEvent(QPaintEvent*)
{
    // Past this return at least one of the two is set, which is what lets the colour branch below
    // dereference the optional.
    if (m_backgroundImage.isNull() && !m_backgroundColor)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_cornerRadius > 0.0) {
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
        painter.setClipPath(clip);
    }
    if (!m_backgroundImage.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(backgroundImageRect(), m_backgroundImage);
    } else {
        painter.fillRect(rect(), *m_backgroundColor);
    }
}

// An accepted mouse event goes no further; an ignored one would be passed on to the parent widget.
void DisableUIEventBackgroundView::mousePressEvent(QMouseEvent* event) { event->accept(); }
void DisableUIEventBackgroundView::mouseMoveEvent(QMouseEvent* event) { event->accept(); }
void DisableUIEventBackgroundView::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }
void DisableUIEventBackgroundView::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

CornorBackgroundView::CornorBackgroundView(QWidget* parent)
    : CustomBackgroundNSView(parent)
{
    setBackgroundCornerRadius(10.0);
}

}  // namespace velmora::widgets
