#pragma once
// Driving the real program from outside on the headless desktop, as a user would: xdotool finds windows by
// title, activates them and sends keys and text to the window that has the focus.
#include "desktoptools.h"

#include <QString>
#include <QStringList>

namespace velmora::testsupport {

// `title` as visibleWindow() takes it: a tab key names the master window showing that tab.
inline bool windowShown(const QString& title) { return !visibleWindow(title).isEmpty(); }

inline void activateWindow(const QString& title)
{
    runTool("xdotool", {"search", "--onlyvisible", "--name", "^" + windowTitleFor(title) + "$", "windowactivate", "--sync"});
}

inline void pressKeys(const QStringList& keys, int delayMs = 100)
{
    runTool("xdotool", QStringList{"key", "--delay", QString::number(delayMs)} + keys);
}

inline void typeText(const QString& text)
{
    runTool("xdotool", {"type", "--delay", "60", text});
}

}  // namespace velmora::testsupport
