/*
 * Filters the key events of a list view to move a remembered button number along the current row
 * and to emit pressed() for it. The number is shared by all rows and fitted to a row's button
 * count when it is read, so the delegate's ring and the key press agree through button().
 */
#include "widgets/rowbuttonkeys.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QStyleOptionViewItem>

#include <algorithm>

namespace velmora::widgets {

RowButtonKeys::RowButtonKeys(QAbstractItemView& view, std::function<int(int row)> buttonCount)
    : QObject(&view), m_view(view), m_buttonCount(std::move(buttonCount))
{
    m_view.setFocusPolicy(Qt::StrongFocus);
    m_view.installEventFilter(this);
}

int RowButtonKeys::button(int row) const
{
    const int count = m_buttonCount(row);
    // m_button itself stays unchanged: with 3 remembered, a row of two buttons gives 1, and a row
    // of four gives 3 again.
    return count > 0 ? std::clamp(m_button, 0, count - 1) : -1;
}

bool RowButtonKeys::rings(const QStyleOptionViewItem& option, int row, int button) const
{
    return option.state.testFlag(QStyle::State_HasFocus) && this->button(row) == button;
}

// No upper limit is needed here, because button() applies the row's own.
void RowButtonKeys::setButton(int button) { m_button = std::max(button, 0); }

bool RowButtonKeys::ensureCurrentRow()
{
    if (m_view.currentIndex().isValid())
        return true;
    // With no model or no rows nothing can become current, and the callers must not go on to ask
    // for a row's buttons.
    if (!m_view.model() || m_view.model()->rowCount(m_view.rootIndex()) == 0)
        return false;
    m_view.setCurrentIndex(m_view.model()->index(0, 0, m_view.rootIndex()));
    return true;
}

void RowButtonKeys::repaintCurrentRow() { m_view.viewport()->update(m_view.visualRect(m_view.currentIndex())); }

bool RowButtonKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &m_view)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        ensureCurrentRow();
    } else if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Left to the view, so its own Ctrl, Alt and Meta combinations keep working; Shift does
        // not count as one.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        switch (key->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right: {
            if (!ensureCurrentRow())
                return true;
            const int row = m_view.currentIndex().row();
            const int count = m_buttonCount(row);
            // Counts from the fitted number, not from m_button: with 3 remembered on a row of two,
            // Left goes from 1 to 0, where 3 - 1 would be clamped back to 1.
            if (count > 0)
                m_button = std::clamp(button(row) + (key->key() == Qt::Key_Right ? 1 : -1), 0, count - 1);
            repaintCurrentRow();
            return true;
        }
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space: {
            // A held key presses once: its repeats are taken and do nothing.
            if (key->isAutoRepeat() || !ensureCurrentRow())
                return true;
            const int row = m_view.currentIndex().row();
            // A row without buttons gives -1 and emits nothing, yet the key is still taken from
            // the view.
            if (const int pressedButton = button(row); pressedButton >= 0)
                Q_EMIT pressed(row, pressedButton);
            return true;
        }
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace velmora::widgets
