/*
 * Holds the colours, radius and running state that the indicators share, and paints the background
 * before handing the same antialiased painter to paintIndicator(). The setters store their value
 * before they call a virtual hook, so an override reads the new one.
 */
#include "widgets/pkbaseview.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace velmora::widgets {

double clampForDrawing(double value, double low, double high)
{
    // std::clamp would let NaN through, as comparisons with it are false.
    if (std::isnan(value))
        return low;
    return std::clamp(value, low, high);
}

PKBaseView::PKBaseView(QWidget* parent)
    : QWidget(parent)
    , m_background(QColor::fromRgbF(88.3f / 256.0f, 104.4f / 256.0f, 118.5f / 256.0f))
    , m_foreground(QColor::fromRgbF(66.3f / 256.0f, 173.7f / 256.0f, 106.4f / 256.0f))
{
}

void PKBaseView::setBackground(const QColor& color)
{
    m_background = color;
    applyAppearance();
}

void PKBaseView::setForeground(const QColor& color)
{
    m_foreground = color;
    applyAppearance();
}

void PKBaseView::setCornerRadius(double radius)
{
    m_cornerRadius = std::isfinite(radius) ? std::max(0.0, radius) : 0.0;
    applyAppearance();
}

void PKBaseView::applyAppearance() { update(); }

void PKBaseView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_background.alpha() > 0) {
        const double radius = backgroundCornerRadius();
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_background);
        // The pen and brush set here stay on the painter, but only when a background was drawn, so
        // an indicator has to set its own.
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
    }
    paintIndicator(painter);
}

void IndeterminateAnimation::setAnimate(bool animate)
{
    const bool old = m_animate;
    m_animate = animate;  // stored first: a stop callback already reads the new value
    if (old == animate)
        return;
    if (animate) {
        setHidden(false);
        startAnimating();
    } else {
        // Hiding comes first, so stopAnimating() runs with the view already hidden.
        if (!m_displayAfterAnimationEnds)
            setHidden(true);
        stopAnimating();
    }
}

void DeterminateAnimation::setProgress(double progress)
{
    m_progress = progress;
    progressChanged();
}

}  // namespace velmora::widgets
