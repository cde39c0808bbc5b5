// Scenario: 6000 input events at 200 per second, injected through XTEST into an Xvfb of our own, seen at
// the same time by the input monitor (this process: its reader thread counts, the Qt event loop takes the
// counts as the tracker does) and by a bare XInput2 counter (a child process: poll, drain, count); the
// injector is a third process. Reports the CPU milliseconds of
// the monitor's and the counter's process per 1000 events.
//   bench_input_monitor [EVENTS] [RATE]
#include "platform/inputtally.h"
#include "platform/linux/x11inputmonitor.h"
#include "platform/linux/xrawinput.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTimer>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <ctime>
#include <poll.h>
#include <sys/resource.h>

namespace {

// CPU time of this process, in user space and in the kernel (where the wake-ups cost).
struct CpuTime {
    double user = 0;
    double system = 0;
    double total() const { return user + system; }
    CpuTime operator-(const CpuTime& other) const { return {user - other.user, system - other.system}; }
};

CpuTime cpuMilliseconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return {ms(usage.ru_utime), ms(usage.ru_stime)};
}

// The floor: select raw events, then poll, drain and count until `events` were seen.
int runBareCounter(long events)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 1;
    const auto rawInput = velmora::platform::rawInputOpcode(display);
    if (!rawInput)
        return 1;
    const int opcode = *rawInput;
    velmora::platform::selectRawInput(display);
    XSync(display, False);
    std::printf("ready\n");
    std::fflush(stdout);

    CpuTime start;
    long seen = 0;
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    while (seen < events) {
        if (XEventsQueued(display, QueuedAfterReading) == 0) {
            poll(&fd, 1, -1);
            continue;
        }
        XEvent e;
        XNextEvent(display, &e);
        if (e.type == GenericEvent && e.xcookie.extension == opcode && XGetEventData(display, &e.xcookie)) {
            const auto* raw = static_cast<const XIRawEvent*>(e.xcookie.data);
            const bool counts = e.xcookie.evtype != XI_RawMotion || XIMaskIsSet(raw->valuators.mask, 0)
                || XIMaskIsSet(raw->valuators.mask, 1);
            if (counts) {
                if (++seen == 1)
                    start = cpuMilliseconds();
            }
            XFreeEventData(display, &e.xcookie);
        }
    }
    const CpuTime used = cpuMilliseconds() - start;
    std::printf("%.3f %.3f\n", used.user, used.system);
    return 0;
}

// A steady mix of key presses, clicks, relative moves and scroll clicks, one every 1/rate seconds.
int inject(long events, long rate)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 1;
    const KeyCode key = XKeysymToKeycode(display, XK_a);
    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    const long stepNs = 1'000'000'000L / rate;
    for (long i = 0; i < events; ++i) {
        switch (i % 4) {
        case 0:
            XTestFakeKeyEvent(display, key, True, CurrentTime);
            XTestFakeKeyEvent(display, key, False, CurrentTime);
            break;
        case 1:
            XTestFakeButtonEvent(display, 1, True, CurrentTime);
            XTestFakeButtonEvent(display, 1, False, CurrentTime);
            break;
        case 2: XTestFakeRelativeMotionEvent(display, i % 8 == 2 ? 3 : -3, 1, CurrentTime); break;
        default:
            XTestFakeButtonEvent(display, 5, True, CurrentTime);
            XTestFakeButtonEvent(display, 5, False, CurrentTime);
            break;
        }
        XFlush(display);
        next.tv_nsec += stepNs;
        if (next.tv_nsec >= 1'000'000'000L) {
            next.tv_nsec -= 1'000'000'000L;
            ++next.tv_sec;
        }
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
    }
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string_view(argv[1]) == "--bare-counter")
        return runBareCounter(std::atol(argv[2]));
    if (argc == 4 && std::string_view(argv[1]) == "--inject")
        return inject(std::atol(argv[2]), std::atol(argv[3]));
    const long events = argc > 1 ? std::atol(argv[1]) : 6000;
    const long rate = argc > 2 ? std::atol(argv[2]) : 200;

    QCoreApplication app(argc, argv);
    QProcess xvfb;
    xvfb.setStandardErrorFile(QProcess::nullDevice());
    xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"),
                                        QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!xvfb.waitForReadyRead(10000)) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    const QByteArray display = ':' + xvfb.readLine().trimmed();
    qputenv("DISPLAY", display);

    QProcess bare;
    bare.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--bare-counter"), QString::number(events)});
    if (!bare.waitForReadyRead(10000) || bare.readLine().trimmed() != "ready") {
        std::fprintf(stderr, "the bare counter did not start\n");
        return 1;
    }

    velmora::platform::X11InputMonitor monitor;
    long seen = 0;
    CpuTime monitorCpu;
    CpuTime start;
    // Both sides measure from their first event to their last one: start-up costs are not per event. The
    // counts are taken a quarter of a second after they start waiting, as the tracker takes them.
    bool started = false;
    QTimer take;
    take.setSingleShot(true);
    take.setInterval(250);
    QObject::connect(&monitor, &velmora::platform::InputMonitor::inputWaiting, [&] {
        if (!std::exchange(started, true))
            start = cpuMilliseconds();
        if (!take.isActive())
            take.start();
    });
    QObject::connect(&take, &QTimer::timeout, [&] {
        seen += monitor.takeInput().total();
        if (seen >= events) {
            monitorCpu = cpuMilliseconds() - start;
            app.quit();
        }
    });
    if (!monitor.start())
        return 1;

    std::printf("injecting %ld events at %ld per second on %s...\n", events, rate, display.constData());
    std::fflush(stdout);
    QProcess injector;
    injector.setProcessChannelMode(QProcess::ForwardedChannels);
    injector.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--inject"), QString::number(events), QString::number(rate)});
    app.exec();
    injector.waitForFinished(30000);

    bare.waitForFinished(30000);
    const QList<QByteArray> bareOutput = bare.readAll().trimmed().split(' ');
    const CpuTime bareCpu{bareOutput.value(0).toDouble(), bareOutput.value(1).toDouble()};
    xvfb.kill();
    xvfb.waitForFinished(5000);

    const auto report = [&](const char* what, const CpuTime& cpu) {
        const double scale = 1000.0 / static_cast<double>(events - 1);
        std::printf("%-22s %8.2f ms CPU per 1000 events (user %.2f, kernel %.2f)\n", what, cpu.total() * scale,
                    cpu.user * scale, cpu.system * scale);
    };
    report("input monitor:", monitorCpu);
    report("bare XInput2 counter:", bareCpu);
    const double ratio = bareCpu.total() > 0 ? monitorCpu.total() / bareCpu.total() : 0.0;
    std::printf("ratio:                 %8.2f\n", ratio);
    return 0;
}
