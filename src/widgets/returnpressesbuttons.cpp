#include "widgets/returnpressesbuttons.h"

#include "foundation/clock.h"
#include "widgets/presskeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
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

// A text the user may type into; `severalLines` tells whether it takes Return as a new line.
bool isEditableText(const QWidget& widget, bool* severalLines = nullptr)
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

// Where the repeats of a held key type rather than press: Space in a text field, Return and Enter in a text
// of several lines.
bool typesRepeats(const QWidget& widget, const QKeyEvent& key)
{
    bool severalLines = false;
    if (!isEditableText(widget, &severalLines))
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
    // A dialog presses its default button on the keypad's Enter whatever the other modifiers: without the
    // keypad's mark, a Ctrl+Enter is one it leaves alone.
    passed->setModifiers(key.modifiers() & ~Qt::KeypadModifier);
    QCoreApplication::sendEvent(holder, passed.get());
}

// Whether `widget` is the first to get a key now: what holds the keys, or the window when nothing does.
bool holdsKeys(const QWidget& widget)
{
    const QWidget* keys = QApplication::focusWidget();
    return keys ? keys == &widget : widget.isWindow();
}

}  // namespace

ReturnPressesButtons::ReturnPressesButtons(Clock& clock, QObject* parent) : QObject(parent), m_clock(clock)
{
    // A change of the keys after a press has been answered is not that press's doing: the next press is
    // the user's own, wherever it lands.
    connect(qApp, &QApplication::focusChanged, this, [this] {
        if (m_press && m_press->answered)
            m_press.reset();
    });
}

bool ReturnPressesButtons::eventFilter(QObject* watched, QEvent* event)
{
    // A shortcut (a button's Alt+letter) is offered to what has the focus first; a held one acts once.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto& key = *static_cast<QKeyEvent*>(event);
        m_shortcutHeld = key.isAutoRepeat() || isMissedRepeat(key);
        if (!m_shortcutHeld) {
            m_offered = std::pair(key.key(), key.modifiers());
            m_shortcut.reset();
        }
        return false;
    }
    if (event->type() == QEvent::Shortcut) {
        if (std::exchange(m_shortcutHeld, false))
            return true;
        m_shortcut = m_offered;
        return false;
    }
    // A key reaches the window first and then its widgets: it is judged where it reaches a widget.
    if (watched->isWindowType())
        return passOnMissedRepeat(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress && event->spontaneous()) {
        m_press.reset();  // the user points: what the keys did before is over
        return false;
    }
    if (event->type() == QEvent::KeyRelease && m_press && m_press->on == widget && holdsKeys(*widget)
        && isButtonPress(*static_cast<QKeyEvent*>(event)))
        awaitAnswer();  // a button pressed by Space acts as the key goes up
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto& key = *static_cast<QKeyEvent*>(event);
    if (holdsKeys(*widget)) {
        if (isHeldShortcut(key))
            return true;
        if (event->spontaneous() && isRestOfDoublePress(widget, key))
            return true;
    }
    if (isHeldPressKey(key) && !typesRepeats(*widget, key))
        return true;
    QAbstractButton* button = pressableButton(watched);
    if (!button || !isReturnKey(key))
        return QObject::eventFilter(watched, event);
    if (button->hasFocus() && button->isEnabled() && isReturnPress(key))
        button->click();
    else if (!isReturnPress(key))
        passOver(*button, key);  // with a modifier: maybe a key of what holds the button
    // Not the button's own press, a plain Return presses nothing: the button's own handling, or a dialog it
    // were passed to, would still click the default button.
    return true;
}

bool ReturnPressesButtons::isHeldShortcut(const QKeyEvent& key) const
{
    return key.isAutoRepeat() && m_shortcut && m_shortcut->first == key.key() && m_shortcut->second == key.modifiers();
}

bool ReturnPressesButtons::isRestOfDoublePress(QWidget* receiver, const QKeyEvent& key)
{
    if (isModifierKey(key.key()) || key.isAutoRepeat())
        return false;
    if (!isButtonPress(key) || (key.key() == Qt::Key_Space && isEditableText(*receiver))) {
        m_press.reset();  // typing, Tab, an arrow: the user moves on
        return false;
    }
    const double now = m_clock.monotonicNow();
    const int interval = QApplication::doubleClickInterval();
    if (m_press && !m_press->window)
        m_press.reset();  // its window is gone, and what it opened with it
    if (m_press) {
        const bool quick = key.timestamp() != 0 && m_press->shownAt != 0
                               ? key.timestamp() - m_press->shownAt < quint64(interval)
                               : (now - m_press->at) * 1000.0 < interval;
        if (quick && m_press->on != receiver) {
            m_press.reset();
            return true;
        }
    }
    m_press = Press{receiver, receiver->window(), now, key.timestamp(), ++m_pressSerial, false};
    awaitAnswer();
    return false;
}

void ReturnPressesButtons::awaitAnswer()
{
    m_press->answered = false;
    // What the press does runs while it is delivered, and what that queues runs next: once the event loop
    // comes round, the press has been answered.
    QTimer::singleShot(0, this, [this, serial = m_press->serial] {
        if (m_press && m_press->serial == serial)
            m_press->answered = true;
    });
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

void installReturnPressesButtons(Clock& clock) { qApp->installEventFilter(new ReturnPressesButtons(clock, qApp)); }

void installReturnPressesButtons() { installReturnPressesButtons(systemClock()); }

}  // namespace velmora::widgets
