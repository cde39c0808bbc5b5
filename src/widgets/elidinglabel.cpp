/*
 * Draws a label's text on one line, cut with an ellipsis where it is too long, while text() keeps
 * the whole. The free functions do the shortening, and painting, the test for a cut and the
 * tooltip all go through shownIn(), so they agree on what is shown. Nothing is cached: each call
 * measures again with the current font and width.
 */
#include "widgets/elidinglabel.h"

#include "widgets/controlhelpers.h"
#include "widgets/onelinefields.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

namespace velmora::widgets {

ElidingLabel::ElidingLabel(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

QSize ElidingLabel::sizeHint() const
{
    const QMargins margins = contentsMargins();
    const QFontMetrics metrics = fontMetrics();
    return QSize(metrics.horizontalAdvance(oneLine(text())) + margins.left() + margins.right() + 2 * margin(),
                 metrics.height() + margins.top() + margins.bottom() + 2 * margin());
}

// A minimum width of 0 lets a layout squeeze the label below its text's width; the height stays
// that of one line.
QSize ElidingLabel::minimumSizeHint() const { return QSize(0, sizeHint().height()); }

QString oneLine(const QString& text) { return oneLineText(text); }

QString elidedLine(const QFontMetrics& metrics, const QString& text, int width, Qt::TextElideMode mode)
{
    // The bare line is measured and cut first, and isolation is applied to the result.
    return isolated(metrics.elidedText(oneLine(text), mode, width));
}

QString elidedName(const QFontMetrics& metrics, const QString& name, const QString& rest, int width)
{
    const QString tail = oneLine(rest);
    // In 100 pixels with a tail 30 wide, the name gets 70.
    return elidedLine(metrics, name, width - metrics.horizontalAdvance(tail)) + tail;
}

void ElidingLabel::setNameAndRest(const QString& name, const QString& rest)
{
    m_name = name;
    m_rest = rest;
    // shownIn() compares text() with these two parts joined, so the text set here must be exactly
    // their concatenation.
    setText(name + rest);
}

QString ElidingLabel::shownText() const { return shownIn(contentsRect().width() - 2 * margin()); }

QString ElidingLabel::shownIn(int width) const
{
    // QLabel::setText() is not ours to follow: a text other than the name and its rest is a text of its own.
    if (!m_rest.isEmpty() && text() == m_name + m_rest)
        return elidedName(fontMetrics(), m_name, m_rest, width);
    return elidedLine(fontMetrics(), text(), width);
}

// Comparing with the same text at unlimited width means that a change made by oneLine() alone does
// not count as a cut.
bool ElidingLabel::isElided() const { return shownText() != shownIn(QWIDGETSIZE_MAX); }

bool ElidingLabel::event(QEvent* event)
{
    // A tooltip set explicitly takes precedence and goes to QLabel.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        if (isElided())
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), plainToolTip(text()), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QLabel::event(event);
}

void ElidingLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&painter, area, QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), shownText(), foregroundRole());
}

}  // namespace velmora::widgets
