/*
 * Follows a key through three events. Its offer as a shortcut records whether it is held, the
 * shortcut it then fires is swallowed if so, and a press that repeats the last shortcut to act is
 * dropped at the widget that gets the keys first. An offer that is not held forgets that shortcut,
 * so a fresh press acts again.
 */
#include "widgets/private/heldshortcutsactonce.h"

#include "widgets/presskeys.h"
#include "widgets/private/missedrepeats.h"

#include <QKeyEvent>
#include <QWidget>

namespace velmora::widgets {

HeldShortcutsActOnce::HeldShortcutsActOnce(const MissedRepeats& missed, QObject* parent)
    : QObject(parent), m_missed(missed)
{
}

bool HeldShortcutsActOnce::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // A key is offered to what has the focus as a shortcut first.
        const auto& key = *static_cast<QKeyEvent*>(event);
        m_held = key.isAutoRepeat() || m_missed.isMissedRepeat(key);
        if (!m_held) {
            m_offered = Combination(key.key(), key.modifiers());
            m_acted.reset();
        }
        return false;
    }
    case QEvent::Shortcut:
        // Reading the flag also clears it, so one held offer swallows one shortcut at most.
        if (std::exchange(m_held, false))
            return true;
        m_acted = m_offered;
        return false;
    case QEvent::KeyPress: {
        const auto* widget = qobject_cast<QWidget*>(watched);
        return widget && getsKeysFirst(*widget) && isHeldShortcut(*static_cast<QKeyEvent*>(event));
    }
    default:
        return false;
    }
}

bool HeldShortcutsActOnce::isHeldShortcut(const QKeyEvent& key) const
{
    return key.isAutoRepeat() && m_acted && m_acted->first == key.key() && m_acted->second == key.modifiers();
}

}  // namespace velmora::widgets
