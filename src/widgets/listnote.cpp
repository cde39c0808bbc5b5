/*
 * Lays a text label over a list's viewport and mirrors the text into the list's accessible
 * description. An event filter on the viewport refits the label whenever the viewport is resized.
 */
#include "widgets/listnote.h"

#include <QAbstractItemView>
#include <QEvent>

namespace velmora::widgets {

// The list is dereferenced at once, so it must not be null; the viewport becomes the label's
// parent and owner.
ListNote::ListNote(QAbstractItemView* list, int margin) : QLabel(list->viewport()), m_list(list), m_margin(margin)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    hide();
    list->viewport()->installEventFilter(this);
}

void ListNote::say(const QString& text, bool shown)
{
    setText(text);
    setAccessibleName(text);
    fitViewport();
    setVisible(shown);
    if (m_list)
        m_list->setAccessibleDescription(shown ? text : QString());
}

bool ListNote::eventFilter(QObject* watched, QEvent* event)
{
    if (m_list && watched == m_list->viewport() && event->type() == QEvent::Resize)
        fitViewport();
    return QLabel::eventFilter(watched, event);
}

void ListNote::fitViewport()
{
    if (m_list)
        setGeometry(m_list->viewport()->rect().adjusted(m_margin, 0, -m_margin, 0));
}

}  // namespace velmora::widgets
