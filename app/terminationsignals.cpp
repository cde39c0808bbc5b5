#include "terminationsignals.h"

#include "exitdeadline.h"
#include "foundation/log.h"

#include <QSocketNotifier>

#include <atomic>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int g_pipe[2] = {-1, -1};
std::atomic<bool> g_requested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler sets it");
// SIGHUP: the terminal the program was started from was closed, or the session hung up.
constexpr int handledSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Which signal came, and from which process: a program that ends without being asked to says who asked.
struct Arrival {
    int signal;
    pid_t sender;
};

void onSignal(int signal, siginfo_t* info, void*)
{
    if (g_requested.exchange(true))
        return;  // the program is ending already
    // The exit's deadline counts from now, whatever the main thread is busy with.
    ExitWatchdog::arm(0);
    const Arrival arrival{signal, info ? info->si_pid : 0};
    [[maybe_unused]] const auto written = ::write(g_pipe[0], &arrival, sizeof arrival);  // async-signal-safe
}
}  // namespace

void TerminationSignals::install()
{
    if (g_pipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_pipe) != 0)
        return;
    struct sigaction action {};
    action.sa_sigaction = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_SIGINFO;
    sigset_t handled;
    sigemptyset(&handled);
    for (const int signal : handledSignals) {
        // A program started with nohup finds SIGHUP ignored, and keeps running when its terminal goes.
        struct sigaction inherited {};
        if (signal == SIGHUP && ::sigaction(SIGHUP, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN)
            continue;
        ::sigaction(signal, &action, nullptr);
        sigaddset(&handled, signal);
    }
    // A starter that left them blocked would keep the program from ever hearing the logout; one that came
    // while they were blocked arrives now.
    ::sigprocmask(SIG_UNBLOCK, &handled, nullptr);
}

bool TerminationSignals::requested() { return g_requested.load(); }

TerminationSignals::TerminationSignals(QObject* parent)
    : QObject(parent)
{
    if (g_pipe[1] < 0)
        return;
    auto* notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this, notifier] {
        Arrival arrival{};
        if (::read(g_pipe[1], &arrival, sizeof arrival) != ssize_t(sizeof arrival))
            return;
        notifier->setEnabled(false);  // there is only the one
        LOG_INFO(QStringLiteral("Velmora: signal %1 from process %2, running the termination steps....")
                     .arg(arrival.signal)
                     .arg(arrival.sender));
        Q_EMIT terminationRequested();
    });
}
