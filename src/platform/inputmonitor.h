#pragma once
// Global input, as counts of kinds of events: never which key, never where.
#include <QObject>
#include <QString>

namespace velmora::platform {

enum class InputEventKind { KeyDown, LeftMouseDown, RightMouseDown, MouseMove, ScrollWheel };

class InputMonitor : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Starts watching input sent to other applications; false (with `error` set) when it cannot.
    virtual bool start(QString* error = nullptr) = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;

Q_SIGNALS:
    // Emitted on the main thread, once per event.
    void inputEvent(velmora::platform::InputEventKind kind);
    // The monitor stopped on its own (e.g. the X connection was lost).
    void stopped(const QString& reason);
};

}  // namespace velmora::platform
