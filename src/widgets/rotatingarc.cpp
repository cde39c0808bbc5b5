/*
 * Paints a faint circle with a stronger arc over it, turned by a looping animation whose value is
 * the angle in degrees. Each new value asks for a repaint, and paintIndicator reads the angle back
 * from the animation, so no angle is stored here. The setters store their value and go through
 * applyAppearance.
 */
#include "widgets/rotatingarc.h"

#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <numbers>

namespace velmora::widgets {

RotatingArc::RotatingArc(QWidget* parent)
    : IndeterminateAnimation(parent)
    , m_rotationAnimation(new QVariantAnimation(this))
{
    // One radian every 0.25 s.
    m_rotationAnimation->setStartValue(0.0);
    // 360 looks the same as 0, so the loop restarts without a jump.
    m_rotationAnimation->setEndValue(360.0);
    // 250 ms times 2π, cut to 1570 ms for a full turn.
    m_rotationAnimation->setDuration(int(250.0 * 2.0 * std::numbers::pi));
    m_rotationAnimation->setLoopCount(-1);
    connect(m_rotationAnimation, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void RotatingArc::setStrokeWidth(double width)
{
    m_strokeWidth = clampForDrawing(width, 0.0, 1e4);
    applyAppearance();
}

void RotatingArc::setArcLength(int percent)
{
    m_arcLength = std::clamp(percent, 0, 100);
    applyAppearance();
}

void RotatingArc::setClockWise(bool clockWise)
{
    m_clockWise = clockWise;
    applyAppearance();
}

void RotatingArc::applyAppearance()
{
    m_circleAlpha = 0.4;
    IndeterminateAnimation::applyAppearance();
}

void RotatingArc::paintIndicator(QPainter& painter)
{
    const double r = radius();
    // The radius comes from the width alone: a width of 40 gives 15, which leaves 5 px on each
    // side for half the stroke.
    const QRectF circle(width() / 2.0 - r, height() / 2.0 - r, 2.0 * r, 2.0 * r);
    QColor faint = foreground();
    faint.setAlphaF(float(m_circleAlpha));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(faint, m_strokeWidth));
    painter.drawEllipse(circle);

    if (m_arcLength <= 0)
        return;
    painter.save();
    // At rest the painter is not turned, and the arc starts at three o'clock.
    if (m_rotationAnimation->state() == QAbstractAnimation::Running) {
        const double turned = m_rotationAnimation->currentValue().toDouble();
        painter.translate(circle.center());
        painter.rotate(m_turnsClockwise ? turned : -turned);
        painter.translate(-circle.center());
    }
    painter.setPen(QPen(foreground(), m_strokeWidth, Qt::SolidLine, Qt::FlatCap));
    if (m_arcLength >= 100)
        painter.drawEllipse(circle);
    else
        painter.drawArc(circle, 0, -int(arcSpan() * 16.0));  // negative spans run clockwise
    painter.restore();
}

void RotatingArc::startAnimating()
{
    // Taken once per start, so a change of clockWise during the motion waits for the next start
    // instead of making the arc jump to the mirrored angle.
    m_turnsClockwise = m_clockWise;
    m_rotationAnimation->start();
}

void RotatingArc::stopAnimating()
{
    m_rotationAnimation->stop();
    // A stopped animation sends no further value, so the unturned arc has to be asked for here.
    update();
}

}  // namespace velmora::widgets
