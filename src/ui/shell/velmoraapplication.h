#pragma once
// The program's application object. Qt asks the application's event filters in the reverse order of their
// installation, so a filter installed later (a screen's request guard, the loader over the teams area) hears
// of a key before one installed at the start, and may take it. What must hear of every key press, whatever a
// screen does with it, watches here instead: notify() shows it each key press before any filter or receiver.
#include <QApplication>

#include <functional>

class QKeyEvent;

namespace velmora {

class VelmoraApplication : public QApplication {
    Q_OBJECT
public:
    // Sees a key press on its way to `receiver`, before anything may take it; it cannot take it itself.
    using KeyWatcher = std::function<void(QObject* receiver, const QKeyEvent& key)>;

    VelmoraApplication(int& argc, char** argv);

    // The running application, which is this class wherever the program's windows run (also in their tests):
    // each key is counted here alone.
    static VelmoraApplication& instance();

    // Replaces the watcher; an empty one watches nothing. Main thread, where the keys come.
    void watchKeyPresses(KeyWatcher watcher);
    // Sees each key press that a shortcut took (a button's Alt+letter): Qt sends no key press for it.
    void watchShortcuts(std::function<void()> watcher);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    KeyWatcher m_keyWatcher;
    std::function<void()> m_shortcutWatcher;
};

}  // namespace velmora
