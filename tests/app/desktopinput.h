#pragma once
// Driving the real program from outside on the headless desktop, as a user would: xdotool finds windows by
// title, activates them and sends keys and text to the window that has the focus.
#include "desktoptools.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QThread>

namespace velmora::testsupport {

// The program takes a Return, Enter or Space that comes within its double-press interval (Qt's double-click
// interval, 400 ms on a desktop that sets none) after one that moved its keys as the rest of that double
// press, and drops it. A test's press is a deliberate one: it comes once that interval has passed since the
// keys before it, as a user's next press does. Keys of one call still come at their own pace.
inline QElapsedTimer& sinceLastKeys()
{
    static QElapsedTimer since;
    return since;
}

inline void awaitDeliberatePress(const QStringList& keys)
{
    static const QStringList pressKeys{"Return", "KP_Enter", "space"};
    constexpr qint64 doublePressMs = 400 + 100;
    QElapsedTimer& since = sinceLastKeys();
    if (!keys.isEmpty() && pressKeys.contains(keys.front()) && since.isValid())
        while (since.elapsed() < doublePressMs)
            QThread::msleep(doublePressMs - since.elapsed());
}

// `title` as visibleWindow() takes it: a tab key names the master window showing that tab.
inline bool windowShown(const QString& title) { return !visibleWindow(title).isEmpty(); }

inline void activateWindow(const QString& title)
{
    runTool("xdotool", {"search", "--onlyvisible", "--name", "^" + windowTitleFor(title) + "$", "windowactivate", "--sync"});
}

inline void pressKeys(const QStringList& keys, int delayMs = 100)
{
    awaitDeliberatePress(keys);
    runTool("xdotool", QStringList{"key", "--delay", QString::number(delayMs)} + keys);
    sinceLastKeys().start();
}

inline void typeText(const QString& text)
{
    runTool("xdotool", {"type", "--delay", "60", text});
    sinceLastKeys().start();
}

}  // namespace velmora::testsupport
