#pragma once
// Driving the real program from outside on the headless desktop, as a user would: xdotool finds windows by
// title, activates them and sends keys and text to the window that has the focus.
#include <QProcess>
#include <QString>
#include <QStringList>

namespace velmora::testsupport {

inline QString runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(15'000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline bool windowShown(const QString& title)
{
    return !runTool("xdotool", {"search", "--onlyvisible", "--name", "^" + title + "$"}).trimmed().isEmpty();
}

inline void activateWindow(const QString& title)
{
    runTool("xdotool", {"search", "--onlyvisible", "--name", "^" + title + "$", "windowactivate", "--sync"});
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
