/*
 * Sorts keys into presses, held repeats, modifiers and typing, and tells which widget a key
 * reaches first. The key tests do not look at the event's type, so telling a press from a release
 * is up to the caller. Answers about focus, popups and grabs hold only for the moment of the call.
 */
#include "widgets/presskeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <algorithm>

namespace velmora::widgets {

namespace {
// Above this a double-click setting is one for the hand that clicks slowly, not for the key that acts twice.
constexpr int longestSamePressMs = 500;

// The keypad flag is masked out because Qt sets it for the keypad's Enter, which would otherwise
// count as modified.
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

bool isEditableText(const QWidget& widget, bool* severalLines)
{
    bool lines = false;
    bool editable = false;
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(&widget)) {
        lines = true;
        editable = !plain->isReadOnly();
    } else if (const auto* rich = qobject_cast<const QTextEdit*>(&widget)) {
        lines = true;
        editable = !rich->isReadOnly();
    } else if (const auto* line = qobject_cast<const QLineEdit*>(&widget)) {
        editable = !line->isReadOnly();
    }
    if (severalLines)
        *severalLines = lines;
    return editable;
}

bool typesIn(const QWidget& widget, const QKeyEvent& key)
{
    bool severalLines = false;
    if (!isEditableText(widget, &severalLines))
        return false;
    // Return in a single-line field gives false: it adds no text there and may press a default
    // button instead.
    return key.key() == Qt::Key_Space || (severalLines && isReturnKey(key));
}

bool getsKeysFirst(const QWidget& widget)
{
    // A popup takes the keys by its grab, while the keys stay on what opened it.
    const QWidget* keys = QWidget::keyboardGrabber();
    // An explicit keyboard grab outranks the popup. Within the popup its focus widget comes first,
    // and the popup itself stands in when it has none.
    if (const QWidget* popup = QApplication::activePopupWidget(); popup && !keys)
        keys = popup->focusWidget() ? popup->focusWidget() : popup;
    if (!keys)
        keys = QApplication::focusWidget();
    // With no grab, popup or focus, only windows answer true, so a child widget does not claim the
    // key.
    return keys ? keys == &widget : widget.isWindow();
}

// A setting of 400 stays 400 and one of 900 becomes 500. At 0 no gap is shorter than the interval,
// so no two presses count as one.
int samePressInterval() { return std::clamp(QApplication::doubleClickInterval(), 0, longestSamePressMs); }

}  // namespace velmora::widgets
