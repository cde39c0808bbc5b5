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

}  // namespace velmora::widgets
