/*
 * Stacks a needle image over a dial background and turns the needle by an animation whose values
 * are angles in degrees. A new angle starts from wherever the needle is drawn now, so it can
 * interrupt an earlier turn.
 */
#include "widgets/speedometerview.h"

#include "widgets/imageview.h"
#include "widgets/widgetimages.h"

#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace velmora::widgets {

SpeedoMeterView::SpeedoMeterView(QWidget* parent)
    : BackgroundView(parent)
    , m_needleView(new ImageView(this))
    , m_animation(new QVariantAnimation(this))
{
    setBackgroundImage(namedImage(QStringLiteral("speedometer-dial"), QSize(400, 400)));
    setShouldOnlyResizeAspectImage(true);
    m_needleView->setImage(namedImage(QStringLiteral("speedometer-needle"), QSize(400, 400)));
    m_animation->setDuration(250);
    m_animation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { m_needleView->setRotation(value.toDouble()); });
}

void SpeedoMeterView::rotateNeedle(double degrees)
{
    if (!std::isfinite(degrees))
        return;
    m_targetAngle = degrees;
    // Stopped before the hidden case too, or an unfinished turn would go on overwriting the angle
    // set directly.
    m_animation->stop();
    if (!isVisible()) {
        m_needleView->setRotation(degrees);
        return;
    }
    m_animation->setStartValue(m_needleView->rotation());
    m_animation->setEndValue(degrees);
    m_animation->start();
}

void SpeedoMeterView::resizeEvent(QResizeEvent* event)
{
    // The needle's image is as large as the dial, its foot at the centre of both.
    const int side = std::min(width(), height());
    // The largest centred square: 300 by 200 gives side 200 at (50, 0).
    m_needleView->setGeometry((width() - side) / 2, (height() - side) / 2, side, side);
    BackgroundView::resizeEvent(event);
}

}  // namespace velmora::widgets
