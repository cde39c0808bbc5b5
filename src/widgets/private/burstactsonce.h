#pragma once
// A burst of presses acts once, where it began. A burst is a run of Return, Enter or Space presses, or of
// clicks at one spot, each within the same-press interval of the one before. Once the burst's first press
// has opened anything (a screen, a step, a window, a popup: a widget appeared) or moved the keys, its later
// presses are dropped, however long it runs: what the first press opened is not pressed, submitted or
// answered by the rest of the burst, also when it shows the same button in the same place. A dropped click
// takes its double-click and its release with it. Where the first press opened nothing and the keys stayed,
// a later press acts as usual, as does any press after the user moved on: typing, Tab, a key of another
// kind, the pointer moved away, or a pause.
#include <QObject>
#include <QPointF>
#include <QPointer>

#include <optional>

class QKeyEvent;
class QMouseEvent;
class QWidget;
class QWindow;

namespace velmora {
class Clock;
}

namespace velmora::widgets {

class BurstActsOnce : public QObject {
    Q_OBJECT
public:
    // `clock`: its monotonic time measures the burst when the input comes without the display's times.
    explicit BurstActsOnce(Clock& clock, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Burst {
        QPointer<QWidget> origin;      // what the first press reached
        std::optional<QPointF> spot;   // where on the screen its first click was; none for keys
        double at;                     // the clock's seconds at the latest press
        quint64 shownAt;               // the display's milliseconds at the latest press; 0 when unknown
        bool opened;                   // a widget or window appeared since the burst began
    };
    // Whether a key offered as a shortcut to, or pressed on, `watched` is dropped: judged where it reaches what
    // takes the keys first, when it is offered as a shortcut there, else when it is pressed.
    bool dropsKey(QObject* watched, QKeyEvent& key);
    bool isRestOfKeyBurst(QWidget& receiver, const QKeyEvent& key);
    // Whether a click's press, double-click or release that reaches `window` is dropped: Qt passes none of
    // them on.
    bool dropsClick(QWindow& window, const QEvent& event);
    // Judged as a click reaches the window, before Qt passes it, or a double-click made of it, on.
    bool isRestOfClickBurst(QWindow& window, const QMouseEvent& press);
    // Whether a press reaching `target` at `shownAt` (at `spot` on the screen, for a click) is a later press
    // of a burst that opened something or moved the keys; a press that does not continue the burst begins a
    // new one.
    bool isRestOfBurst(QWidget* target, std::optional<QPointF> spot, quint64 shownAt);

    // The key last offered as a shortcut, with what was judged, until it is pressed.
    struct OfferedKey {
        int key;
        quint64 shownAt;
        bool dropped;
    };

    Clock& m_clock;
    std::optional<Burst> m_burst;
    std::optional<OfferedKey> m_offered;
    Qt::MouseButtons m_dropping;  // buttons whose press was dropped, until they are let go
};

}  // namespace velmora::widgets
