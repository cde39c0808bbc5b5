#include "widgets/returnpressesbuttons.h"

#include "widgets/presskeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>

#include <memory>
#include <utility>

namespace velmora::widgets {

namespace {

// Check boxes and radio buttons keep Space alone, as everywhere else.
QAbstractButton* pressableButton(QObject* object)
{
    if (auto* push = qobject_cast<QPushButton*>(object))
        return push;
    return qobject_cast<QToolButton*>(object);
}

// Where the repeats of a held key type rather than press: Space in a text field, Return and Enter in a text
// of several lines.
bool typesRepeats(const QWidget& widget, const QKeyEvent& key)
{
    bool severalLines = false;
    bool editable = false;
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(&widget)) {
        severalLines = true;
        editable = !plain->isReadOnly();
    } else if (const auto* rich = qobject_cast<const QTextEdit*>(&widget)) {
        severalLines = true;
        editable = !rich->isReadOnly();
    } else if (const auto* line = qobject_cast<const QLineEdit*>(&widget)) {
        editable = !line->isReadOnly();
    }
    if (!editable)
        return false;
    return key.key() == Qt::Key_Space || (severalLines && isReturnKey(key));
}

// Sends the key on to what holds `button`, as if the button had not taken it.
void passOver(QAbstractButton& button, const QKeyEvent& key)
{
    QWidget* holder = button.isWindow() ? nullptr : button.parentWidget();
    if (!holder)
        return;
    const std::unique_ptr<QKeyEvent> passed(key.clone());
    QCoreApplication::sendEvent(holder, passed.get());
}

}  // namespace

bool ReturnPressesButtons::eventFilter(QObject* watched, QEvent* event)
{
    // A shortcut (a button's Alt+letter) is offered to what has the focus first; a held one acts once.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto& key = *static_cast<QKeyEvent*>(event);
        m_shortcutHeld = key.isAutoRepeat() || isMissedRepeat(key);
        return false;
    }
    if (event->type() == QEvent::Shortcut)
        return std::exchange(m_shortcutHeld, false);
    // A key reaches the window first and then its widgets: it is judged where it reaches a widget.
    if (watched->isWindowType())
        return passOnMissedRepeat(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    if (event->type() != QEvent::KeyPress || !widget)
        return QObject::eventFilter(watched, event);
    const auto& key = *static_cast<QKeyEvent*>(event);
    if (isHeldPressKey(key) && !typesRepeats(*widget, key))
        return true;
    QAbstractButton* button = pressableButton(watched);
    if (!button || !isReturnKey(key))
        return QObject::eventFilter(watched, event);
    if (button->hasFocus() && button->isEnabled() && isReturnPress(key))
        button->click();
    else
        passOver(*button, key);  // not its press: the button's own handling would still click a default button
    return true;
}

bool ReturnPressesButtons::isMissedRepeat(const QKeyEvent& key) const
{
    // A held key's repeat comes as a release and a press at the same time; the platform takes the press for a
    // new one when the release is handled before the press has come in, as on a busy machine.
    return !key.isAutoRepeat() && m_released && m_released->key == key.key() && m_released->at == key.timestamp();
}

bool ReturnPressesButtons::passOnMissedRepeat(QObject* window, QEvent* event)
{
    if (!event->spontaneous() || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return false;
    auto& key = *static_cast<QKeyEvent*>(event);
    if (key.type() == QEvent::KeyRelease) {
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
    QCoreApplication::sendEvent(window, &repeat);
    key.setAccepted(repeat.isAccepted());
    return true;
}

void installReturnPressesButtons() { qApp->installEventFilter(new ReturnPressesButtons(qApp)); }

}  // namespace velmora::widgets
