// Scenario runner: opens the sign-in window on the double's LinkedIn consent page several times, as the
// LinkedIn button does, and reports the time until the page has loaded in the window (first window, then the
// median of the later ones), the time from closing until the window's processes are gone, and resident memory
// of this program and of the window's processes before, during and after.
#include "support/productserverdouble.h"
#include "ui/signin/signinwindow.h"

#include "../support/processfigures.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QUrlQuery>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <functional>
#include <vector>

using namespace velmora;
namespace fixture = velmora::testsupport::fixture;

using velmora::bench::median;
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

qint64 parentOf(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    return text.mid(text.lastIndexOf(')') + 2).split(' ').value(1).toLongLong();
}

// The processes below `root` but not below `other`, and the sum of their resident memory.
std::pair<int, long> descendants(qint64 root, qint64 other)
{
    int count = 0;
    long kilobytes = 0;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        if (!isPid || pid == root || pid == other)
            continue;
        for (qint64 up = parentOf(pid); up > 1 && up != other; up = parentOf(up)) {
            if (up == root) {
                ++count;
                kilobytes += std::max(0L, residentKilobytes(pid));
                break;
            }
        }
    }
    return {count, kilobytes};
}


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
    long ownBefore = residentKilobytes(self), ownDuring = 0, windowDuring = 0;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        window.open(authorize, [](const QUrl&) {}, [] {});
        if (!waitUntil([&] { return window.pagesLoaded() >= 1; }, 30'000)) {
            std::fprintf(stderr, "bench_signin_window: the page did not load\n");
            return 1;
        }
        shown.push_back(double(timer.nsecsElapsed()) / 1e6);
        waitUntil([] { return false; }, 300);
        ownDuring = std::max(ownDuring, residentKilobytes(self));
        windowDuring = std::max(windowDuring, descendants(self, server.pid()).second);

        timer.restart();
        window.close();
        if (!waitUntil([&] { return descendants(self, server.pid()).first == 0; }, 30'000)) {
            std::fprintf(stderr, "bench_signin_window: the window's processes stayed\n");
            return 1;
        }
        gone.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    const long ownAfter = residentKilobytes(self);
    const std::vector<double> later(shown.begin() + 1, shown.end());
    std::printf("button to provider page loaded: first window %.0f ms (target < 2000), later windows median %.0f ms "
                "(target < 500)\n",
                shown.front(), median(later));
    std::printf("closing to every window process gone: median %.0f ms, worst %.0f ms (target < 5000)\n", median(gone),
                *std::max_element(gone.begin(), gone.end()));
    std::printf("resident memory: this program before %.1f MB, during %.1f MB, after %.1f MB; the window's processes "
                "during %.1f MB, after 0 MB\n",
                double(ownBefore) / 1024.0, double(ownDuring) / 1024.0, double(ownAfter) / 1024.0,
                double(windowDuring) / 1024.0);
    return 0;
}
