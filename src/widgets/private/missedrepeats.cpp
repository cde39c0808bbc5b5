/*
 * Remembers the last key release that reached a window and compares the next press with it. The
 * same key at the same known time means a repeat, which is sent again marked as one, in place of
 * the original press.
 */
#include "widgets/private/missedrepeats.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace velmora::widgets {

bool MissedRepeats::isMissedRepeat(const QKeyEvent& key) const
{
    return !key.isAutoRepeat() && m_released && m_released->key == key.key() && m_released->at == key.timestamp();
}

bool MissedRepeats::eventFilter(QObject* watched, QEvent* event)
{
    // A key reaches the window before its widgets: there it is still as the display sent it.
    if (!watched->isWindowType() || !event->spontaneous()
        || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return false;
    auto& key = *static_cast<QKeyEvent*>(event);
    if (key.type() == QEvent::KeyRelease) {
        // A time of 0 cannot be matched, so no release is kept and the next press stays a new one.
        m_released = key.timestamp() != 0 ? std::optional(Released{key.key(), key.timestamp()}) : std::nullopt;
        return false;
    }
    const bool missed = isMissedRepeat(key);
    m_released.reset();
    if (!missed)
        return false;
    QKeyEvent repeat(key.type(), key.key(), key.modifiers(), key.nativeScanCode(), key.nativeVirtualKey(),
                     key.nativeModifiers(), key.text(), true, key.count(), key.device());
    repeat.setTimestamp(key.timestamp());
    // An event sent this way is not spontaneous, so the filter lets the copy through instead of
    // catching it again.
    QCoreApplication::sendEvent(watched, &repeat);
    key.setAccepted(repeat.isAccepted());
    return true;
}

}  // namespace velmora::widgets
