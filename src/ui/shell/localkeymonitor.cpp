#include "ui/shell/localkeymonitor.h"

#include "tracking/eventstracker.h"
#include "ui/shell/baseviewcontroller.h"
#include "ui/shell/masterviewcontroller.h"
#include "ui/shell/masterwindowcontroller.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace velmora {

LocalKeyMonitor::LocalKeyMonitor(EventsTracker& tracker, QObject* parent)
    : QObject(parent)
    , m_tracker(tracker)
{
}

bool LocalKeyMonitor::eventFilter(QObject* watched, QEvent* event)
{
    // A key event travels from the focus widget up to its window: count it once, where it starts.
    if (event->type() != QEvent::KeyPress)
        return false;
    QWidget* first = QApplication::focusWidget();
    if (!first)
        first = QApplication::activeWindow();
    if (watched != first)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // The arrows and Escape are the master window's: in another window of the program (About, the feedback
    // form) they are that window's own keys and only counted here.
    MasterViewController* master = nullptr;
    if (MasterWindowController::exists() && first->window() == MasterWindowController::shared().window())
        master = MasterWindowController::shared().contentViewController();
    LocalKey local = LocalKey::Other;
    switch (master ? key->key() : Qt::Key_unknown) {
    case Qt::Key_Left: local = LocalKey::LeftArrow; break;
    case Qt::Key_Right: local = LocalKey::RightArrow; break;
    case Qt::Key_Escape: local = LocalKey::Escape; break;
    default: break;
    }
    // A held key acts once: its repeats are counted, and neither switch tabs nor close anything. Arrows that
    // the screen keeps for itself go on to it.
    if (key->isAutoRepeat() && local != LocalKey::Other) {
        m_tracker.handleLocalKeyDown(LocalKey::Other);
        return local == LocalKey::Escape || master->arrowsSwitchTabs();
    }
    if (local == LocalKey::Escape && (master->cancelRunningSignIn() || master->visibleScreenTookEscape())) {
        m_tracker.handleLocalKeyDown(LocalKey::Other);  // counted, and nothing else
        return true;
    }
    return m_tracker.handleLocalKeyDown(local) == KeyDecision::Swallow;
}

}  // namespace velmora
