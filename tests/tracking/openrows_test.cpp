// A run that ended abruptly (SIGKILL, power loss) leaves its task and workflow execution open; the next
// start closes them at the last moment known for them, before it tracks anything.
#include "trackingharness.h"

#include <gtest/gtest.h>

#include "foundation/log.h"
#include "database/eventinfo.h"
#include "tracking/laststats.h"

using namespace velmora;
using namespace velmora::testing;

TEST(OpenRows, rowsAnEarlierRunLeftOpenAreClosedAtTheirLastKnownMomentOnceAtStart)
{
    const double start = localTime(2026, 3, 2, 9, 0);
    TrackingHarness h{start + 3 * 3600};
    // Two killed runs: the first (9:00) left its rows open, the second (9:30) too; its last calculation
    // run stored its scores at 9:47, its last input batch was at 9:45.
    h.exec(QStringLiteral("insert into wf_execution_info (workflowName, workflowID, startTime, timeSpent, inactiveTime, "
                          "date, done) values ('Writing', 1, ?, 0, 0, '2026-03-02', 0), ('Writing', 1, ?, 0, 0, "
                          "'2026-03-02', 0)"),
           {start, start + 1800});
    h.exec(QStringLiteral("insert into task_info (wfExecutionID, taskName, startTime, timeSpent, inactiveTime, date, "
                          "done) values (1, 'Editor', ?, 0, 0, '2026-03-02', 0), (2, 'Editor', ?, 0, 900, "
                          "'2026-03-02', 0), (2, 'Closed', ?, 60, 0, '2026-03-02', 1)"),
           {start, start + 1800, start + 1700});
    h.exec(QStringLiteral("update task_info set endTime = startTime + 60 where taskName = 'Closed'"));
    h.exec(QStringLiteral("insert into event_info (eventType, eventCount, createTime, date, hour, minute) values "
                          "('KeyDown', 100, ?, '2026-03-02', 9, 10), ('KeyDown', 100, ?, '2026-03-02', 9, 45)"),
           {start + 600, start + 2700});
    h.defaults->setValue(laststats::TimeIntervalKey, start + 2820);

    ::testing::internal::CaptureStderr();
    h.start();
    const auto tasks = h.rows(QStringLiteral("select startTime, endTime, timeSpent, inactiveTime, done from task_info "
                                             "order by id"));
    logging::flush();
    const std::string log = ::testing::internal::GetCapturedStderr();

    ASSERT_EQ(tasks.size(), 3u);
    // The first run's task: its last input came at 9:10; the score time and the input at 9:45 are the
    // second run's, which began at 9:28.
    EXPECT_EQ(tasks[0].real(u"endTime"), start + 600);
    EXPECT_EQ(tasks[0].real(u"timeSpent"), 600);
    // The second run's: the last stored score time, 9:47; its idle time stays within its time.
    EXPECT_EQ(tasks[1].real(u"endTime"), start + 2820);
    EXPECT_EQ(tasks[1].real(u"timeSpent"), 1020);
    EXPECT_EQ(tasks[1].real(u"inactiveTime"), 900);
    EXPECT_EQ(tasks[1].integer(u"done"), 1);
    EXPECT_EQ(tasks[2].real(u"endTime"), start + 1760);  // a closed row is left as it was
    const auto executions = h.rows(QStringLiteral("select endTime, timeSpent from wf_execution_info order by id"));
    EXPECT_EQ(executions[0].real(u"endTime"), start + 600);
    EXPECT_EQ(executions[1].real(u"endTime"), start + 2820);
    EXPECT_EQ(executions[1].real(u"timeSpent"), 1020);
    EXPECT_NE(log.find("Closed 2 tasks and 2 workflow executions"), std::string::npos) << log;

    EXPECT_TRUE(h.rows(QStringLiteral("select id from task_info where endTime is null")).empty());
}

TEST(OpenRows, aTaskBegunAfterTheLastCalculationEndsAtTheLastInputOrRefreshStoredWhileItWasOpen)
{
    const double ten = localTime(2026, 3, 2, 10, 0);
    TrackingHarness h{ten};
    // A killed run switched from the editor to the terminal, in the same workflow, at 10:02:30, after the
    // calculation run of 10:02 had refreshed the execution; input was stored at 10:00:10 and at 10:03:40.
    h.exec(QStringLiteral("insert into wf_execution_info (workflowName, workflowID, startTime, timeSpent, "
                          "inactiveTime, date, done) values ('Writing', 1, ?, 120, 0, '2026-03-02', 0)"),
           {ten});
    h.exec(QStringLiteral("insert into task_info (wfExecutionID, taskName, startTime, endTime, timeSpent, date, done) "
                          "values (1, 'Editor', ?, ?, 150, '2026-03-02', 1), (1, 'Terminal', ?, null, 0, "
                          "'2026-03-02', 0)"),
           {ten, ten + 150, ten + 150});
    for (const double batch : {ten + 10, ten + 220}) {
        h.clock.setNow(batch);
        EventInfo input(*h.db);
        input.eventType = EventType::KeyDown;
        input.eventCount = 100;
        input.createTime = batch;
        input.minute = 0;
        input.hour = 10;
        input.insert();
    }
    ASSERT_EQ(h.rows(QStringLiteral("select id from event_info")).size(), 1u);  // one row for the hour
    h.defaults->setValue(laststats::TimeIntervalKey, ten + 120);
    h.clock.setNow(ten + 3600);

    h.start();
    const auto open = h.rows(QStringLiteral("select endTime, timeSpent from task_info where taskName = 'Terminal'"));
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open.front().real(u"endTime"), ten + 220);
    EXPECT_EQ(open.front().real(u"timeSpent"), 70);
    const auto execution = h.rows(QStringLiteral("select endTime, timeSpent from wf_execution_info"));
    EXPECT_EQ(execution.front().real(u"endTime"), ten + 220);

    // Without any stored input or score time, the execution's own refresh still tells how long it ran.
    TrackingHarness quiet{ten};
    quiet.exec(QStringLiteral("insert into wf_execution_info (workflowName, workflowID, startTime, timeSpent, "
                              "inactiveTime, date, done) values ('Writing', 1, ?, 300, 0, '2026-03-02', 0)"),
               {ten});
    quiet.exec(QStringLiteral("insert into task_info (wfExecutionID, taskName, startTime, timeSpent, date, done) "
                              "values (1, 'Editor', ?, 0, '2026-03-02', 0)"),
               {ten + 60});
    quiet.clock.setNow(ten + 3600);
    quiet.start();
    EXPECT_EQ(quiet.rows(QStringLiteral("select timeSpent from task_info")).front().real(u"timeSpent"), 240);
    EXPECT_EQ(quiet.rows(QStringLiteral("select timeSpent from wf_execution_info")).front().real(u"timeSpent"), 300);
}
