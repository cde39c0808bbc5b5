#include "widgets/presskeys.h"

#include <QKeyEvent>

namespace velmora::widgets {

namespace {
bool isUnmodified(const QKeyEvent& key) { return (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier; }
}  // namespace

bool isReturnKey(const QKeyEvent& key) { return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter; }

bool isReturnPress(const QKeyEvent& key) { return isReturnKey(key) && !key.isAutoRepeat() && isUnmodified(key); }

bool isButtonPress(const QKeyEvent& key)
{
    return (isReturnKey(key) || key.key() == Qt::Key_Space) && !key.isAutoRepeat() && isUnmodified(key);
}

bool isHeldPressKey(const QKeyEvent& key)
{
    return key.isAutoRepeat() && (isReturnKey(key) || key.key() == Qt::Key_Space || key.key() == Qt::Key_Escape);
}

bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return true;
    default:
        return false;
    }
}

}  // namespace velmora::widgets
