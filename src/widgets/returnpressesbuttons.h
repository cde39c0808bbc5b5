#pragma once
// Return and Enter press the push button or tool button that holds the keyboard focus, as Space does, on
// every window of the program: the platform's style leaves them to a dialog's default button, so outside
// a dialog a focused button would take the focus, show the ring and still not act on Return. A Return that
// is not the focused button's own press (with Ctrl, Alt or Shift, or passed up from a child) goes past the
// button to what holds it. A held Return, Enter, Space or Escape acts once, wherever the keys are: its
// repeats are dropped, except where they type (Space in a text field, Return in a text of several lines).
// A held shortcut (a button's Alt+letter) acts once too. A repeat that the platform took for a new press is
// passed on as the repeat it is.
#include <QObject>

#include <optional>

class QKeyEvent;

namespace velmora::widgets {

class ReturnPressesButtons : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The key let go last in a window of the program, with the time it was let go.
    struct Released {
        int key;
        quint64 at;
    };
    bool isMissedRepeat(const QKeyEvent& key) const;
    bool passOnMissedRepeat(QObject* window, QEvent* event);

    std::optional<Released> m_released;
    bool m_shortcutHeld = false;
};

// Makes Return and Enter press the focused button everywhere in the application; called once, with the
// program's style, before the first window is made.
void installReturnPressesButtons();

}  // namespace velmora::widgets
