/*
 * Passes the application's events through notify(), where a key press or a shortcut event is first
 * reported to the watcher set for it, then delivered by QApplication as usual.
 */
#include "ui/shell/velmoraapplication.h"

#include <QKeyEvent>

#include <utility>

namespace velmora {

VelmoraApplication::VelmoraApplication(int& argc, char** argv) : QApplication(argc, argv) {}

VelmoraApplication& VelmoraApplication::instance()
{
    // Null when no application exists yet as well as when it is of another class; both end at
    // qFatal().
    auto* app = qobject_cast<VelmoraApplication*>(QCoreApplication::instance());
    if (!app)
        qFatal("The program's windows run on its own application, which counts the keys");
    return *app;
}

void VelmoraApplication::watchKeyPresses(KeyWatcher watcher) { m_keyWatcher = std::move(watcher); }

void VelmoraApplication::watchShortcuts(std::function<void()> watcher) { m_shortcutWatcher = std::move(watcher); }

bool VelmoraApplication::notify(QObject* receiver, QEvent* event)
{
    // Key presses come to the main thread's windows alone, where the watcher is set.
    if (event->type() == QEvent::KeyPress && m_keyWatcher)
        m_keyWatcher(receiver, *static_cast<QKeyEvent*>(event));
    else if (event->type() == QEvent::Shortcut && m_shortcutWatcher)
        m_shortcutWatcher();
    // Reached for watched events too: the watchers return nothing, so they have no say in the
    // delivery.
    return QApplication::notify(receiver, event);
}

}  // namespace velmora
