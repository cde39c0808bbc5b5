/*
 * Moves dots round a circle with one looping animation whose value is the seconds elapsed in the
 * cycle. Every value change asks for a repaint, and painting works out each dot's size and place
 * afresh, so no positions are stored.
 */
#include "widgets/crawler.h"

#include <QEasingCurve>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora::widgets {

namespace {
constexpr double cycleSeconds = 1.2;
constexpr double delayPerDot = 0.09;
}  // namespace

Crawler::Crawler(QWidget* parent)
    : IndeterminateAnimation(parent)
    , m_cycle(new QVariantAnimation(this))
{
    m_cycle->setStartValue(0.0);
    m_cycle->setEndValue(cycleSeconds);
    m_cycle->setDuration(int(cycleSeconds * 1000.0));
    m_cycle->setLoopCount(-1);
    connect(m_cycle, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

// At a width of 40 the diameters are 8, 6, 4, 2 and 0.
double Crawler::dotSize(int index) const { return std::max(0.0, width() * 0.2 - 2.0 * index); }

QPointF Crawler::dotCentre(int index) const
{
    const double radius = 0.35 * std::min(width(), height());
    const QPointF centre(width() / 2.0, height() / 2.0);
    double turned = 0.0;  // fraction of the circle, clockwise from the top
    if (m_cycle->state() == QAbstractAnimation::Running) {
        // Each dot trails the one before by 0.09 s: 0.6 s into the cycle dot 0 has progress 0.5,
        // and dot 2, at 0.42 s, has 0.35.
        const double local = m_cycle->currentValue().toDouble() - index * delayPerDot;
        if (local > 0.0)
            turned = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(std::min(local / cycleSeconds, 1.0));
    }
    const double angle = turned * 2.0 * std::numbers::pi;
    return centre + QPointF(radius * std::sin(angle), -radius * std::cos(angle));
}

void Crawler::paintIndicator(QPainter& painter)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(foreground());
    for (int i = 0; i < dotCount; ++i) {
        const double size = dotSize(i);
        if (size <= 0.0)
            continue;
        const QPointF centre = dotCentre(i);
        painter.drawEllipse(centre, size / 2.0, size / 2.0);
    }
}

void Crawler::startAnimating() { m_cycle->start(); }

void Crawler::stopAnimating()
{
    m_cycle->stop();
    // A stopped animation reports no more values, so this repaint puts the dots back at the top.
    update();
}

}  // namespace velmora::widgets
