/*
 * Runs three animations whose values are fractions of the strip, and turns them into two bar
 * positions whenever it paints. Starting sets off the endless first sweep together with a one-shot
 * lead-in for the second bar; when the lead-in finishes, the second endless sweep takes over. Each
 * value change asks for a repaint, and painting reads the animations' state, so no position is
 * stored.
 */
#include "widgets/shootingstars.h"

#include <QPainter>
#include <QVariantAnimation>

namespace velmora::widgets {

namespace {
constexpr int animationDuration = 1000;  // ms per sweep
// Half of a sweep, so the second bar begins its own sweep when the first is 500 ms into its 1000.
constexpr int leadInDuration = 500;
}  // namespace

ShootingStars::ShootingStars(QWidget* parent)
    : IndeterminateAnimation(parent)
    , m_animation1(sweep(this))
    , m_animation2(sweep(this))
    , m_tempAnimation(new QVariantAnimation(this))
{
    // The sweeps run over 0..1 of the strip; the ends are worked out from the size at paint time.
    m_tempAnimation->setStartValue(0.0);
    m_tempAnimation->setEndValue(1.0);
    m_tempAnimation->setDuration(leadInDuration);
    m_tempAnimation->setEasingCurve(QEasingCurve::InQuad);
    connect(m_tempAnimation, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    connect(m_tempAnimation, &QVariantAnimation::finished, this, [this] {
        if (animate())
            m_animation2->start();
    });
}

QVariantAnimation* ShootingStars::sweep(QObject* parent)
{
    auto* animation = new QVariantAnimation(parent);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(animationDuration);
    animation->setEasingCurve(QEasingCurve::InQuad);
    animation->setLoopCount(-1);
    connect(animation, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    return animation;
}

QSizeF ShootingStars::starSize() const { return QSizeF(1.5 * height(), height()); }

double ShootingStars::starCentre1() const
{
    const double h = height();
    if (m_animation1->state() != QAbstractAnimation::Running)
        return h / 2.0;
    const double t = m_animation1->currentValue().toDouble();
    // Starts at -h, which hides the bar left of the strip: at 200 by 4 the centre runs from -4 to
    // 180, and the bar is 6 wide.
    return -h + t * (0.9 * width() + h);
}

double ShootingStars::starCentre2() const
{
    const double middle = width() / 2.0;
    if (m_animation2->state() == QAbstractAnimation::Running) {
        const double t = m_animation2->currentValue().toDouble();
        return -height() + t * (0.9 * width() + height());
    }
    // During the lead-in the bar leaves its resting place for the right edge: in a strip 200 wide,
    // from 100 to 200.
    if (m_tempAnimation->state() == QAbstractAnimation::Running)
        return middle + m_tempAnimation->currentValue().toDouble() * (width() - middle);
    return middle;
}

void ShootingStars::paintIndicator(QPainter& painter)
{
    const QSizeF size = starSize();
    painter.setPen(Qt::NoPen);
    painter.setBrush(foreground());
    for (double centre : {starCentre1(), starCentre2()})
        painter.drawRect(QRectF(centre - size.width() / 2.0, 0.0, size.width(), size.height()));
}

void ShootingStars::startAnimating()
{
    m_animation1->start();
    m_tempAnimation->start();
}

void ShootingStars::stopAnimating()
{
    m_animation1->stop();
    m_animation2->stop();
    m_tempAnimation->stop();
    // The stopped bars go to their resting places, which no value change would paint.
    update();
}

}  // namespace velmora::widgets
