// Scenario runner: replays synthetic working days through the fake platform at full speed on a fresh
// database and reports the CPU time per simulated day; then measures single 60-second calculations on a
// database holding a year of use.
//   bench_tracking_scenario [days] [calculations]
#include "trackingharness.h"
#include "yearofuse.h"

#include "foundation/log.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <random>

using namespace velmora;
using namespace velmora::testing;

namespace {

// Sums the CPU time of every thread in the process, so work done on other threads counts too,
// while time spent waiting does not.
double cpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// Counts the calling thread alone, so two readings can be subtracted only when both are taken on
// the same thread.
double threadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// Workflows refer to these by position: replayDays puts 0 to 3 into two workflows, which leaves 4
// and 5 in none. Reordering the list changes what the replay measures.
const platform::AppIdentity apps[] = {
    app(QStringLiteral("org.gnu.emacs"), QStringLiteral("Emacs")),
    app(QStringLiteral("org.gnome.Terminal"), QStringLiteral("Terminal")),
    app(QStringLiteral("firefox"), QStringLiteral("Firefox")),
    app(QStringLiteral("thunderbird"), QStringLiteral("Thunderbird")),
    app(QStringLiteral("gimp"), QStringLiteral("GIMP")),
    app(QStringLiteral("libreoffice-writer"), QStringLiteral("Writer")),
};

void addWorkflow(TrackingHarness& h, const QString& name, std::initializer_list<int> appIndexes)
{
    auto workflow = std::make_shared<WorkflowInfo>(*h.db);
    workflow->workflowName = name;
    workflow->workflowType = WorkflowInfo::UserType;
    h.workflows().addWorkflow(workflow);
    for (int i : appIndexes) {
        auto wfApp = std::make_shared<WorkflowAppInfo>(*h.db);
        wfApp->workflowID = workflow->id;
        wfApp->appID = apps[i].bundleId;
        wfApp->appName = apps[i].name;
        wfApp->insert();
        workflow->workflowApps.push_back(wfApp);
    }
}

// 08:00 to 17:00: an application switch every few minutes, typing, clicks and mouse moves every second
// while working, an idle lunch hour and a short suspend in the afternoon; then the night until 08:00.
void replayDay(TrackingHarness& h, std::mt19937& random)
{
    const double dayStart = h.clock.now();
    std::uniform_int_distribution<int> pickApp(0, int(std::size(apps)) - 1);
    std::uniform_int_distribution<int> switchAfter(60, 600);
    double nextSwitch = dayStart;
    for (int second = 0; second < 9 * 3600; ++second) {
        // This counts loop seconds, not the harness clock, which the suspend moves on by 600
        // seconds; app switches thus keep their spacing across it.
        const double now = dayStart + second;
        // Second 0 is 08:00, so 14400 to 17999 is 12:00 to 13:00. Time still advances then, only
        // without input.
        const bool lunch = second >= 4 * 3600 && second < 5 * 3600;
        if (second == 6 * 3600) {
            h.workspace.simulateSleep();
            h.settle();
            // The ten minutes pass in one jump between sleep and wake; the night after the loop is
            // shortened by the same 600 seconds.
            h.clock.setNow(h.clock.now() + 600);
            h.workspace.simulateWake();
            h.settle();
            continue;
        }
        if (!lunch) {
            // The first switch comes at second 0. If 240 is drawn there, the next is due at second
            // 240; one that falls due during lunch waits until 13:00.
            if (now >= nextSwitch) {
                h.activate(apps[pickApp(random)]);
                nextSwitch = now + switchAfter(random);
            }
            h.input.simulate(platform::InputEventKind::KeyDown, 4);
            if (second % 3 == 0)
                h.input.simulate(platform::InputEventKind::LeftMouseDown);
            h.input.simulate(platform::InputEventKind::MouseMove, 20);
        }
        h.advance(1);
    }
    // The night: the program keeps ticking.
    h.advance(15 * 3600 - 600);
}

void replayDays(int days)
{
    TrackingHarness h{localTime(2026, 3, 2, 8, 0)};
    h.start();
    addWorkflow(h, QStringLiteral("Writing"), {0, 1});
    addWorkflow(h, QStringLiteral("Mail and web"), {2, 3});
    // The fixed seed makes runs of the same build repeat the same days, and one generator shared
    // by the days lets each day draw its own switches.
    std::mt19937 random(42);
    // Both clocks are read after the harness and workflows are set up, so only the replay is
    // measured.
    const double cpuBefore = cpuSeconds();
    const auto wallBefore = std::chrono::steady_clock::now();
    for (int day = 0; day < days; ++day)
        replayDay(h, random);
    const double cpu = cpuSeconds() - cpuBefore;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
    const auto tasks = h.rows(QStringLiteral("select count(*) as n from task_info"))[0].integer(u"n");
    const auto points = h.rows(QStringLiteral("select sum(numPoints) as n from points_info"))[0].integer(u"n");
    std::printf("replayed %d day(s): %lld tasks, %lld points; CPU %.3f s per simulated day (wall %.3f s)\n", days,
                tasks, points, cpu / days, wall / days);
}

void calculationsOnAYearOfUse(int runs)
{
    const QDate lastDay(2026, 12, 11);
    TrackingHarness h{double(QDateTime(lastDay, QTime(16, 0)).toSecsSinceEpoch())};
    const bench::YearOfUse year;
    h.signedIn->set(UserState::Authorized, year.userId, year.enterpriseId);
    const auto t0 = std::chrono::steady_clock::now();
    // The year is stored before the harness starts, so start-up already finds a full database.
    const long long rows = bench::generateYearOfUse(*h.db, year, lastDay);
    std::printf("year of use: %lld rows in %.1f s\n", rows,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    h.start();
    h.activate(apps[0]);
    h.advance(1);
    std::vector<double> wall;
    std::vector<double> cpu;
    for (int i = 0; i < runs; ++i) {
        h.input.simulate(platform::InputEventKind::KeyDown, 200);
        h.clock.setNow(h.clock.now() + 60);
        const auto start = std::chrono::steady_clock::now();
        // The CPU clock is read inside the block, on the thread that runs the calculation; the
        // wall time taken outside also includes handing the block to the queue and waiting for it.
        h.calculator().calcualationQueue().sync([&] {
            const double before = threadCpuSeconds();
            h.calculator().autoCalculateStats();
            cpu.push_back((threadCpuSeconds() - before) * 1000);
        });
        wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        h.main.drain();
    }
    // Each list is sorted by itself, so a wall and a CPU figure may come from different runs. With
    // 200 runs the median is entry 100 and p90 is entry 180.
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    std::printf("one calculation on a year of use (%d runs): wall median %.3f ms, p90 %.3f ms; "
                "CPU median %.3f ms, p90 %.3f ms\n",
                runs, wall[wall.size() / 2], wall[wall.size() * 9 / 10], cpu[cpu.size() / 2], cpu[cpu.size() * 9 / 10]);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    logging::setGlobalLogLevel(unsigned(LogFlag::Error));
    // Text that is no number gives 0 and is raised to 1: days is a divisor, and the percentiles
    // need at least one run.
    const int days = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 200;
    replayDays(days);
    calculationsOnAYearOfUse(runs);
    return 0;
}
