#include "widgets/private/returnpressesbuttons.h"

#include "widgets/presskeys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

#include <memory>

namespace velmora::widgets {

namespace {

// Check boxes and radio buttons keep Space alone, as everywhere else.
QAbstractButton* pressableButton(QObject* object)
{
    if (auto* push = qobject_cast<QPushButton*>(object))
        return push;
    return qobject_cast<QToolButton*>(object);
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

}  // namespace

bool ReturnPressesButtons::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto& key = *static_cast<QKeyEvent*>(event);
    QAbstractButton* button = pressableButton(watched);
    if (!button || !isReturnKey(key))
        return false;
    if (button->hasFocus() && button->isEnabled() && isReturnPress(key))
        button->click();
    else if (!isReturnPress(key))
        passOver(*button, key);  // with a modifier: maybe a key of what holds the button
    // Not the button's own press, a plain Return presses nothing: the button's own handling, or a dialog it
    // were passed to, would still click the default button.
    return true;
}

}  // namespace velmora::widgets
