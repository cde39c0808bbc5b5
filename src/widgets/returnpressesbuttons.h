#pragma once
// Return and Enter press the push button or tool button that holds the keyboard focus, as Space does, on
// every window of the program: the platform's style leaves them to a dialog's default button, so outside
// a dialog a focused button would take the focus, show the ring and still not act on Return. A Return that
// is not the focused button's own press (sent to a button without the focus, or passed up from a child)
// presses nothing, not even a dialog's default button; one with Ctrl, Alt or Shift goes past the button to
// what holds it, marked as not from the keypad, so that a dialog takes none of them for its default button.
// A held Return, Enter, Space or Escape acts once, wherever the keys are: its repeats are
// dropped, except where they type (Space in a text field, Return in a text of several lines). A held
// shortcut (a button's Alt+letter) acts once too, and its repeats type nothing where the keys land. A repeat
// that the platform took for a new press is passed on as the repeat it is.
//
// The second press of a quick double press acts only where the first one did: when Return, Enter or Space
// moved the keys (a screen it opened took them), a further press within the double-click interval that
// reaches where the keys went is dropped, so that a screen a key opened is not submitted by the rest of
// that double press. Later presses, and presses after the user moved the keys (Tab, a click, any other
// key), act as usual.
#include <QObject>
#include <QPointer>

#include <optional>

class QKeyEvent;
class QWidget;

namespace velmora {
class Clock;
}

namespace velmora::widgets {

class ReturnPressesButtons : public QObject {
    Q_OBJECT
public:
    // `clock`: its monotonic time measures the double press when the keys come without the display's times.
    explicit ReturnPressesButtons(Clock& clock, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The key let go last in a window of the program, with the time it was let go.
    struct Released {
        int key;
        quint64 at;
    };
    // The last Return, Enter or Space that pressed, and where the keys were when it came.
    struct Press {
        QPointer<QWidget> on;
        QPointer<QWidget> window;
        double at;         // the clock's seconds
        quint64 shownAt;   // the display's milliseconds; 0 when the key came without them
        int serial;
        bool answered;     // what the press did is done: a later change of the keys is not its doing
    };
    bool isMissedRepeat(const QKeyEvent& key) const;
    bool passOnMissedRepeat(QObject* window, QEvent* event);
    bool isHeldShortcut(const QKeyEvent& key) const;
    // Judges a key as it reaches what holds the keys: true when it is the rest of a double press.
    bool isRestOfDoublePress(QWidget* receiver, const QKeyEvent& key);
    void awaitAnswer();

    Clock& m_clock;
    std::optional<Released> m_released;
    bool m_shortcutHeld = false;
    // The key and modifiers of the last shortcut that acted, while it may still be held.
    std::optional<std::pair<int, Qt::KeyboardModifiers>> m_shortcut;
    std::optional<std::pair<int, Qt::KeyboardModifiers>> m_offered;
    std::optional<Press> m_press;
    int m_pressSerial = 0;
};

// Makes Return and Enter press the focused button everywhere in the application; called once, with the
// program's style, before the first window is made.
void installReturnPressesButtons(Clock& clock);
void installReturnPressesButtons();

}  // namespace velmora::widgets
