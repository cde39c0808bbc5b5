#pragma once
// Driving the real program from outside on the headless desktop, as a user would: xdotool finds windows by
// title, activates them and sends keys and text to the window that has the focus.
#include "desktoptools.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QThread>

namespace velmora::testsupport {

// The program takes a Return, Enter or Space that comes within its same-press interval (Qt's double-click
// interval, 400 ms on a desktop that sets none, 500 at the most) after the one before as the rest of a
// burst, and drops it once the burst's first press opened something or moved the keys; so it does with a
// click at the spot of the one before. A test's press or click is a deliberate one: it comes once that
// interval has passed since the keys or the click before it, as a user's next one does. Keys of one call
// still come at their own pace.
inline QElapsedTimer& sinceLastKeys()
{
    static QElapsedTimer since;
    return since;
}

inline QElapsedTimer& sinceLastClick()
{
    static QElapsedTimer since;
    return since;
}

inline void awaitDeliberateGap(const QElapsedTimer& since)
{
    constexpr qint64 samePressMs = 400 + 100;
    if (since.isValid())
        while (since.elapsed() < samePressMs)
            QThread::msleep(samePressMs - since.elapsed());
}

inline void awaitDeliberatePress(const QStringList& keys)
{
    static const QStringList pressKeys{"Return", "KP_Enter", "space"};
    if (!keys.isEmpty() && pressKeys.contains(keys.front()))
        awaitDeliberateGap(sinceLastKeys());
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
