/*
 * Breaks a text into lines, measures them and paints them in place of QLabel's own layout.
 * linesFor() does the breaking and keeps its latest result, which heightForWidth(), isElided() and
 * shownLines() draw on. shownLines() cuts that list to the number of lines from roomInLines(), and
 * paintEvent() draws the result line by line. Shortening works on copies, so text() is left as it
 * was set.
 */
#include "widgets/wrappinglabel.h"

#include "widgets/controlhelpers.h"

#include <QEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QToolTip>

#include <algorithm>

namespace velmora::widgets {

namespace {
// The width a long text asks for: about a line of a paragraph.
constexpr int preferredCharacters = 40;
}  // namespace

WrappingLabel::WrappingLabel(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);  // the label lays its lines out itself
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Layouts ask for heightForWidth() only when the size policy carries this flag.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void WrappingLabel::setMaximumLines(int lines)
{
    // A negative count becomes 0, which means no limit. The limit changes both the wanted height
    // and the drawing, so the layout and the paint are both renewed.
    m_maximumLines = std::max(0, lines);
    updateGeometry();
    update();
}

int WrappingLabel::textWidth() const
{
    const QMargins margins = contentsMargins();
    return std::max(1, width() - margins.left() - margins.right() - 2 * margin());
}

const QStringList& WrappingLabel::linesFor(int width) const
{
    width = std::max(1, width);
    // Text, font and width decide the result, so comparing them on each call replaces any
    // invalidation when one of them changes. The returned reference is to the cache itself: a
    // later call with other values rewrites the list behind it.
    if (width == m_laidOutWidth && text() == m_laidOutText && font() == m_laidOutFont)
        return m_lines;
    m_lines.clear();
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (const QString& paragraph : text().split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font());
        layout.setTextOption(option);
        layout.beginLayout();
        bool any = false;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            // Each line is kept as a plain string cut from its paragraph, so the layout object can
            // go once the paragraph is done.
            m_lines << paragraph.mid(line.textStart(), line.textLength());
            any = true;
        }
        layout.endLayout();
        // Keeps blank lines: a paragraph for which the layout yields no line still takes up one,
        // so "a\n\nb" gives three entries.
        if (!any)
            m_lines << QString();
    }
    m_laidOutText = text();
    m_laidOutFont = font();
    m_laidOutWidth = width;
    return m_lines;
}

bool WrappingLabel::hasHeightForWidth() const { return sizePolicy().verticalPolicy() != QSizePolicy::Ignored; }

int WrappingLabel::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    const int inner = width - margins.left() - margins.right() - 2 * margin();
    // An empty text must be tested apart, because splitting it still yields one empty paragraph
    // and would count as one line.
    int lines = text().isEmpty() ? 0 : int(linesFor(inner).size());
    if (m_maximumLines > 0)
        lines = std::min(lines, m_maximumLines);
    return lines * fontMetrics().lineSpacing() + margins.top() + margins.bottom() + 2 * margin();
}

QSize WrappingLabel::sizeHint() const
{
    int widest = 0;
    for (const QString& paragraph : text().split(QLatin1Char('\n')))
        widest = std::max(widest, fontMetrics().horizontalAdvance(paragraph));
    // A text 1000 pixels wide in a font averaging 7 per character is held to 280, and the hint is
    // 281 without margins. The extra pixel leaves room for rounding, so that a short text does not
    // wrap at its own hint.
    const QMargins margins = contentsMargins();
    const int width = std::min(widest, fontMetrics().averageCharWidth() * preferredCharacters) + margins.left()
                      + margins.right() + 2 * margin() + 1;
    return QSize(width, heightForWidth(width));
}

QSize WrappingLabel::minimumSizeHint() const
{
    const QMargins margins = contentsMargins();
    // One line and about four characters are the least, so a layout can squeeze the label far
    // below its size hint; shownLines() then shortens the text.
    const int lines = text().isEmpty() ? 0 : 1;
    return QSize(fontMetrics().averageCharWidth() * 4,
                 lines * fontMetrics().lineSpacing() + margins.top() + margins.bottom() + 2 * margin());
}

int WrappingLabel::roomInLines() const
{
    const QMargins margins = contentsMargins();
    // A height of 50 with a line spacing of 16 holds 3 lines, or 2 with a maximum of 2. A height
    // of 10 would hold none, but one line is drawn even so.
    int room = std::max(1, (height() - margins.top() - margins.bottom() - 2 * margin()) / fontMetrics().lineSpacing());
    return m_maximumLines > 0 ? std::min(room, m_maximumLines) : room;
}

QStringList WrappingLabel::shownLines() const
{
    if (text().isEmpty())
        return {};
    const QStringList& all = linesFor(textWidth());
    const int room = roomInLines();
    if (room >= all.size())
        return all;
    QStringList shown = all.mid(0, room);
    // The rest of the text follows the last line shown: it ends with the ellipsis that says so.
    QString last = all.at(room - 1) + QChar(0x2026);
    const QFontMetrics metrics = fontMetrics();
    // Takes out the character before the ellipsis until the line fits: "brown fox…" becomes "brown
    // fo…". It stops at the ellipsis alone, even if that is still too wide.
    while (metrics.horizontalAdvance(last) > textWidth() && last.size() > 1)
        last.remove(last.size() - 2, 1);
    shown.last() = last;
    return shown;
}

bool WrappingLabel::isElided() const { return !text().isEmpty() && roomInLines() < linesFor(textWidth()).size(); }

bool WrappingLabel::event(QEvent* event)
{
    // A tooltip set by the caller goes the usual way through QLabel; this branch serves labels
    // without one.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (isElided())
            QToolTip::showText(help->globalPos(), plainToolTip(text()), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QLabel::event(event);
}

void WrappingLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const int spacing = fontMetrics().lineSpacing();
    // In a right-to-left layout visualAlignment() swaps left and right. The vertical part is
    // masked out because `top` already places the lines.
    const Qt::Alignment horizontal = QStyle::visualAlignment(layoutDirection(), alignment()) & Qt::AlignHorizontal_Mask;
    const QStringList lines = shownLines();
    int top = area.top();
    // Two lines of 16 in an area 100 high start 34 down. Lines taller than the area start at its
    // top instead of above it.
    if (alignment() & Qt::AlignVCenter)
        top += std::max(0, (area.height() - int(lines.size()) * spacing) / 2);
    for (const QString& line : lines) {
        style()->drawItemText(&painter, QRect(area.left(), top, area.width(), spacing), int(horizontal | Qt::AlignTop),
                              palette(), isEnabled(), line, foregroundRole());
        top += spacing;
    }
}

}  // namespace velmora::widgets
