#include "widgets/returnpressesbuttons.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

namespace velmora::widgets {

namespace {

bool isPressKey(const QKeyEvent& key)
{
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) && !key.isAutoRepeat()
           && (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Check boxes and radio buttons keep Space alone, as everywhere else.
QAbstractButton* pressableButton(QObject* object)
{
    if (auto* push = qobject_cast<QPushButton*>(object))
        return push;
    return qobject_cast<QToolButton*>(object);
}

}  // namespace

bool ReturnPressesButtons::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    QAbstractButton* button = pressableButton(watched);
    // A key a child passed up to its button is not the button's own.
    if (!button || !button->hasFocus() || !button->isEnabled() || !isPressKey(*static_cast<QKeyEvent*>(event)))
        return QObject::eventFilter(watched, event);
    button->click();
    return true;
}

void installReturnPressesButtons() { qApp->installEventFilter(new ReturnPressesButtons(qApp)); }

}  // namespace velmora::widgets
