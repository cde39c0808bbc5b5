#include "ui/shell/localkeymonitor.h"

#include "tracking/eventstracker.h"
#include "ui/shell/baseviewcontroller.h"
#include "ui/shell/masterviewcontroller.h"
#include "ui/shell/masterwindowcontroller.h"
#include "ui/shell/velmoraapplication.h"
#include "widgets/presskeys.h"

#include <QKeyEvent>
#include <QWidget>

#include <optional>

namespace velmora {

namespace {

struct LocalPress {
    MasterViewController* master;  // null outside the master window
    LocalKey key;
};

// A key event travels from what gets the keys first (an open menu, the focus widget) up to its window: it
// is judged once, where it starts.
std::optional<LocalPress> pressAt(QObject* receiver, const QKeyEvent& key)
{
    auto* first = qobject_cast<QWidget*>(receiver);
    if (!first || !widgets::getsKeysFirst(*first))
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

// A modifier pressed alone is no key press, as in other programs, where the global monitor counts the keys:
// the key it modifies is counted.
bool isModifier(const QKeyEvent& key)
{
    switch (key.key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_Mode_switch: return true;
    default: return false;
    }
}

}  // namespace

LocalKeyMonitor::LocalKeyMonitor(EventsTracker& tracker, VelmoraApplication& app) : m_tracker(tracker), m_app(app)
{
    m_app.watchKeyPresses([this](QObject* receiver, const QKeyEvent& key) { count(receiver, key); });
    m_app.watchShortcuts([this] { m_tracker.countLocalKeyDown(LocalKey::Other); });
    m_app.installEventFilter(this);
}

LocalKeyMonitor::~LocalKeyMonitor()
{
    m_app.watchKeyPresses({});
    m_app.watchShortcuts({});
    m_app.removeEventFilter(this);
}

bool LocalKeyMonitor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    return act(watched, *static_cast<QKeyEvent*>(event));
}

void LocalKeyMonitor::count(QObject* receiver, const QKeyEvent& key)
{
    if (isModifier(key))
        return;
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
