#pragma once
// Looking at the headless desktop from a test, as a user would see it: waits that run the test's events
// until a state holds, xdotool and xprop run to their end, the program's windows found by title, their
// places and what the screen shows there.
#include <QColor>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QMap>
#include <QPixmap>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QScreen>
#include <QString>
#include <QStringList>
#include <QThread>

#include <functional>

namespace velmora::testsupport {

// Runs the test's events (the notification server answers meanwhile) until `done` holds, looking again every
// few milliseconds; false when it still does not after `seconds`.
inline bool pumpUntil(const std::function<bool()>& done, int seconds = 40)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > seconds * 1000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
    return true;
}

// Runs a tool (xdotool) to its end and answers what it printed.
inline QString runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(15'000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The master window's title while it shows the tab with this key ("StatsTabID" reads "Velmora — Statistics");
// any other text is taken as a title as it stands.
inline QString windowTitleFor(const QString& tabKeyOrTitle)
{
    static const QMap<QString, QString> screens{
        {"StatsTabID", "Statistics"},           {"StoreTabID", "Store"},
        {"TeamsTabID", "Teams"},                {"PersonalStatsTabID", "Week"},
        {"UserProfileTabID", "Profile"},        {"UserRegistrationTabID", "Create your account"},
        {"UserLoginTabID", "Sign in"},          {"WorkFlowTabID", "Workflows"}};
    const auto screen = screens.find(tabKeyOrTitle);
    return screen == screens.end() ? tabKeyOrTitle : QStringLiteral("Velmora — ") + *screen;
}
// An xdotool name pattern that matches the master window whatever tab it shows.
inline const QString anyMasterWindowPattern = QStringLiteral("^Velmora — ");

// The first visible window with exactly this title (or the master window showing this tab), or "".
inline QString visibleWindow(const QString& title)
{
    return runTool("xdotool", {"search", "--onlyvisible", "--name", "^" + windowTitleFor(title) + "$"})
        .split('\n')
        .value(0)
        .trimmed();
}

inline QRect windowGeometry(const QString& window)
{
    const QString shell = runTool("xdotool", {"getwindowgeometry", "--shell", window});
    auto value = [&](const char* key) {
        const auto match = QRegularExpression(QStringLiteral("%1=(-?\\d+)").arg(key)).match(shell);
        return match.hasMatch() ? match.captured(1).toInt() : 0;
    };
    return QRect(value("X"), value("Y"), value("WIDTH"), value("HEIGHT"));
}

// The screen's work area as the window manager announces it: the screen without the tray.
inline QRect workArea()
{
    const QString property = runTool("xprop", {"-root", "_NET_WORKAREA"});
    const auto match = QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)")).match(property);
    if (!match.hasMatch())
        return {};
    return QRect(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt(),
                 match.captured(4).toInt());
}

// What the screen shows in `area` (screen coordinates).
inline QImage screenImage(const QRect& area)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || area.isEmpty())
        return {};
    return screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
}

// What the screen shows where the window lies.
inline QImage windowImage(const QString& window) { return screenImage(windowGeometry(window)); }

// How many pixels of the image have this colour, give or take `tolerance` per channel.
inline int pixelsOf(const QImage& image, const QColor& colour, int tolerance = 3)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (qAbs(pixel.red() - colour.red()) <= tolerance && qAbs(pixel.green() - colour.green()) <= tolerance &&
                qAbs(pixel.blue() - colour.blue()) <= tolerance)
                ++count;
        }
    }
    return count;
}

}  // namespace velmora::testsupport
