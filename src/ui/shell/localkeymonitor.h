#pragma once
// The local key-down monitor: keys pressed in the program's own windows go to the tracker, which counts
// them and, in the master window, may take the arrows (tab switching) and Escape (hiding the window, or
// first cancelling a sign-in that waits in the sign-in window, or closing a popup of the screen shown), each
// once for a held key.
#include <QObject>

namespace velmora {

class EventsTracker;

class LocalKeyMonitor : public QObject {
    Q_OBJECT
public:
    explicit LocalKeyMonitor(EventsTracker& tracker, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    EventsTracker& m_tracker;
};

}  // namespace velmora
