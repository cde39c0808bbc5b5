/*
 * Draws bars around a circle and turns the wheel by whole bars rather than smoothly. The setters
 * that change the look store a value and rebuild three parallel lists of angles, opacities and
 * turns in applyAppearance; the looping animation picks a step, and painting turns the wheel by
 * that entry. The lists therefore have to stay equally long and non-empty, with the step inside
 * them.
 */
#include "widgets/spinner.h"

#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora::widgets {

Spinner::Spinner(QWidget* parent)
    : IndeterminateAnimation(parent)
    , m_animation(new QVariantAnimation(this))
{
    m_animation->setLoopCount(-1);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(int(m_duration * 1000.0));
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        const int count = int(m_keyFrameValues.size());
        // With ten bars 0.37 gives step 3; the end value 1.0 would give 10 and is held at 9.
        const int step = std::clamp(int(value.toDouble() * count), 0, std::max(0, count - 1));
        if (step != m_step) {
            m_step = step;
            update();
        }
    });
    applyAppearance();
}

void Spinner::setStarSize(const QSizeF& size)
{
    m_starSize = QSizeF(clampForDrawing(size.width(), 0.0, 1e4), clampForDrawing(size.height(), 0.0, 1e4));
    applyAppearance();
}

void Spinner::setRoundedCorners(bool rounded)
{
    m_roundedCorners = rounded;
    applyAppearance();
}

void Spinner::setDistance(double distance)
{
    m_distance = clampForDrawing(distance, -1e4, 1e4);
    applyAppearance();
}

void Spinner::setStarCount(int count)
{
    // Above 360 the whole-degree step would be 0 and the loop in applyAppearance would not end; a
    // count of 0 would divide by zero.
    m_starCount = std::clamp(count, 1, 360);
    applyAppearance();
}

void Spinner::setDuration(double seconds)
{
    if (std::isfinite(seconds) && seconds > 0.0)
        m_duration = std::max(seconds, 0.01);
    m_animation->setDuration(std::max(1, int(m_duration * 1000.0)));
}

void Spinner::setClockwise(bool clockwise)
{
    m_clockwise = clockwise;
    applyAppearance();
}

void Spinner::applyAppearance()
{
    m_barAngles.clear();
    m_barOpacities.clear();
    m_keyFrameValues.clear();
    const int step = 360 / m_starCount;  // whole degrees, at least 1
    // Ten bars stand at 0, 36, 72 and so on, with opacities 1.0, 0.9, 0.8 down to 0.1.
    for (int angle = 0; angle < 360; angle += step) {
        const double radians = angle * std::numbers::pi / 180.0;
        m_keyFrameValues.append(m_clockwise ? -radians : radians);
        m_barAngles.append(m_clockwise ? -angle : angle);
        m_barOpacities.append(double(float(360 - angle) / 360.0f));
    }
    // Fewer bars may leave the step past the end: step 9 of ten becomes 3 when four remain.
    m_step = std::min(m_step, int(m_keyFrameValues.size()) - 1);
    IndeterminateAnimation::applyAppearance();
}

void Spinner::paintIndicator(QPainter& painter)
{
    painter.save();
    painter.translate(width() / 2.0, height() / 2.0);
    // The whole wheel turns back by the current step so the brightest bar moves round.
    if (m_animation->state() == QAbstractAnimation::Running && m_step >= 0)
        painter.rotate(-m_keyFrameValues[m_step] * 180.0 / std::numbers::pi);
    painter.setPen(Qt::NoPen);
    const double radius = m_roundedCorners ? m_starSize.width() * 0.5 : 0.0;
    for (qsizetype i = 0; i < m_barAngles.size(); ++i) {
        painter.save();
        painter.rotate(m_barAngles[i]);
        painter.setOpacity(m_barOpacities[i]);
        painter.setBrush(foreground());
        // Upright above the centre before the rotation: by default 6 wide, from 35 to 20 above it.
        const QRectF bar(-m_starSize.width() / 2.0, -(m_distance + m_starSize.height()), m_starSize.width(),
                         m_starSize.height());
        painter.drawRoundedRect(bar, radius, radius);
        painter.restore();
    }
    painter.restore();
}

void Spinner::startAnimating()
{
    m_step = 0;
    m_animation->start();
}

void Spinner::stopAnimating()
{
    m_animation->stop();
    update();
}

}  // namespace velmora::widgets
