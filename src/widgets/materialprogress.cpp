/*
 * Draws a spinning arc whose two ends chase each other around a ring, plus a variant that changes
 * colour between cycles. One animation runs a stroke cycle from 0 to 1, which strokeStart() and
 * strokeEnd() turn into arc ends; a second one rotates the whole ring. At the end of each cycle
 * strokeCycleDidStop() moves the base rotation on and starts the next cycle, so the arc seems to
 * go on without a break. paintIndicator() reads both animations at paint time.
 */
#include "widgets/materialprogress.h"

#include "widgets/readablecolour.h"

#include <QEasingCurve>
#include <QPainter>
#include <QRandomGenerator>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora::widgets {

namespace {
constexpr double fullTurn = 2.0 * std::numbers::pi;
constexpr double visibleFraction = 0.8;
constexpr int strokeCycleMs = 1500;

// One half of the cycle: 0 to 0.8 with ease-in-ease-out over [from, from + 0.5] of the cycle.
double strokePhase(double cycle, double from)
{
    // The clamp holds the value at 0 before its half and at 0.8 after it. For from = 0, cycle
    // 0.125 gives t = 0.25, eased to 0.0625, so 0.05 of a turn; cycle 0.25 gives 0.4.
    const double t = std::clamp((cycle - from) * 2.0, 0.0, 1.0);
    return visibleFraction * QEasingCurve(QEasingCurve::InOutCubic).valueForProgress(t);
}
}  // namespace

MaterialProgress::MaterialProgress(QWidget* parent)
    : IndeterminateAnimation(parent)
    , m_animationGroup(new QVariantAnimation(this))
    , m_rotationAnimation(new QVariantAnimation(this))
    , m_strokeColor(foreground())
{
    m_animationGroup->setStartValue(0.0);
    m_animationGroup->setEndValue(1.0);
    m_animationGroup->setDuration(strokeCycleMs);
    connect(m_animationGroup, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    // The group has no loop count, since each cycle has to finish for the rotation to be carried
    // over.
    connect(m_animationGroup, &QVariantAnimation::finished, this, &MaterialProgress::strokeCycleDidStop);

    // One radian every 0.75 s.
    m_rotationAnimation->setStartValue(0.0);
    m_rotationAnimation->setEndValue(fullTurn);
    // 750 ms times 2 pi is about 4712 ms for a full turn.
    m_rotationAnimation->setDuration(int(750.0 * fullTurn));
    // -1 loops until stopped.
    m_rotationAnimation->setLoopCount(-1);
    connect(m_rotationAnimation, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void MaterialProgress::setLineWidth(double width)
{
    m_lineWidth = width;
    update();
}

double MaterialProgress::effectiveLineWidth() const
{
    if (m_lineWidth == -1.0 || std::isnan(m_lineWidth))
        return ringRadius() / 10.0;
    return clampForDrawing(m_lineWidth, 0.0, 1e4);
}

void MaterialProgress::setStrokeColor(const QColor& color)
{
    m_strokeColor = color;
    update();
}

double MaterialProgress::strokeStart() const
{
    // With no cycle running, start 0 and end 0.8 leave a still arc of 288 degrees.
    if (m_animationGroup->state() != QAbstractAnimation::Running)
        return 0.0;
    // The tail moves in the second half of the cycle, after the head has finished. At cycle 0.75
    // the head is at 0.8 and the tail at 0.4.
    return strokePhase(m_animationGroup->currentValue().toDouble(), 0.5);
}

double MaterialProgress::strokeEnd() const
{
    if (m_animationGroup->state() != QAbstractAnimation::Running)
        return visibleFraction;
    return strokePhase(m_animationGroup->currentValue().toDouble(), 0.0);
}

void MaterialProgress::applyAppearance()
{
    // Replaces any colour given to setStrokeColor() with the current foreground.
    m_strokeColor = foreground();
    IndeterminateAnimation::applyAppearance();
}

void MaterialProgress::paintIndicator(QPainter& painter)
{
    const double start = strokeStart();
    const double end = strokeEnd();
    // Both ends meet at 0 when a cycle begins and at 0.8 when it ends. Without this return, the
    // round caps would still leave a dot.
    if (end <= start)
        return;
    const double r = ringRadius();
    const QRectF ring(width() / 2.0 - r, height() / 2.0 - r, 2.0 * r, 2.0 * r);
    // In radians: the turn carried over from finished cycles plus the continuous rotation.
    double turned = m_currentRotation;
    if (m_rotationAnimation->state() == QAbstractAnimation::Running)
        turned += m_rotationAnimation->currentValue().toDouble();
    // Everything turns counter-clockwise, as the arc is drawn.
    const double startDegrees = (turned + start * fullTurn) * 180.0 / std::numbers::pi;
    const double spanDegrees = (end - start) * 360.0;
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(m_strokeColor, effectiveLineWidth(), Qt::SolidLine, Qt::RoundCap));
    // drawArc() takes sixteenths of a degree, with positive values counter-clockwise from three
    // o'clock. A span of 0.8 turn is 288 degrees, passed as 4608.
    painter.drawArc(ring, int(startDegrees * 16.0), int(spanDegrees * 16.0));
}

void MaterialProgress::startAnimating()
{
    m_animationGroup->start();
    m_rotationAnimation->start();
}

void MaterialProgress::stopAnimating()
{
    // Read before stop(), which changes the state. stop() doesn't emit finished(), so the end of
    // the cycle has to be reported by hand.
    const bool cycleRunning = m_animationGroup->state() == QAbstractAnimation::Running;
    m_rotationAnimation->stop();
    m_animationGroup->stop();
    // animate() has to be false by now, or strokeCycleDidStop() would start the cycle again.
    if (cycleRunning)
        strokeCycleDidStop();  // a cut-short cycle reports its end as well
    update();
}

void MaterialProgress::strokeCycleDidStop()
{
    if (!animate())
        return;
    // The finished arc shrank to a point at 0.8 turn and the next grows from 0, so the base moves
    // on by 0.8 turn to make them meet. fmod keeps it below one turn: 0.8, then 1.6 becomes 0.6.
    m_currentRotation = std::fmod(m_currentRotation + visibleFraction * fullTurn, fullTurn);
    m_animationGroup->start();
}

Rainbow::Rainbow(QWidget* parent)
    : MaterialProgress(parent)
{
    setBackground(Qt::transparent);
}

const QList<QColor>& Rainbow::lightColors()
{
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid.
    static const QList<QColor> colors{
        QColor::fromRgbF(0.9461f, 0.6699f, 0.6243f), QColor::fromRgbF(0.8625f, 0.7766f, 0.8767f),
        QColor::fromRgbF(0.6676f, 0.6871f, 0.8313f), QColor::fromRgbF(0.7263f, 0.6189f, 0.8379f),
        QColor::fromRgbF(0.8912f, 0.9505f, 0.9971f), QColor::fromRgbF(0.7697f, 0.9356f, 0.9692f),
        QColor::fromRgbF(0.3859f, 0.7533f, 0.9477f), QColor::fromRgbF(0.6435f, 0.8554f, 0.8145f),
        QColor::fromRgbF(0.8002f, 0.936f, 0.7639f),  QColor::fromRgbF(0.5362f, 0.8703f, 0.8345f),
        QColor::fromRgbF(0.9785f, 0.8055f, 0.4049f), QColor::fromRgbF(1.0f, 0.8667f, 0.6453f),
        QColor::fromRgbF(0.9681f, 0.677f, 0.2837f),  QColor::fromRgbF(0.9898f, 0.7132f, 0.1746f),
        QColor::fromRgbF(0.8238f, 0.84f, 0.8276f),   QColor::fromRgbF(0.8532f, 0.8763f, 0.883f),
    };
    return colors;
}

const QList<QColor>& Rainbow::darkColors()
{
    static const QList<QColor> colors{
        QColor::fromRgbF(0.9472f, 0.2496f, 0.0488f), QColor::fromRgbF(0.8098f, 0.1695f, 0.0467f),
        QColor::fromRgbF(0.853f, 0.2302f, 0.3607f),  QColor::fromRgbF(0.8152f, 0.3868f, 0.5021f),
        QColor::fromRgbF(0.96f, 0.277f, 0.3515f),    QColor::fromRgbF(0.3686f, 0.3069f, 0.6077f),
        QColor::fromRgbF(0.5529f, 0.3198f, 0.5409f), QColor::fromRgbF(0.2132f, 0.4714f, 0.7104f),
        QColor::fromRgbF(0.1706f, 0.2432f, 0.3106f), QColor::fromRgbF(0.195f, 0.2982f, 0.3709f),
        QColor::fromRgbF(0.0f, 0.3091f, 0.5859f),    QColor::fromRgbF(0.2261f, 0.6065f, 0.3403f),
        QColor::fromRgbF(0.1101f, 0.5694f, 0.4522f), QColor::fromRgbF(0.1716f, 0.4786f, 0.2877f),
        QColor::fromRgbF(0.8289f, 0.33f, 0.0f),      QColor::fromRgbF(0.4183f, 0.4842f, 0.5372f),
        QColor::fromRgbF(0.0f, 0.0f, 0.0f),
    };
    return colors;
}

QColor Rainbow::backdrop() const
{
    // Climbs to the nearest widget that fills its own background, stopping at the window. Its
    // background role gives the colour taken to lie behind the arc.
    const QWidget* filled = this;
    while (!filled->isWindow() && !filled->autoFillBackground() && filled->parentWidget())
        filled = filled->parentWidget();
    return filled->palette().color(filled->backgroundRole());
}

const QList<QColor>& Rainbow::colours() const
{
    const QColor behind = backdrop();
    // A backdrop that contrasts more with white than with black is dark, so it gets the light
    // colours; a tie gets the dark ones.
    return contrastRatio(behind, Qt::white) > contrastRatio(behind, Qt::black) ? lightColors() : darkColors();
}

void Rainbow::strokeCycleDidStop()
{
    MaterialProgress::strokeCycleDidStop();
    // Looked up at each cycle end, so a changed backdrop is followed from the next cycle on. The
    // arc has no length at that moment, so the colour doesn't jump in the middle of a stroke.
    const auto& palette = colours();
    // The remainder keeps the index within the list, which must not be empty. The same colour may
    // come up twice in a row.
    setStrokeColor(palette[int(QRandomGenerator::global()->generate() % quint32(palette.size()))]);
}

}  // namespace velmora::widgets
