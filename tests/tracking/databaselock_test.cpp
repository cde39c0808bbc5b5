// Another program holds the database (an sqlite3 shell in an exclusive transaction, a backup tool) for
// longer than the busy timeout while the user switches applications: nothing is lost, nothing is
// written out of order, and the main thread never waits for the file.
#include "trackingharness.h"
#include "../database/foreignlock.h"

#include <gtest/gtest.h>

#include "database/taskinfo.h"
#include "database/wfexecutioninfo.h"
#include "foundation/log.h"

#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <thread>

using namespace velmora;
using namespace velmora::testing;

namespace {
using SteadyClock = std::chrono::steady_clock;

// Runs one step of the main thread and answers how long it kept the thread.
template <typename Step>
double secondsOf(Step step)
{
    const auto started = SteadyClock::now();
    step();
    return std::chrono::duration<double>(SteadyClock::now() - started).count();
}
}  // namespace

TEST(DatabaseLock, aSwitchDuringAForeignLockLandsInOrderAfterItAndTheMainThreadNeverWaits)
{
    const auto editor = app(QStringLiteral("org.example.Editor"), QStringLiteral("Editor"));
    const auto browser = app(QStringLiteral("org.example.Browser"), QStringLiteral("Browser"));
    TrackingHarness h{localTime(2026, 3, 2, 10, 0)};
    h.start();
    h.activate(editor);
    h.advance(60);  // the editor's task and execution are open; one run is done
    ASSERT_EQ(h.rows(QStringLiteral("select id from task_info")).size(), 1u);

    // Longer than the 5-second busy timeout of every statement.
    ForeignLock lock(h.db->pathToDatabase());
    ASSERT_TRUE(lock.isLocked());
    const auto lockedAt = SteadyClock::now();
    std::vector<double> mainThreadSteps;
    mainThreadSteps.push_back(secondsOf([&] { h.workspace.activate(browser); }));
    // The deferred switch and the next tick come due on the main thread while the file is locked:
    // the browser's default workflow, its application, an execution and a task are created.
    for (int second = 0; second < 60; ++second) {
        mainThreadSteps.push_back(secondsOf([&] {
            h.clock.advance(1);
            h.main.drain();
        }));
    }
    EXPECT_GT(h.db->sharedDatabaseQueue().pendingWrites(), 0);
    std::this_thread::sleep_until(lockedAt + std::chrono::seconds(8));
    lock.release();

    h.advance(60);  // one more tick after the release
    h.tracker().saveStatsOnAppExit();

    for (double seconds : mainThreadSteps)
        EXPECT_LT(seconds, 2.0) << "the main thread waited for the database";
    EXPECT_EQ(h.db->sharedDatabaseQueue().pendingWrites(), 0);

    const auto workflow = h.rows(QStringLiteral("select id from workflows_info where workflowName = 'dwf_Browser'"));
    ASSERT_EQ(workflow.size(), 1u);
    const qint64 workflowId = workflow.front().integer(u"id");
    EXPECT_EQ(h.rows(QStringLiteral("select id from workflow_app_info where workflowID = ? and appID = ?"),
                     {workflowId, browser.bundleId})
                  .size(),
              1u);
    const auto executions = h.rows(QStringLiteral("select id, workflowID, endTime from wf_execution_info order by id"));
    ASSERT_EQ(executions.size(), 2u);
    EXPECT_FALSE(executions[0].isNull(u"endTime"));  // the editor's, closed
    EXPECT_EQ(executions[1].integer(u"workflowID"), workflowId);
    const auto tasks = h.rows(QStringLiteral("select taskName, wfExecutionID, endTime from task_info order by id"));
    ASSERT_EQ(tasks.size(), 2u);
    EXPECT_FALSE(tasks[0].isNull(u"endTime"));
    EXPECT_EQ(tasks[1].text(u"taskName"), "Browser");
    EXPECT_EQ(tasks[1].integer(u"wfExecutionID"), executions[1].integer(u"id"));
    EXPECT_FALSE(tasks[1].isNull(u"endTime"));  // closed by the exit save, which found its row
    EXPECT_EQ(h.tracker().activeTask()->rowId(), h.rows(QStringLiteral("select max(id) as id from task_info")).front().integer(u"id"));
}

TEST(DatabaseLock, writesStillPendingAtExitGetOneLastTryAndAreCountedInTheLog)
{
    TrackingHarness h{localTime(2026, 3, 2, 10, 0)};
    h.start();
    h.rows(QStringLiteral("select 1"));  // what the start handed over has landed
    ForeignLock lock(h.db->pathToDatabase());
    TaskInfo task(*h.db);
    task.writesInBackground = true;
    task.taskName = QStringLiteral("Editor");
    task.insert();
    EXPECT_EQ(task.rowId(), -1);
    ::testing::internal::CaptureStderr();
    h.db->sharedDatabaseQueue().finishPendingWrites();  // one more try: still locked
    logging::flush();
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("1 x task_info insert"), std::string::npos) << log;
    EXPECT_EQ(h.db->sharedDatabaseQueue().pendingWrites(), 0);
    lock.release();
    EXPECT_TRUE(h.rows(QStringLiteral("select id from task_info")).empty());
}

// The quit with the file held: the write under way stops waiting for the lock at the deadline, the ones
// after it get a try without waiting, and so does one handed over after it; each is logged as lost.
// Without the deadline each would wait the full busy timeout of 5 seconds.
TEST(DatabaseLock, atTheQuitNoWriteWaitsForTheLockPastTheDeadline)
{
    TrackingHarness h{localTime(2026, 3, 2, 10, 0)};
    h.start();
    h.rows(QStringLiteral("select 1"));
    ForeignLock lock(h.db->pathToDatabase());
    std::vector<std::unique_ptr<TaskInfo>> tasks;
    for (const char* name : {"Editor", "Browser", "Terminal"}) {
        tasks.push_back(std::make_unique<TaskInfo>(*h.db));
        tasks.back()->writesInBackground = true;
        tasks.back()->taskName = QString::fromLatin1(name);
        tasks.back()->insert();
    }
    DatabaseQueue& queue = h.db->sharedDatabaseQueue();
    ::testing::internal::CaptureStderr();
    const double finishing = secondsOf([&] { queue.finishPendingWrites(Deadline::in(std::chrono::milliseconds(500))); });
    TaskInfo late(*h.db);
    late.taskName = QStringLiteral("Mail");
    const double lateTry = secondsOf([&] { late.insert(); });
    queue.finishPendingWrites();
    logging::flush();
    const std::string log = ::testing::internal::GetCapturedStderr();

    EXPECT_LT(finishing, 4.0);
    EXPECT_LT(lateTry, 2.0);
    EXPECT_NE(log.find("3 x task_info insert"), std::string::npos) << log;
    EXPECT_NE(log.find("1 x task_info insert"), std::string::npos) << log;
    EXPECT_EQ(queue.pendingWrites(), 0);
    lock.release();
    EXPECT_TRUE(h.rows(QStringLiteral("select id from task_info")).empty());
}

// The exit save's log says what it stored and what it lost, whether another program holds the file or
// the database could not be opened at all: the last minute's count is never reported as saved when it
// was not.
TEST(DatabaseLock, theExitSaveSaysWhetherItStoredTheLastCount)
{
    const auto editor = app(QStringLiteral("org.example.Editor"), QStringLiteral("Editor"));
    for (const bool opened : {true, false}) {
        SCOPED_TRACE(opened ? "held by another program" : "not open");
        QTemporaryDir folder;
        QFile notAFolder(folder.filePath(QStringLiteral("velmora")));
        ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));  // no database can be made under a file
        TrackingHarness h{localTime(2026, 3, 2, 10, 0), opened ? QString() : notAFolder.fileName()};
        ASSERT_EQ(h.db->isAvailable(), opened);
        h.start();
        h.activate(editor);
        h.type(30);
        std::optional<ForeignLock> lock;
        if (opened) {
            h.rows(QStringLiteral("select 1"));
            lock.emplace(h.db->pathToDatabase());
            ASSERT_TRUE(lock->isLocked());
        }
        ::testing::internal::CaptureStderr();
        const bool storedEverything = h.tracker().saveStatsOnAppExit(Deadline::in(std::chrono::milliseconds(500)));
        logging::flush();
        const std::string log = ::testing::internal::GetCapturedStderr();
        if (lock)
            lock->release();

        EXPECT_FALSE(storedEverything);
        EXPECT_NE(log.find("Events count 30 of the last minute was not stored"), std::string::npos) << log;
        EXPECT_EQ(log.find("Saved events count"), std::string::npos) << log;
        EXPECT_NE(log.find(opened ? "the database stayed unwritable, these writes are lost: "
                                  : "the database was not open, these writes are lost: "),
                  std::string::npos)
            << log;
    }
}

namespace {
struct Scores {
    double activity = 0;
    double focus = 0;
    double productivity = 0;
    double dayProductivity = 0;
    qint64 points = 0;
};

// Three minutes of steady typing, then two and a half in which the user types less and moves to the
// browser (the deferred switch is carried out at 10:04:30), then two more minutes; with `locked`, another
// program holds the file through the middle part, so the runs due in it wait for the file.
Scores scoresOfAMorning(bool locked)
{
    const auto editor = app(QStringLiteral("org.example.Editor"), QStringLiteral("Editor"));
    const auto browser = app(QStringLiteral("org.example.Browser"), QStringLiteral("Browser"));
    TrackingHarness h{localTime(2026, 3, 2, 10, 0)};
    h.start();
    h.activate(editor);
    for (int minute = 0; minute < 3; ++minute) {
        h.type(90);
        h.advance(60);
    }
    std::optional<ForeignLock> lock;
    if (locked)
        lock.emplace(h.db->pathToDatabase());
    for (int step = 0; step < 15; ++step) {
        if (step == 3)
            h.workspace.activate(browser);
        h.type(step < 6 ? 30 : 2);
        if (locked) {
            h.clock.advance(10);  // the main thread goes on; the runs due meanwhile wait for the file
            h.main.drain();
        } else {
            h.advance(10);
        }
    }
    if (lock) {
        EXPECT_GT(h.db->sharedDatabaseQueue().pendingWrites(), 0);
        lock->release();
    }
    h.advance(120);
    h.settle();

    Scores scores;
    const StatsMap stats = h.calculator().getLatestStats();
    scores.activity = stats.at(StatsType::Activity).statsValue;
    scores.focus = stats.at(StatsType::Focus).statsValue;
    scores.productivity = stats.at(StatsType::Productivity).statsValue;
    scores.dayProductivity = h.rows(QStringLiteral("select productivity from points_info")).front().real(u"productivity");
    scores.points = h.calculator().todaysPoints().value_or(std::make_pair(0, 0)).first;
    return scores;
}
}  // namespace

TEST(DatabaseLock, theRunsDueDuringALockComeOutAsTheyWouldHaveWithoutIt)
{
    const Scores free = scoresOfAMorning(false);
    const Scores held = scoresOfAMorning(true);
    EXPECT_GT(free.activity, 0);
    EXPECT_NEAR(held.activity, free.activity, 1e-9);
    EXPECT_NEAR(held.focus, free.focus, 1e-9);
    EXPECT_NEAR(held.productivity, free.productivity, 1e-9);
    EXPECT_NEAR(held.dayProductivity, free.dayProductivity, 1e-9);
    EXPECT_EQ(held.points, free.points);
}

// Each minute's run stores the input counted so far, however little: a process killed after a run (kill -9,
// a power loss) loses at most the minute under way. A slow typist fills no batch of a hundred for minutes.
TEST(DatabaseLock, aKillAfterAMinutesRunLosesNoKeyCountedBeforeIt)
{
    TrackingHarness h{localTime(2026, 3, 2, 10, 0)};
    h.start();
    h.activate(app(QStringLiteral("org.example.Editor"), QStringLiteral("Editor")));
    // What another process finds in the file: what a kill would leave.
    const auto storedKeys = [&] {
        h.rows(QStringLiteral("select 1"));  // what was handed to the database queue has had its try
        const auto reader = Connection::open(h.db->pathToDatabase(), Connection::Mode::ReadOnly);
        const auto rows = reader->query(QStringLiteral("select coalesce(sum(eventCount), 0) as n from event_info"));
        return rows ? rows->front().integer(u"n") : -1;
    };
    int typed = 0;
    int typedBeforeTheRun = 0;
    for (int key = 0; key < 90; ++key) {  // 90 keys over 77 seconds
        h.type(1);
        ++typed;
        if (h.clock.now() < localTime(2026, 3, 2, 10, 1))
            typedBeforeTheRun = typed;
        h.advance(77.0 / 90.0);
    }
    EXPECT_EQ(storedKeys(), typedBeforeTheRun);
    h.advance(localTime(2026, 3, 2, 10, 2) - h.clock.now());
    EXPECT_EQ(storedKeys(), 90);
    EXPECT_EQ(h.tracker().pendingEventCount(), 0);
}
