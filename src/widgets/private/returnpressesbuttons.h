#pragma once
// Return and Enter press the push button or tool button that holds the keyboard focus, as Space does, on
// every window of the program: the platform's style leaves them to a dialog's default button, so outside
// a dialog a focused button would take the focus, show the ring and still not act on Return. A Return that
// is not the focused button's own press (sent to a button without the focus, or passed up from a child)
// presses nothing, not even a dialog's default button; one with Ctrl, Alt or Shift goes past the button to
// what holds it, marked as not from the keypad, so that a dialog takes none of them for its default button.
#include <QObject>

namespace velmora::widgets {

class ReturnPressesButtons : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace velmora::widgets
