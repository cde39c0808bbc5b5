#include "terminationsignals.h"

#include "foundation/log.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int g_pipe[2] = {-1, -1};
// SIGHUP: the terminal the program was started from was closed, or the session hung up.
constexpr int handledSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Which signal came, and from which process: a program that ends without being asked to says who asked.
struct Arrival {
    int signal;
    pid_t sender;
};

void onSignal(int signal, siginfo_t* info, void*)
{
    const Arrival arrival{signal, info ? info->si_pid : 0};
    [[maybe_unused]] const auto written = ::write(g_pipe[0], &arrival, sizeof arrival);  // async-signal-safe
}
}  // namespace

TerminationSignals::TerminationSignals(QObject* parent)
    : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        Arrival arrival{};
        if (::read(g_pipe[1], &arrival, sizeof arrival) == ssize_t(sizeof arrival))
            LOG_INFO(QStringLiteral("Velmora: signal %1 from process %2, running the termination steps....")
                         .arg(arrival.signal)
                         .arg(arrival.sender));
        Q_EMIT terminationRequested();
    });
    struct sigaction action {};
    action.sa_sigaction = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_SIGINFO;
    for (const int signal : handledSignals) {
        // A program started with nohup finds SIGHUP ignored, and keeps running when its terminal goes.
        struct sigaction inherited {};
        if (signal == SIGHUP && ::sigaction(SIGHUP, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN)
            continue;
        ::sigaction(signal, &action, nullptr);
        m_handled.push_back(signal);
    }
}

TerminationSignals::~TerminationSignals()
{
    for (const int signal : m_handled)
        ::signal(signal, SIG_DFL);
}
