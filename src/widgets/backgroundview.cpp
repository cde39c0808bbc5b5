/*
 * Paints a widget's background from a stored colour or image, optionally clipped to rounded
 * corners. The setters only store a value and schedule a repaint; the image's place is worked out
 * from the current size at each paint, so resizing needs no extra step.
 */
#include "widgets/backgroundview.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace velmora::widgets {

BackgroundView::BackgroundView(QWidget* parent)
    : QWidget(parent)
{
}

void BackgroundView::setBackgroundColor(std::optional<QColor> color)
{
    m_backgroundColor = color;
    update();
}

void BackgroundView::setBackgroundImage(const QImage& image)
{
    m_backgroundImage = image;
    applyBackgroundImage();
}

void BackgroundView::setShouldOnlyResizeAspectImage(bool fit)
{
    m_shouldOnlyResizeAspectImage = fit;
    applyBackgroundImage();
}

// Called by both image setters after they store their value. An override must call this one or
// update() itself, or the change is not painted.
void BackgroundView::applyBackgroundImage()
{
    update();
}

void BackgroundView::setBackgroundCornerRadius(double radius)
{
    m_cornerRadius = radius;
    update();
}

QRectF BackgroundView::backgroundImageRect() const
{
    if (m_backgroundImage.isNull())
        return {};
    const QSizeF imageSize = m_backgroundImage.size();
    // For a 100x100 image in a 200x100 view, fitting gives 100x100 at (50, 0); filling gives
    // 200x200 at (0, -50), and the view cuts off what hangs over.
    const QSizeF scaled = imageSize.scaled(size(), m_shouldOnlyResizeAspectImage ? Qt::KeepAspectRatio
                                                                                 : Qt::KeepAspectRatioByExpanding);
    return QRectF(QPointF((width() - scaled.width()) / 2.0, (height() - scaled.height()) / 2.0), scaled);
}

void BackgroundView::paintEvent(QPaintEvent*)
{
    if (m_backgroundImage.isNull() && !m_backgroundColor)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The clip follows the view's rectangle, not the image's, so a fitted image smaller than the
    // view may keep square corners.
    if (m_cornerRadius > 0.0) {
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
        painter.setClipPath(clip);
    }
    if (!m_backgroundImage.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(backgroundImageRect(), m_backgroundImage);
    } else {
        // The early return above guarantees a colour here, since there is no image.
        painter.fillRect(rect(), *m_backgroundColor);
    }
}

// A plain widget ignores mouse events, which passes them to its parent; accepting them ends that.
void DisableUIEventBackgroundView::mousePressEvent(QMouseEvent* event) { event->accept(); }
void DisableUIEventBackgroundView::mouseMoveEvent(QMouseEvent* event) { event->accept(); }
void DisableUIEventBackgroundView::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }
void DisableUIEventBackgroundView::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

RoundedBackgroundView::RoundedBackgroundView(QWidget* parent)
    : BackgroundView(parent)
{
    setBackgroundCornerRadius(10.0);
}

}  // namespace velmora::widgets
