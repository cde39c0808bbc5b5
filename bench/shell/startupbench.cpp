// Scenario runner: the time from process start until the tray icon is mapped, for velmora and for a bare
// Qt tray program, alternating, in one X session; then velmora's resident memory after start and its CPU
// time over one idle minute with the master window closed. Starts its own headless session when there is
// no display.
#include "../support/processfigures.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

using velmora::bench::median;
using velmora::bench::residentKilobytes;

namespace {

// Whether some viewable window of class `className` no larger than 64 px exists (the tray icon).
bool trayIconMapped(Display* display, Window window, const char* className)
{
    XClassHint hint{};
    if (XGetClassHint(display, window, &hint)) {
        const bool match = hint.res_class && qstrcmp(hint.res_class, className) == 0;
        XFree(hint.res_name);
        XFree(hint.res_class);
        XWindowAttributes attributes;
        if (match && XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable
            && attributes.width <= 64 && attributes.height <= 64)
            return true;
    }
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return false;
    bool found = false;
    for (unsigned i = 0; i < count && !found; ++i)
        found = trayIconMapped(display, children[i], className);
    if (children)
        XFree(children);
    return found;
}

struct Run {
    double milliseconds = -1;
    qint64 pid = 0;
};

Run startAndWaitForIcon(QProcess& process, const QString& program, const char* className, Display* display)
{
    QElapsedTimer timer;
    timer.start();
    process.start(program, {});
    if (!process.waitForStarted(5000))
        return {};
    while (timer.elapsed() < 20'000) {
        if (trayIconMapped(display, DefaultRootWindow(display), className))
            return {timer.nsecsElapsed() / 1e6, process.processId()};
        QThread::usleep(500);
    }
    return {};
}

double cpuMilliseconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    const double ticks = fields.value(11).toDouble() + fields.value(12).toDouble();  // utime, stime
    return ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

void stop(QProcess& process)
{
    process.terminate();
    if (!process.waitForFinished(10'000))
        process.kill();
}

// Windows come and go while the tree is walked: a window gone between listing and asking is no error.
int ignoreXErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return QProcess::execute(QStringLiteral(HEADLESS_SESSION), {QString::fromLocal8Bit(argv[0])});
    QCoreApplication app(argc, argv);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "bench_shell_startup: no X display\n");
        return 1;
    }
    XSetErrorHandler(ignoreXErrors);
    constexpr int rounds = 5;
    std::vector<double> bare, velmora;
    qint64 lastPid = 0;
    QTemporaryDir home;
    for (int round = 0; round < rounds; ++round) {
        QProcess bareProcess;
        const Run bareRun = startAndWaitForIcon(bareProcess, QStringLiteral(BARE_TRAY_PROGRAM), "velmora_bare_tray", display);
        stop(bareProcess);
        bare.push_back(bareRun.milliseconds);

        QProcess velmoraProcess;
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        QDir().mkpath(home.filePath(QStringLiteral("config/Velmora")));
        QFile config(home.filePath(QStringLiteral("config/Velmora/Velmora.conf")));
        if (config.open(QIODevice::WriteOnly))
            config.write("[General]\nHAVE_TRIGGERD_ONBOARD_FLOW=true\n");
        config.close();
        velmoraProcess.setProcessEnvironment(environment);
        velmoraProcess.setStandardOutputFile(QProcess::nullDevice());
        velmoraProcess.setStandardErrorFile(QProcess::nullDevice());
        const Run velmoraRun = startAndWaitForIcon(velmoraProcess, QStringLiteral(VELMORA_PROGRAM), "Velmora", display);
        velmora.push_back(velmoraRun.milliseconds);
        if (round + 1 < rounds) {
            stop(velmoraProcess);
            continue;
        }
        // The last velmora stays: memory after start, then one idle minute with the window closed.
        lastPid = velmoraRun.pid;
        QThread::sleep(2);
        const long rss = residentKilobytes(lastPid);
        const double cpuBefore = cpuMilliseconds(lastPid);
        QThread::sleep(60);
        const double cpuAfter = cpuMilliseconds(lastPid);
        stop(velmoraProcess);

        const double bareMedian = median(bare);
        const double velmoraMedian = median(velmora);
        std::printf("start to tray icon, median of %d: bare Qt %.1f ms, velmora %.1f ms (%.2fx; target <= 3x)\n",
                    rounds, bareMedian, velmoraMedian, velmoraMedian / bareMedian);
        std::printf("resident memory 2 s after start: %.1f MB (target < 50 MB)\n", double(rss) / 1024.0);
        std::printf("CPU over one idle minute, window closed: %.0f ms (%.2f ms/s)\n", cpuAfter - cpuBefore,
                    (cpuAfter - cpuBefore) / 60.0);
    }
    XCloseDisplay(display);
    return 0;
}
