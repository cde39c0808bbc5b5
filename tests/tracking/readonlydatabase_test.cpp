// A database file that could only be read at start and can be written later: what was tracked meanwhile
// is stored once the file can be written, as of when it began.
#include "trackingharness.h"

#include "foundation/log.h"
#include "../support/unprivileged.h"

#include <QFile>
#include <gtest/gtest.h>

#include <cstdio>

using namespace velmora;
using namespace velmora::testing;

namespace {
QByteArray fileContents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::vector<Row> storedRows(const QString& path, const QString& statement)
{
    auto connection = Connection::open(path, Connection::Mode::ReadOnly);
    auto rows = connection ? connection->query(statement) : std::nullopt;
    return rows.value_or(std::vector<Row>{});
}
}  // namespace

#if defined(__SANITIZE_THREAD__)
#define VELMORA_UNDER_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VELMORA_UNDER_TSAN 1
#endif
#endif

TEST(ReadOnlyDatabase, theExecutionAndTaskOpenedWhileItCouldNotBeWrittenAreStoredFromTheirStart)
{
#ifdef VELMORA_UNDER_TSAN
    GTEST_SKIP() << "runs in a forked child, which ThreadSanitizer does not allow after threads have started";
#endif
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("velmora.db"));
    const QString log = folder.filePath(QStringLiteral("log.txt"));
    const double start = localTime(2026, 3, 2, 10, 0);
    const auto editor = app(QStringLiteral("org.example.Editor"), QStringLiteral("Editor"));

    const int outcome = velmora::testsupport::asUnprivilegedUser(folder.path(), [&] {
        logging::setAsyncLoggingEnabled(false);  // a forked child has no log thread
        if (!std::freopen(QFile::encodeName(log).constData(), "w", stderr))
            return 97;
        { ManualClock clock(start); DBManager created(folder.path(), std::make_shared<NobodySignedIn>(), clock); }
        if (!QFile::setPermissions(path, QFile::ReadOwner))
            return 1;
        TrackingHarness h{start, folder.path()};
        if (h.db->isAvailable() || !h.db->isReadOnly())
            return 2;
        h.start();
        h.activate(editor);
        h.type(30);
        h.advance(150);  // two calculation runs with nowhere to write
        if (!QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner))
            return 3;
        if (!h.db->retryOpening())
            return 4;
        h.settle();
        h.advance(60);
        h.tracker().saveStatsOnAppExit();
        std::fflush(stderr);
        return 0;
    });
    ASSERT_EQ(outcome, 0) << fileContents(log).toStdString();

    const auto executions = storedRows(path, QStringLiteral("select id, workflowID, startTime, endTime, timeSpent, date "
                                                            "from wf_execution_info"));
    ASSERT_EQ(executions.size(), 1u) << fileContents(log).toStdString();
    const Row& execution = executions.front();
    EXPECT_NEAR(execution.real(u"startTime"), start + EventsTracker::kWaitAfterStart, 0.01);
    EXPECT_NEAR(execution.real(u"timeSpent"), 210 - EventsTracker::kWaitAfterStart, 0.01);
    EXPECT_EQ(execution.text(u"date"), QStringLiteral("2026-03-02"));
    const auto workflow = storedRows(path, QStringLiteral("select workflowName from workflows_info where id = %1")
                                               .arg(execution.integer(u"workflowID")));
    ASSERT_EQ(workflow.size(), 1u);
    EXPECT_EQ(workflow.front().text(u"workflowName"), QStringLiteral("dwf_Editor"));

    const auto tasks = storedRows(path, QStringLiteral("select wfExecutionID, taskName, startTime, endTime from task_info"));
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks.front().integer(u"wfExecutionID"), execution.integer(u"id"));
    EXPECT_EQ(tasks.front().text(u"taskName"), QStringLiteral("Editor"));
    EXPECT_EQ(tasks.front().real(u"startTime"), start);  // the switch; the execution began when it counted
    EXPECT_FALSE(tasks.front().isNull(u"endTime"));
    EXPECT_FALSE(fileContents(log).contains("never stored")) << fileContents(log).toStdString();
}
