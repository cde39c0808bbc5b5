#include "widgets/scrollingtext.h"

#include "widgets/onelinefields.h"
#include "widgets/wrappinglabel.h"

#include <QEvent>
#include <QScrollBar>

#include <algorithm>

namespace velmora::widgets {

ScrollingText::ScrollingText(int visibleLines, QWidget* parent)
    : QScrollArea(parent), m_visibleLines(std::max(1, visibleLines)), m_label(new WrappingLabel)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidgetResizable(true);
    setFocusPolicy(Qt::NoFocus);
    // It shows the text on whatever lies behind it.
    setBackgroundRole(QPalette::Window);
    viewport()->setAutoFillBackground(false);
    m_label->setAutoFillBackground(false);
    setWidget(m_label);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    fitHeight();
}

void ScrollingText::setText(const QString& text)
{
    // Written by others: shown by the rule of the field it was typed into, each line isolated.
    m_label->setText(shownLines(text));
    verticalScrollBar()->setValue(0);
    fitHeight();
}

QString ScrollingText::text() const { return m_label->text(); }

bool ScrollingText::scrolls() const { return m_scrolls; }

void ScrollingText::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    fitHeight();
}

void ScrollingText::changeEvent(QEvent* event)
{
    QScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitHeight();
}

void ScrollingText::fitHeight()
{
    const int frame = 2 * frameWidth();
    const int width = std::max(1, this->width() - frame);
    const int most = m_visibleLines * m_label->fontMetrics().lineSpacing();
    int needed = m_label->heightForWidth(width);
    m_scrolls = needed > most;
    // The label holds every line, beside the scroll bar when there is one; the area shows some of them.
    const int textWidth = m_scrolls ? width - verticalScrollBar()->sizeHint().width() : width;
    m_label->setMinimumHeight(m_label->heightForWidth(std::max(1, textWidth)));
    if (m_scrolls)
        needed = most;
    setFixedHeight(needed + frame);
    // Only a text with more to show is worth a stop of the Tab chain: the keys scroll it there.
    setFocusPolicy(m_scrolls ? Qt::TabFocus : Qt::NoFocus);
}

}  // namespace velmora::widgets
