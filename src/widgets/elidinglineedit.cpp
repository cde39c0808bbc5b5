/*
 * Switches a line edit between two ways of painting: QLineEdit's own while the text fits or is
 * being edited, and a shortened line drawn here otherwise. isElided() makes that choice and also
 * decides the tooltip, so whatever can change its result, such as text, size, focus or the
 * read-only state, has to refresh the tooltip.
 */
#include "widgets/elidinglineedit.h"

#include "widgets/controlhelpers.h"
#include "widgets/elidinglabel.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace velmora::widgets {

namespace {
constexpr int textMargin = 2;  // what QLineEdit keeps between its contents and its text
}

ElidingLineEdit::ElidingLineEdit(QWidget* parent)
    : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, [this] { updateToolTip(); });
}

QRect ElidingLineEdit::textArea() const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    // The cut is measured and drawn in this one rectangle, so it has to match where QLineEdit puts
    // its text, or the text would shift when focus changes.
    return contents.marginsRemoved(textMargins()).adjusted(textMargin, 0, -textMargin, 0);
}

bool ElidingLineEdit::isElided() const
{
    return (!hasFocus() || isReadOnly()) && fontMetrics().horizontalAdvance(displayText()) > textArea().width();
}

// An empty text removes the tooltip once the field is edited or the text fits.
void ElidingLineEdit::updateToolTip() { setPlainToolTip(this, isElided() ? text() : QString()); }

void ElidingLineEdit::paintEvent(QPaintEvent* event)
{
    if (!isElided()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame option;
    initStyleOption(&option);
    // Only the field's panel is drawn by the style; the base class's paintEvent() is bypassed,
    // since it would draw the full text too.
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
    const QRect area = textArea();
    const QString shown = elidedLine(fontMetrics(), displayText(), area.width());
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(area, int(Qt::AlignLeft | Qt::AlignVCenter), shown);
}

void ElidingLineEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    updateToolTip();
}

void ElidingLineEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    updateToolTip();
}

void ElidingLineEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    setCursorPosition(0);  // when it fits again, the text shows from its start
    updateToolTip();
}

void ElidingLineEdit::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    // Read-only is part of isElided(), so turning it on or off in a focused field can change both
    // the tooltip and the painting.
    if (event->type() == QEvent::ReadOnlyChange) {
        updateToolTip();
        update();
    }
}

}  // namespace velmora::widgets
