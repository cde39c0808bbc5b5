// Scenario runner: opens the sign-in window on the double's LinkedIn consent page several times, as the
// LinkedIn button does, and reports the time until the page has loaded in the window: the first window
// started at the click, then the median of later ones, which find a window program waiting in standby as
// while the registration screen is shown. Also the time from closing until the attempt's processes are gone,
// the time until the standby's are gone once it is no longer wanted, and memory: this program's before,
// during and after, the attempt's processes and the standby's (resident, which counts shared pages in every
// process, and proportional).
#include "support/processtree.h"
#include "support/productserverdouble.h"
#include "ui/signin/signinwindow.h"

#include "../support/processfigures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QUrlQuery>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace velmora;
namespace fixture = velmora::testsupport::fixture;

using velmora::bench::median;
using velmora::bench::proportionalKilobytes;
using velmora::bench::residentKilobytes;

namespace {

bool waitUntil(const std::function<bool()>& done, int limitMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(500);
    }
    return true;
}

// `root` and the processes below it.
std::vector<qint64> processTree(qint64 root)
{
    std::vector<qint64> tree = testsupport::processesBelow(root);
    tree.push_back(root);
    return tree;
}

struct Memory {
    long resident = 0;
    long proportional = 0;
};

Memory memoryOf(const std::vector<qint64>& processes)
{
    Memory sum;
    for (qint64 pid : processes) {
        sum.resident += std::max(0L, residentKilobytes(pid));
        sum.proportional += std::max(0L, proportionalKilobytes(pid));
    }
    return sum;
}

// Waits until none of `processes` runs; the milliseconds that took, or -1.
double goneAfter(const std::vector<qint64>& processes)
{
    QElapsedTimer timer;
    timer.start();
    if (!waitUntil([&] { return std::none_of(processes.begin(), processes.end(), testsupport::processRunning); }, 30'000))
        return -1;
    return double(timer.nsecsElapsed()) / 1e6;
}

double megabytes(long kilobytes) { return double(kilobytes) / 1024.0; }

}  // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return QProcess::execute(QStringLiteral(HEADLESS_SESSION), {QString::fromLocal8Bit(argv[0])});
    QCoreApplication app(argc, argv);
    testsupport::ProductServerDouble server;
    server.setOAuth({{"consentPage", true}});
    QUrl authorize(QString::fromStdString(server.urls().liWww) + QStringLiteral("/uas/oauth2/authorization"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("response_type"), QStringLiteral("code"));
    query.addQueryItem(QStringLiteral("client_id"), QString::fromLatin1(fixture::linkedInClientId));
    query.addQueryItem(QStringLiteral("redirect_uri"), QString::fromStdString(server.urls().admin) + QStringLiteral("/oauth-redirect.html"));
    query.addQueryItem(QStringLiteral("state"), QStringLiteral("abcdefghij0123456789"));
    authorize.setQuery(query);

    const qint64 self = QCoreApplication::applicationPid();
    SignInWindow window(QStringLiteral("LinkedIn"), QStringLiteral(SIGNIN_WINDOW_PROGRAM));
    constexpr int rounds = 6;
    std::vector<double> shown, gone;
    const long ownBefore = residentKilobytes(self);
    long ownDuring = 0;
    Memory attemptDuring, standbyWaiting;
    for (int round = 0; round < rounds; ++round) {
        if (round > 0) {
            // The registration screen is on screen: a window program waits for the click.
            window.setStandbyWanted(true);
            if (!waitUntil([&] { return window.isStandbyReady(); }, 60'000)) {
                std::fprintf(stderr, "bench_signin_window: no window program got ready in standby\n");
                return 1;
            }
            waitUntil([] { return false; }, 500);
            const Memory standby = memoryOf(processTree(window.standbyProcessId()));
            standbyWaiting.resident = std::max(standbyWaiting.resident, standby.resident);
            standbyWaiting.proportional = std::max(standbyWaiting.proportional, standby.proportional);
        }
        QElapsedTimer timer;
        timer.start();
        window.open(authorize, [](const QUrl&) {}, [] {});
        if (!waitUntil([&] { return window.pagesLoaded() >= 1; }, 30'000)) {
            std::fprintf(stderr, "bench_signin_window: the page did not load\n");
            return 1;
        }
        shown.push_back(double(timer.nsecsElapsed()) / 1e6);
        waitUntil([] { return false; }, 300);
        const std::vector<qint64> attempt = processTree(window.processId());
        ownDuring = std::max(ownDuring, residentKilobytes(self));
        const Memory during = memoryOf(attempt);
        attemptDuring.resident = std::max(attemptDuring.resident, during.resident);
        attemptDuring.proportional = std::max(attemptDuring.proportional, during.proportional);

        window.close();
        const double ms = goneAfter(attempt);
        if (ms < 0) {
            std::fprintf(stderr, "bench_signin_window: the window's processes stayed\n");
            return 1;
        }
        gone.push_back(ms);
    }
    // The screen goes away: so does the standby.
    std::vector<qint64> standby;
    waitUntil([&] { return window.isStandbyReady(); }, 60'000);
    if (window.standbyProcessId() != 0)
        standby = processTree(window.standbyProcessId());
    window.setStandbyWanted(false);
    const double standbyGone = goneAfter(standby);
    waitUntil([] { return false; }, 300);
    const long ownAfter = residentKilobytes(self);

    const std::vector<double> later(shown.begin() + 1, shown.end());
    std::printf("button to provider page loaded: first window %.0f ms (target < 2000), later windows median %.0f ms, "
                "worst %.0f ms (target < 500)\n",
                shown.front(), median(later), *std::max_element(later.begin(), later.end()));
    std::printf("closing to every process of the attempt gone: median %.0f ms, worst %.0f ms (target < 5000); the "
                "standby's gone %.0f ms after it is no longer wanted\n",
                median(gone), *std::max_element(gone.begin(), gone.end()), standbyGone);
    std::printf("resident memory: this program before %.1f MB, during %.1f MB, after %.1f MB\n", megabytes(ownBefore),
                megabytes(ownDuring), megabytes(ownAfter));
    std::printf("the attempt's processes during: resident %.1f MB, proportional %.1f MB; the standby's while waiting: "
                "resident %.1f MB, proportional %.1f MB; after: 0 MB\n",
                megabytes(attemptDuring.resident), megabytes(attemptDuring.proportional),
                megabytes(standbyWaiting.resident), megabytes(standbyWaiting.proportional));
    return 0;
}
