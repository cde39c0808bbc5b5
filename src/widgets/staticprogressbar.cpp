/*
 * Keeps a percentage and two colours and paints a rounded track with a rounded bar over it. Both
 * ways of setting the percentage meet in applyProgress, which also picks the bar's colour by
 * level, so a bar colour set by hand lasts until the next percentage.
 */
#include "widgets/staticprogressbar.h"

#include "foundation/constants.h"

#include <QPainter>

#include <algorithm>

namespace velmora::widgets {

StaticProgressBar::StaticProgressBar(QWidget* parent)
    : QWidget(parent)
{
    // Replaces the header's initial values: a new bar stands at 2 % in the low colour.
    setProgress(2.0);
}

void StaticProgressBar::setBackgroundLayerFillColor(const QColor& color)
{
    m_backgroundLayerFillColor = color;
    update();
}

void StaticProgressBar::setForegroundLayerFillColor(const QColor& color)
{
    m_foregroundLayerFillColor = color;
    update();
}

void StaticProgressBar::setProgress(double value) { applyProgress(value, 33.0, 66.0); }
void StaticProgressBar::setStrengthProgress(double value) { applyProgress(value, 50.0, 100.0); }

void StaticProgressBar::applyProgress(double value, double mediumFrom, double highFrom)
{
    // No upper limit here: 150 is kept and reported by progress(), and barRect cuts the width.
    m_progress = value > 0.0 ? value : 0.0;  // NaN fails the comparison too
    if (m_progress >= highFrom)
        m_foregroundLayerFillColor = highValueBarColor();
    else if (m_progress >= mediumFrom)
        m_foregroundLayerFillColor = mediumValueBarColor();
    else
        m_foregroundLayerFillColor = lowValueBarColor();
    update();
}

QRectF StaticProgressBar::trackRect() const
{
    const double h = height();
    // Margins of 0.275 above and below centre the 0.45: at height 8 the track runs from 2.2 to
    // 5.8.
    return QRectF(0.0, 0.275 * h, std::max(0, width() - 1), 0.45 * h);
}

QRectF StaticProgressBar::barRect() const
{
    const double barWidth = std::min(double(width()), width() * m_progress / 100.0);
    return QRectF(0.0, 0.0, barWidth, height());
}

void StaticProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF track = trackRect();
    painter.setBrush(m_backgroundLayerFillColor);
    painter.drawRoundedRect(track, track.height() / 2.0, track.height() / 2.0);
    const QRectF bar = barRect();
    if (bar.width() > 0.0) {
        painter.setBrush(m_foregroundLayerFillColor);
        painter.drawRoundedRect(bar, height() / 2.0, height() / 2.0);
    }
}

}  // namespace velmora::widgets
