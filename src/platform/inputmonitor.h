#pragma once
// Global input, as counts of kinds of events: never which key, never where.
#include <QObject>
#include <QString>

namespace velmora::platform {

enum class InputEventKind { KeyDown, LeftMouseDown, RightMouseDown, MouseMove, ScrollWheel };

struct InputArrivals;

// A monitor reports input in one of two ways: event by event on the main thread (inputEvent), or counted on
// a thread of its own and kept until taken (inputWaiting, then takeInput()).
class InputMonitor : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Starts watching input sent to other applications; false (with `error` set) when it cannot.
    virtual bool start(QString* error = nullptr) = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
    // What was counted since the last take (any thread, one taker at a time); empty for monitors that
    // report event by event.
    virtual InputArrivals takeInput();
    // Before a take that must hold all input up to now (a calculation, a sleep, the exit): returns once
    // everything that has reached the monitor is counted, or after a short bound.
    virtual void catchUp() {}
    // A counting monitor counts a move or a scroll only when it comes at least this long after the previous
    // one of its kind, on the events' own times (the first one only starts the clock); 0, the start, counts
    // every one. A monitor that reports event by event leaves that to its receiver.
    virtual void setMovementPause(double seconds) { Q_UNUSED(seconds); }

Q_SIGNALS:
    // Emitted on the main thread, once per event.
    void inputEvent(velmora::platform::InputEventKind kind);
    // Emitted on the main thread when counted input waits to be taken; once until the next take.
    void inputWaiting();
    // The monitor stopped on its own (e.g. the X connection was lost).
    void stopped(const QString& reason);
};

}  // namespace velmora::platform
