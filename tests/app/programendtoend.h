#pragma once
// The base of the tests that run the real program against the product-server double: a home folder of
// the test's own, a private session bus with the fake notification server, and a wait that pumps events.
#include "privatesessionbus.h"
#include "storedsession.h"
#include "support/programhome.h"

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
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <initializer_list>
#include <memory>

namespace velmora::testsupport {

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

// Waits the given time with the event loop running (the notification server answers meanwhile).
inline void pumpFor(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    pumpUntil([&] { return timer.elapsed() >= milliseconds; });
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

// What the screen shows where the window lies.
inline QImage windowImage(const QString& window)
{
    const QRect frame = windowGeometry(window);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || frame.isEmpty())
        return {};
    return screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).toImage();
}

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

class ProgramEndToEnd : public ::testing::Test {
protected:
    explicit ProgramEndToEnd(QString busName) : m_busName(std::move(busName)) {}

    static void SetUpTestSuite()
    {
        if (!s_server)
            s_server = std::make_unique<ProductServerDouble>();
    }

    void SetUp() override
    {
        server.reset();
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(bus.start(home.path(), m_busName));
        prepareProgramHome(home.path());
    }

    QString settingsPath() const { return home.filePath(".config/Velmora/Velmora.conf"); }
    // The program's settings point at the double and hold ada's session, signed in and confirmed.
    void storeAdasSession() const
    {
        QSettings settings(settingsPath(), QSettings::IniFormat);
        writeDoubleSettings(settings, server.urls());
        writeSession(settings, fixture::adaId, fixture::adaEmail, fixture::adaJwt, true);
        settings.sync();
    }

    // Starts the program with this test's home and bus.
    void startProgram(QProcess& process, const QString& path)
    {
        process.setProcessEnvironment(programEnvironment(home.path(), bus.address));
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(path, {});
        ASSERT_TRUE(process.waitForStarted(10'000));
    }
    // Ends each program still running: asked first, killed when it does not go.
    static void stopPrograms(std::initializer_list<QProcess*> processes)
    {
        for (QProcess* process : processes) {
            if (process->state() == QProcess::NotRunning)
                continue;
            ::kill(pid_t(process->processId()), SIGTERM);
            if (!process->waitForFinished(10'000)) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
    }

    static inline std::unique_ptr<ProductServerDouble> s_server;
    ProductServerDouble& server = *s_server;
    QTemporaryDir home;
    PrivateSessionBus bus;

private:
    QString m_busName;
};

}  // namespace velmora::testsupport
