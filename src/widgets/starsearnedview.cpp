/*
 * Turns points into a star count and a message, and paints the stars itself while labels show the
 * text. updateStars stores the count and asks for a repaint, and paintEvent then draws the image
 * into the squares that starRects works out from the current size. The labels sit at the top of
 * the layout, the stars along the bottom edge.
 */
#include "widgets/starsearnedview.h"

#include "widgets/widgetimages.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace velmora::widgets {

namespace {
constexpr int pointsPerStar = 200;
constexpr int starsAcross = 10;
}  // namespace

StarsEarnedView::StarsEarnedView(QWidget* parent)
    : QWidget(parent)
    , m_starsMessageInfoField(new QLabel(this))
    , m_starsChangedByInfoField(new QLabel(this))
    , m_starImage(namedImage(QStringLiteral("star-icon"), QSize(64, 64)))
{
    m_starsMessageInfoField->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_starsMessageInfoField);
    layout->addWidget(m_starsChangedByInfoField);
    layout->addStretch(1);
    m_starsMessageInfoField->setText(starsMessage(0));
}

QString StarsEarnedView::starsMessage(int index)
{
    static const std::array<const char*, 12> messages{
        "Get 200 points in a week to get your first star!",
        "Congrats on your 1st star!",
        "Getting there!",
        "Good work!",
        "Great!",
        "Amazing!",
        "Crazy!",
        "Insane!",
        "You are a true hero!",
        "Superhero!",
        "Godlike!",
        "Unhuman!",
    };
    // Raised to 0 before the cast, since a negative int would become a huge unsigned index and
    // pick the last message.
    return tr(messages[std::clamp<std::size_t>(std::size_t(std::max(index, 0)), 0, messages.size() - 1)]);
}

void StarsEarnedView::updateStars(int points)
{
    points = std::max(points, 0);  // a negative week would index before the first message
    // Not capped: 2600 points count as 13 stars although ten are drawn.
    m_earnedStars = points / pointsPerStar;
    // 450 points give index 2; at 2200 the division first reaches 11, the last message, and more
    // points stay there.
    const int index = points >= 2200 ? 11 : points / pointsPerStar;
    m_starsMessageInfoField->setText(starsMessage(index));
    update();
}

QList<QRectF> StarsEarnedView::starRects() const
{
    QList<QRectF> rects;
    // A view 300 wide and 100 high gives squares of 30, their tops at y = 70.
    const double side = width() / double(starsAcross);
    for (int i = 0; i < std::min(m_earnedStars, starsAcross); ++i)
        rects.append(QRectF(i * side, height() - side, side, side));
    return rects;
}

void StarsEarnedView::paintEvent(QPaintEvent*)
{
    if (m_earnedStars < 1)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const QRectF& square : starRects())
        painter.drawImage(square, m_starImage);
}

}  // namespace velmora::widgets
