#include "ui/shell/localkeymonitor.h"

#include "tracking/eventstracker.h"
#include "ui/shell/baseviewcontroller.h"
#include "ui/shell/masterviewcontroller.h"
#include "ui/shell/masterwindowcontroller.h"
#include "ui/shell/velmoraapplication.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <optional>

namespace velmora {

namespace {

struct LocalPress {
    MasterViewController* master;  // null outside the master window
    LocalKey key;
};

// A key event travels from the focus widget up to its window: it is judged once, where it starts.
std::optional<LocalPress> pressAt(QObject* receiver, const QKeyEvent& key)
{
    QWidget* first = QApplication::focusWidget();
    if (!first)
        first = QApplication::activeWindow();
    if (!first || receiver != first)
        return std::nullopt;
    // The arrows and Escape are the master window's: in another window of the program (About, the feedback
    // form) they are that window's own keys and only counted.
    MasterViewController* master = nullptr;
    if (MasterWindowController::exists() && first->window() == MasterWindowController::shared().window())
        master = MasterWindowController::shared().contentViewController();
    LocalKey local = LocalKey::Other;
    switch (master ? key.key() : Qt::Key_unknown) {
    case Qt::Key_Left: local = LocalKey::LeftArrow; break;
    case Qt::Key_Right: local = LocalKey::RightArrow; break;
    case Qt::Key_Escape: local = LocalKey::Escape; break;
    default: break;
    }
    return LocalPress{master, local};
}

}  // namespace

LocalKeyMonitor::LocalKeyMonitor(EventsTracker& tracker, VelmoraApplication* app)
    : m_tracker(tracker), m_app(app)
{
    if (m_app) {
        m_app->watchKeyPresses([this](QObject* receiver, const QKeyEvent& key) { count(receiver, key); });
        m_app->watchShortcuts([this] { m_tracker.countLocalKeyDown(LocalKey::Other); });
    }
    qApp->installEventFilter(this);
}

LocalKeyMonitor::~LocalKeyMonitor()
{
    if (m_app) {
        m_app->watchKeyPresses({});
        m_app->watchShortcuts({});
    }
    qApp->removeEventFilter(this);
}

bool LocalKeyMonitor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto& key = *static_cast<QKeyEvent*>(event);
    if (!m_app)
        count(watched, key);
    return act(watched, key);
}

void LocalKeyMonitor::count(QObject* receiver, const QKeyEvent& key)
{
    // A held key's repeats are counted as any key's: they neither switch tabs nor close anything.
    if (const auto press = pressAt(receiver, key))
        m_tracker.countLocalKeyDown(key.isAutoRepeat() ? LocalKey::Other : press->key);
}

bool LocalKeyMonitor::act(QObject* receiver, const QKeyEvent& key)
{
    const auto press = pressAt(receiver, key);
    if (!press)
        return false;
    // A held key acts once. Arrows that the screen keeps for itself go on to it.
    if (key.isAutoRepeat() && press->key != LocalKey::Other)
        return press->key == LocalKey::Escape || press->master->arrowsSwitchTabs();
    if (press->key == LocalKey::Escape
        && (press->master->cancelRunningSignIn() || press->master->visibleScreenTookEscape()))
        return true;
    return m_tracker.handleLocalKeyDown(press->key) == KeyDecision::Swallow;
}

}  // namespace velmora
