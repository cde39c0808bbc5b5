/*
 * Draws progress as a bar and as a ring, each with one animation. A change of progress stores the
 * clamped target and hands it to moveTo, which jumps there or starts the transition. The animation
 * writes the shown fraction and asks for a repaint, and painting reads only that fraction. While a
 * transition runs, progressRect and strokeEnd are therefore already at the target, ahead of the
 * picture.
 */
#include "widgets/progressbar.h"

#include "widgets/readablecolour.h"

#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace velmora::widgets {

namespace {
constexpr int transitionMs = 500;
constexpr double inset = 3.0;

// Keeps `shown` as a pointer to a member of `owner`, written at each step of the animation. The
// constructors call this before that member has its first value, so it must not be read here.
QVariantAnimation* transition(QWidget* owner, double* shown)
{
    auto* animation = new QVariantAnimation(owner);
    animation->setDuration(transitionMs);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    QObject::connect(animation, &QVariantAnimation::valueChanged, owner, [owner, shown](const QVariant& value) {
        *shown = value.toDouble();
        owner->update();
    });
    return animation;
}

// Moves the shown value to the target, with a transition when asked and the view is on screen.
void moveTo(QVariantAnimation* animation, QWidget* owner, bool animated, double* shown, double target)
{
    // A running transition is stopped first, or it would overwrite a value set directly. The next
    // one starts from what is on screen: caught at 0.3 on the way to 0.8, it moves on from 0.3
    // without a jump.
    animation->stop();
    if (!animated || !owner->isVisible()) {
        *shown = target;
        owner->update();
        return;
    }
    animation->setStartValue(*shown);
    animation->setEndValue(target);
    animation->start();
}
}  // namespace

ProgressBar::ProgressBar(QWidget* parent)
    : DeterminateAnimation(parent)
    , m_transition(transition(this, &m_shownFraction))
{
}

void ProgressBar::setBorderColor(const QColor& color)
{
    m_borderColor = color;
    applyAppearance();
}

QRectF ProgressBar::innerRect(double fraction) const
{
    // A view of 200 by 20 leaves 194 by 14 inside the inset, so a fraction of 0.5 gives a bar 97
    // wide. In a view less than 6 wide the width would turn negative and counts as 0.
    const QRectF inner = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    return QRectF(inner.topLeft(), QSizeF(std::max(0.0, inner.width()) * fraction, std::max(0.0, inner.height())));
}

QRectF ProgressBar::progressRect() const { return innerRect(m_targetFraction); }

void ProgressBar::progressChanged()
{
    m_targetFraction = clampForDrawing(progress(), 0.0, 1.0);
    moveTo(m_transition, this, animated(), &m_shownFraction, m_targetFraction);
}

void ProgressBar::paintIndicator(QPainter& painter)
{
    const double h = height();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(m_borderColor, 1.0));
    // Moved in by half the pen's width, the outline stays wholly inside the view.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), h * 0.5, h * 0.5);
    const QRectF bar = innerRect(m_shownFraction);
    if (bar.width() <= 0.0)
        return;
    painter.setPen(Qt::NoPen);
    painter.setBrush(foreground());
    painter.drawRoundedRect(bar, bar.height() * 0.5, bar.height() * 0.5);
}

CircularProgressView::CircularProgressView(QWidget* parent)
    : DeterminateAnimation(parent)
    , m_transition(transition(this, &m_shownFraction))
{
}

void CircularProgressView::setStrokeWidth(double width)
{
    m_strokeWidth = width;
    applyAppearance();
}

double CircularProgressView::effectiveStrokeWidth() const
{
    // Only exactly -1 or NaN follows the width, giving 5 for a view 100 wide; -2 goes on to the
    // clamp and becomes 0.
    if (m_strokeWidth == -1.0 || std::isnan(m_strokeWidth))
        return width() * 0.05;
    return clampForDrawing(m_strokeWidth, 0.0, 1e4);
}

void CircularProgressView::setShowPercent(bool show)
{
    m_showPercent = show;
    applyAppearance();
}

void CircularProgressView::progressChanged()
{
    const double value = progress();
    m_targetFraction = clampForDrawing(value, 0.0, 1.0);
    // The text uses the unclamped value: 1.5 fills the ring but reads 150%, and 0.999 reads 99%.
    // It changes at once, while the ring may still be moving.
    const double percent = value * 100.0;
    // A value that is not finite or does not fit a whole number is shown by its clamped fraction.
    const bool fits = std::isfinite(percent) && std::fabs(percent) < 9.0e18;
    // Casting a double that does not fit a long long is undefined; the bound of 9.0e18 lies just
    // below that type's limit of about 9.22e18.
    const long long whole = fits ? static_cast<long long>(std::trunc(percent))
                                 : static_cast<long long>(m_targetFraction * 100.0);
    m_percentText = QString::number(whole) + QLatin1Char('%');
    moveTo(m_transition, this, animated(), &m_shownFraction, m_targetFraction);
}

void CircularProgressView::paintIndicator(QPainter& painter)
{
    const double r = radius();
    // Sized by the width alone and centred both ways: a view of 100 by 100 gets a circle 75
    // across, starting at 12.5 from the left and the top.
    const QRectF ring(width() / 2.0 - r, height() / 2.0 - r, 2.0 * r, 2.0 * r);
    const double stroke = effectiveStrokeWidth();
    QColor faint = foreground();
    faint.setAlphaF(0.5f);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(faint, stroke * 0.5));
    painter.drawEllipse(ring);
    if (m_shownFraction > 0.0) {
        painter.setPen(QPen(foreground(), stroke, Qt::SolidLine, Qt::RoundCap));
        // Angles are in sixteenths of a degree, counted from three o'clock, with negative spans
        // running clockwise: a fraction of 0.25 gives -1440, a quarter turn.
        painter.drawArc(ring, 90 * 16, -int(m_shownFraction * 360.0 * 16.0));  // from the top, clockwise
    }
    if (m_showPercent) {
        QFont font = painter.font();
        // A font's pixel size must be above 0, and a view less than 5 wide would round down to 0.
        font.setPixelSize(std::max(1, int(width() * 0.2)));
        font.setWeight(QFont::Light);
        painter.setFont(font);
        // The figure in the ring's colour, in the shade of it that reads on the view's own background.
        const QColor behind = background();
        // A shade can be chosen only against an opaque background; with a translucent one, what
        // lies behind the text is not known here, so the plain foreground is used.
        painter.setPen(behind.alpha() == 255 ? readableShade(foreground(), behind) : foreground());
        painter.drawText(rect(), Qt::AlignCenter, m_percentText);
    }
}

}  // namespace velmora::widgets
