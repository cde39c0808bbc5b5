/*
 * Lays a label over a line edit's text area that shows the field's placeholder while the field is
 * empty. The label refreshes its text, place, alignment and visibility when the field's text
 * changes and when the field is resized, shown or restyled. A placeholder or margin changed alone
 * reaches it at the next of these, or when refresh is called.
 */
#include "widgets/private/placeholderlabel.h"

#include <QEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace velmora::widgets {

PlaceholderLabel* PlaceholderLabel::attach(QLineEdit* field)
{
    if (auto* existing = field->findChild<PlaceholderLabel*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new PlaceholderLabel(field);
}

PlaceholderLabel::PlaceholderLabel(QLineEdit* field)
    : QLabel(field)
    , m_field(field)
    , m_watched(field)
{
    // Clicks fall through to the field, which can then take the focus and place its cursor under
    // the label.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setForegroundRole(QPalette::WindowText);  // not the field's own text role
    setObjectName(QStringLiteral("placeholderLabel"));
    field->installEventFilter(this);
    connect(field, &QLineEdit::textChanged, this, &PlaceholderLabel::refresh);
}

void PlaceholderLabel::refresh()
{
    if (!m_field)
        return;
    setText(m_field->placeholderText());
    QStyleOptionFrame option;
    option.initFrom(m_field);
    // A field without a frame passes a width of 0, so the style does not allow for a border that
    // is not drawn.
    option.lineWidth = m_field->hasFrame() ? m_field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, m_field) : 0;
    QRect area = m_field->style()->subElementRect(QStyle::SE_LineEditContents, &option, m_field);
    const QMargins margins = m_field->textMargins();
    area = area.marginsRemoved(margins).adjusted(2, 0, -2, 0);  // the line edit's own inner margin
    setGeometry(area);
    setAlignment((m_field->alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
    setVisible(m_field->text().isEmpty() && !m_field->placeholderText().isEmpty());
}

bool PlaceholderLabel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_watched) {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::StyleChange:
            refresh();
            break;
        default:
            break;
        }
    }
    return QLabel::eventFilter(watched, event);
}

}  // namespace velmora::widgets
