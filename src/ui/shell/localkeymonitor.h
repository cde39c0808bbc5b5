#pragma once
// The local key-down monitor: every key pressed in the program's own windows and menus goes to the tracker,
// which counts it before any screen may take it (also one a shortcut takes, such as a button's Alt+letter,
// and the rest of a burst that the press handling drops; a modifier pressed alone is no key press there, as
// in other programs); then, in the master window, the tracker may take the arrows (tab switching) and Escape
// (hiding the window, or first cancelling a sign-in that waits in the sign-in window, or closing a popup of
// the screen shown), each once for a held key.
#include <QObject>

class QKeyEvent;

namespace velmora {

class EventsTracker;
class VelmoraApplication;

class LocalKeyMonitor : public QObject {
    Q_OBJECT
public:
    // Counts where `app` shows it every key press first, and acts as an application event filter, where the
    // screens' own filters come before it.
    LocalKeyMonitor(EventsTracker& tracker, VelmoraApplication& app);
    ~LocalKeyMonitor() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void count(QObject* receiver, const QKeyEvent& key);
    bool act(QObject* receiver, const QKeyEvent& key);

    EventsTracker& m_tracker;
    VelmoraApplication& m_app;
};

}  // namespace velmora
