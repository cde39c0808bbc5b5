/*
 * Drops a key press that reaches a widget when isHeldPressKey counts it as held and typesIn does
 * not say that it types there.
 */
#include "widgets/private/heldkeysactonce.h"

#include "widgets/presskeys.h"

#include <QKeyEvent>
#include <QWidget>

namespace velmora::widgets {

bool HeldKeysActOnce::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* widget = qobject_cast<QWidget*>(watched);
    const auto& key = *static_cast<QKeyEvent*>(event);
    return widget && isHeldPressKey(key) && !typesIn(*widget, key);
}

}  // namespace velmora::widgets
