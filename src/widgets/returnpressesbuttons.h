#pragma once
// Return and Enter press the push button or tool button that holds the keyboard focus, as Space does, on
// every window of the program: the platform's style leaves them to a dialog's default button, so outside
// a dialog a focused button would take the focus, show the ring and still not act on Return.
#include <QObject>

namespace velmora::widgets {

class ReturnPressesButtons : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Makes Return and Enter press the focused button everywhere in the application; called once, with the
// program's style, before the first window is made.
void installReturnPressesButtons();

}  // namespace velmora::widgets
