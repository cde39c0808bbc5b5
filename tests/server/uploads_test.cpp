// The three uploads and their confirmations on a real database file: what goes out, what the server's
// answers mark, and that a confirmation never overwrites data saved after the upload was built.
#include "../database/databasetestsupport.h"

#include "foundation/log.h"
#include "foundation/notificationcenter.h"
#include "server/memberstatsupload.h"
#include "server/profilestatshelper.h"
#include "server/uploadledger.h"
#include "server/uploadreplies.h"
#include "server/uploadsize.h"
#include "server/workflowexecutionhelper.h"

#include <gtest/gtest.h>

#include <map>

namespace velmora {
namespace {

using testing::sql;

const QString u1 = QStringLiteral("u1");

struct UploadFixture : ::testing::Test {
    testing::DatabaseFixture f;
    NotificationCenter notifications;
    UploadLedger ledger;

    UploadFixture()
    {
        f.db->setDeviceServerIdProvider([] { return QStringLiteral("65f17000000000000000d001"); });
        f.signIn(QStringLiteral("u1"));
    }
    DBManager& db() { return *f.db; }
    void addPointsRow(qint64 id, const QString& date, double productivity, const QString& user = QStringLiteral("u1"))
    {
        sql(db(), "insert into points_info (id, date, numPoints, bonusPoints, productivity, weekNumber, year, userID, done) "
                  "values (?, ?, 7, 3, ?, 10, 2026, ?, 0)",
            {id, date, productivity, user});
    }
    qint64 addExecution(const QString& user, qint64 done = 1, const QString& date = QStringLiteral("2026-03-04"),
                        double timeSpent = 600, double inactive = 0)
    {
        sql(db(), "insert into wf_execution_info (workflowName, workflowID, startTime, endTime, timeSpent, inactiveTime, date, "
                  "hour, done, userID) values ('Writing', 3, 1000, 1600, ?, ?, ?, 10, ?, ?)",
            {timeSpent, inactive, date, done, user});
        return sql(db(), "select max(id) as v from wf_execution_info").front().integer(u"v");
    }
    void addTasks(qint64 execution, int count, const QString& user = QStringLiteral("u1"))
    {
        db().sharedDatabaseQueue().inDatabase([&](Connection& c) {
            c.execute(QStringLiteral("begin"));
            for (int i = 0; i < count; ++i)
                c.execute(QStringLiteral("insert into task_info (wfExecutionID, taskName, startTime, timeSpent, date, done, userID) "
                                         "values (?, 'org.example.Editor with a rather long application name', 1000, 60, "
                                         "'2026-03-04', 1, ?)"),
                          {execution, user});
            c.execute(QStringLiteral("commit"));
        });
    }
    qint64 column(const char* table, const char* name, qint64 id)
    {
        return sql(db(), QStringLiteral("select %1 as v from %2 where id = ?").arg(name, table), {id}).front().integer(u"v");
    }
    QString text(const char* table, const char* name, qint64 id)
    {
        return sql(db(), QStringLiteral("select %1 as v from %2 where id = ?").arg(name, table), {id})
            .front()
            .text(u"v")
            .value_or(QStringLiteral("<null>"));
    }
};

// ---- device points ----

struct PointsCase {
    const char* name;
    double activeSeconds;
    double storedProductivity;
    double expectedProductivity;
};

void PrintTo(const PointsCase& c, std::ostream* out) { *out << c.name; }

class DevicePointsProductivity : public UploadFixture, public ::testing::WithParamInterface<PointsCase> {};

TEST_P(DevicePointsProductivity, isTheStoredSumPerActiveMinuteAndZeroBelowOneMinute)
{
    const auto& c = GetParam();
    addExecution(QStringLiteral("u1"), 1, QStringLiteral("2026-03-03"), c.activeSeconds + 100, 100);
    addPointsRow(1, QStringLiteral("2026-03-03"), c.storedProductivity);
    ProfileStatsHelper helper(db(), notifications);
    const Json uploads = helper.getPointInfoToSendToServer(u1, ledger);
    ASSERT_EQ(uploads.size(), 1u);
    const Json& point = uploads[0];
    EXPECT_DOUBLE_EQ(point["productivity"].get<double>(), c.expectedProductivity);
    EXPECT_DOUBLE_EQ(point["activeTime"].get<double>(), c.activeSeconds);
    EXPECT_DOUBLE_EQ(point["inactiveTime"].get<double>(), 100);
    EXPECT_DOUBLE_EQ(point["timeSpent"].get<double>(), c.activeSeconds + 100);
    EXPECT_EQ(point["localId"], 1);
    EXPECT_EQ(point["points"], 7);
    EXPECT_EQ(point["bonusPoints"], 3);
    EXPECT_EQ(point["user"], "u1");
    EXPECT_EQ(point["device"], "65f17000000000000000d001");
    EXPECT_FALSE(point.contains("serverId"));
}

INSTANTIATE_TEST_SUITE_P(Days, DevicePointsProductivity,
                         ::testing::Values(PointsCase{"under_a_minute", 45, 100, 0}, PointsCase{"half_an_hour", 1800, 1500, 50},
                                           PointsCase{"exactly_a_minute", 60, 30, 30}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UploadFixture, aDayWithoutActiveTimeIsMarkedInsteadOfSent)
{
    addPointsRow(1, QStringLiteral("2026-03-02"), 10);
    ProfileStatsHelper helper(db(), notifications);
    EXPECT_TRUE(helper.getPointInfoToSendToServer(u1, ledger).empty());
    EXPECT_EQ(column("points_info", "done", 1), 1);
    EXPECT_EQ(text("points_info", "lasterror", 1), ProfileStatsHelper::noActiveTimeError);
}

TEST_F(UploadFixture, onlyTheSignedInUsersFiveNewestUnsentDaysGo)
{
    for (int day = 1; day <= 6; ++day) {
        const QString date = QStringLiteral("2026-03-0%1").arg(day);
        addExecution(QStringLiteral("u1"), 1, date);
        addPointsRow(day, date, 100);
    }
    addPointsRow(7, QStringLiteral("2026-03-04"), 100, QStringLiteral("other"));
    ProfileStatsHelper helper(db(), notifications);
    const Json uploads = helper.getPointInfoToSendToServer(u1, ledger);
    std::vector<qint64> ids;
    for (const auto& point : uploads)
        ids.push_back(point["localId"].get<qint64>());
    EXPECT_EQ(ids, (std::vector<qint64>{6, 5, 4, 3, 2}));
}

TEST_F(UploadFixture, aUsersDaysGoWithThatUsersActiveTimeWhoeverIsSignedIn)
{
    addExecution(QStringLiteral("u2"), 1, QStringLiteral("2026-03-04"), 900, 300);
    addPointsRow(1, QStringLiteral("2026-03-04"), 100, QStringLiteral("u2"));
    addPointsRow(2, QStringLiteral("2026-03-04"), 100);
    for (const bool signedOut : {false, true}) {
        if (signedOut)
            f.signOut();
        ProfileStatsHelper helper(db(), notifications);
        const Json uploads = helper.getPointInfoToSendToServer(QStringLiteral("u2"), ledger);
        ASSERT_EQ(uploads.size(), 1u) << signedOut;
        EXPECT_EQ(uploads[0]["localId"], 1);
        EXPECT_EQ(uploads[0]["user"], "u2");
        EXPECT_EQ(uploads[0]["activeTime"], 600.0);
    }
    EXPECT_EQ(column("points_info", "done", 1), 0);
}

TEST_F(UploadFixture, devicePointsReplyMarksSentRowsUnchangedSinceAndRefusesBadIds)
{
    for (int day = 1; day <= 4; ++day) {
        addExecution(QStringLiteral("u1"), 1, QStringLiteral("2026-03-0%1").arg(day));
        addPointsRow(day, QStringLiteral("2026-03-0%1").arg(day), 100);
    }
    ProfileStatsHelper helper(db(), notifications);
    helper.getPointInfoToSendToServer(u1, ledger);  // rows 1 to 4 sent
    sql(db(), "update points_info set numPoints = numPoints + 1, done = 0 where id = 2");  // saved after the send
    sql(db(), "insert into points_info (id, date, userID) values (9, '2026-03-05', 'u1')");  // never sent

    QVariantMap lifeTime;
    NotificationCenter::ObserverToken token = notifications.addObserver(
        LifetimeStatsReceivedNotification, nullptr, nullptr, [&](const Notification& n) { lifeTime = n.userInfo; });
    const Json reply = Json::parse(R"({"devicePoints":[
        {"localId":1,"serverId":"srv-1"}, {"localId":2,"serverId":"srv-2"}, {"localId":3,"serverId":"x'; drop table points_info;--"},
        {"localId":-4,"serverId":"srv-4"}, {"localId":9,"serverId":"srv-9"}, {"serverId":"srv-5"}],
        "lifeTime":{"points":4200}})");
    helper.ProcessDevicePointsInfoResponse(&reply, ledger);
    notifications.removeObserver(token);

    EXPECT_EQ(column("points_info", "done", 1), 1);
    EXPECT_EQ(text("points_info", "serverid", 1), "srv-1");
    EXPECT_EQ(column("points_info", "done", 2), 0) << "changed after it was sent";
    EXPECT_EQ(text("points_info", "serverid", 2), "srv-2");
    EXPECT_EQ(column("points_info", "done", 3), 0);
    EXPECT_EQ(text("points_info", "serverid", 3), "<null>");
    EXPECT_EQ(column("points_info", "done", 4), 0);
    EXPECT_EQ(column("points_info", "done", 9), 0) << "never sent";
    EXPECT_EQ(lifeTime.value(QStringLiteral("points")).toInt(), 4200);

    const Json again = helper.getPointInfoToSendToServer(u1, ledger);
    ASSERT_FALSE(again.empty());
    EXPECT_EQ(again.back()["localId"], 2);
    EXPECT_EQ(again.back()["points"], 8) << "sent again with its new values";
    EXPECT_EQ(again.back()["serverId"], "srv-2");
}

// ---- workflow executions ----

Json replyFor(const Json& uploads, const std::string& idKey = "_id")
{
    Json reply = Json::array();
    for (const auto& execution : uploads) {
        const auto id = execution["wfExecutionLocalDBID"].get<qint64>();
        Json answer = {{"wfExecutionLocalDBID", id}, {idKey, "e" + std::to_string(id)}, {"tasks", Json::array()}};
        for (const auto& task : execution["tasks"])
            answer["tasks"].push_back({{"taskExecutionLocalDBID", task["taskExecutionLocalDBID"]},
                                       {"_id", "t" + std::to_string(task["taskExecutionLocalDBID"].get<qint64>())}});
        reply.push_back(answer);
    }
    return reply;
}

TEST_F(UploadFixture, executionsCarryTheirColumnsUnderRenamedKeysWithNullsForEmptyColumns)
{
    const qint64 id = addExecution(QStringLiteral("u1"));
    addTasks(id, 2);
    WorkflowExecutionHelper helper(db());
    const Json uploads = helper.getWorkflowExecutionsToUpload(u1, ledger);
    ASSERT_EQ(uploads.size(), 1u);
    const Json& execution = uploads[0];
    EXPECT_EQ(execution["wfExecutionLocalDBID"], id);
    EXPECT_TRUE(execution["wfExecutionServerID"].is_null());
    EXPECT_TRUE(execution["dateLastTried"].is_null());
    EXPECT_EQ(execution["workflowName"], "Writing");
    EXPECT_EQ(execution["user"], "u1");
    EXPECT_EQ(execution["device"], "65f17000000000000000d001");
    EXPECT_FALSE(execution.contains("id"));
    EXPECT_FALSE(execution.contains("serverid"));
    EXPECT_FALSE(execution.contains("userID"));
    EXPECT_FALSE(execution.contains("changeCount"));
    ASSERT_EQ(execution["tasks"].size(), 2u);
    EXPECT_EQ(execution["tasks"][0]["wfExecutionID"], id);
    EXPECT_TRUE(execution["tasks"][0]["taskInfoServerID"].is_null());
    EXPECT_EQ(execution["tasks"][0]["done"], 1);
}

TEST_F(UploadFixture, onlyTheSignedInUsersFiveNewestExecutionsLeave)
{
    const qint64 foreign = addExecution(QStringLiteral("other"));
    addExecution(QString());
    for (int i = 0; i < 7; ++i)
        addExecution(QStringLiteral("u1"));
    WorkflowExecutionHelper helper(db());
    const Json uploads = helper.getWorkflowExecutionsToUpload(u1, ledger);
    ASSERT_EQ(uploads.size(), 5u);
    for (const auto& execution : uploads) {
        EXPECT_EQ(execution["user"], "u1");
        EXPECT_NE(execution["wfExecutionLocalDBID"], foreign);
        EXPECT_EQ(execution["tasks"], Json::array());
    }
    EXPECT_GT(uploads[0]["wfExecutionLocalDBID"].get<qint64>(), uploads[4]["wfExecutionLocalDBID"].get<qint64>());
}

TEST_F(UploadFixture, anEmptyUnderscoreIdFallsBackToId)
{
    const qint64 id = addExecution(QStringLiteral("u1"));
    WorkflowExecutionHelper helper(db());
    helper.getWorkflowExecutionsToUpload(u1, ledger);
    Json reply = Json::array({{{"wfExecutionLocalDBID", id}, {"_id", ""}, {"id", "fallback-1"}, {"tasks", Json::array()}}});
    helper.processWorkflowExeutionsResponseEvent(reply, ledger);
    EXPECT_EQ(text("wf_execution_info", "serverid", id), "fallback-1");
    EXPECT_EQ(column("wf_execution_info", "done", id), 2);
}

TEST_F(UploadFixture, anExecutionChangedAfterTheSendStaysPendingWithItsServerId)
{
    const qint64 id = addExecution(QStringLiteral("u1"), 0);
    addTasks(id, 2);
    WorkflowExecutionHelper helper(db());
    const Json uploads = helper.getWorkflowExecutionsToUpload(u1, ledger);
    const qint64 firstTask = uploads[0]["tasks"][0]["taskExecutionLocalDBID"].get<qint64>();
    // The tracker writes the running execution's time and ends its first task meanwhile.
    sql(db(), "update wf_execution_info set timeSpent = 900, done = 0 where id = ?", {id});
    sql(db(), "update task_info set endTime = 2000, timeSpent = 90, done = 1 where id = ?", {firstTask});
    helper.processWorkflowExeutionsResponseEvent(replyFor(uploads), ledger);

    EXPECT_EQ(column("wf_execution_info", "done", id), 0);
    EXPECT_EQ(text("wf_execution_info", "serverid", id), QStringLiteral("e%1").arg(id));
    EXPECT_EQ(column("task_info", "done", firstTask), 1);
    EXPECT_EQ(column("task_info", "done", firstTask + 1), 2);

    const Json again = helper.getWorkflowExecutionsToUpload(u1, ledger);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0]["timeSpent"], 900.0);
    EXPECT_EQ(again[0]["wfExecutionServerID"], QStringLiteral("e%1").arg(id).toStdString());
    ASSERT_EQ(again[0]["tasks"].size(), 1u) << "a confirmed task is never sent again";
    helper.processWorkflowExeutionsResponseEvent(replyFor(again), ledger);
    EXPECT_EQ(column("wf_execution_info", "done", id), 2);
    EXPECT_EQ(column("task_info", "done", firstTask), 2);
}

TEST_F(UploadFixture, aConfirmationNamingAnotherServerIdThanTheStoredOneIsLoggedAndIgnored)
{
    const qint64 id = addExecution(QStringLiteral("u1"), 0);
    addTasks(id, 1);
    WorkflowExecutionHelper helper(db());
    const Json first = helper.getWorkflowExecutionsToUpload(u1, ledger);
    const qint64 task = first[0]["tasks"][0]["taskExecutionLocalDBID"].get<qint64>();
    // Both change after the send: stored with their server ids, and pending again.
    sql(db(), "update wf_execution_info set timeSpent = 900, done = 0 where id = ?", {id});
    sql(db(), "update task_info set timeSpent = 90, done = 1 where id = ?", {task});
    helper.processWorkflowExeutionsResponseEvent(replyFor(first), ledger);
    const QString executionId = QStringLiteral("e%1").arg(id);
    const QString taskId = QStringLiteral("t%1").arg(task);
    ASSERT_EQ(text("wf_execution_info", "serverid", id), executionId);
    ASSERT_EQ(text("task_info", "serverid", task), taskId);

    helper.getWorkflowExecutionsToUpload(u1, ledger);  // both go again
    struct Case {
        const char* name;
        std::string executionServerId;
        std::string taskServerId;
    };
    const Case cases[] = {{"another execution id", "65f1700000000000000000aa", taskId.toStdString()},
                          {"another task id", executionId.toStdString(), "65f1700000000000000000bb"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Json push = Json::array({{{"wfExecutionLocalDBID", id},
                                        {"_id", c.executionServerId},
                                        {"tasks", Json::array({{{"taskExecutionLocalDBID", task}, {"_id", c.taskServerId}}})}}});
        ::testing::internal::CaptureStderr();
        helper.processWorkflowExeutionsResponseEvent(push, ledger);
        logging::flush();
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(text("wf_execution_info", "serverid", id), executionId);
        EXPECT_EQ(text("task_info", "serverid", task), taskId);
        EXPECT_EQ(column("task_info", "done", task), 1);
        EXPECT_EQ(column("wf_execution_info", "done", id), 0);
        EXPECT_NE(log.find("is ignored"), std::string::npos) << log;
    }

    // The confirmation that names the stored ids still lands.
    helper.processWorkflowExeutionsResponseEvent(replyFor(helper.getWorkflowExecutionsToUpload(u1, ledger)), ledger);
    EXPECT_EQ(column("task_info", "done", task), 2);
    EXPECT_EQ(column("wf_execution_info", "done", id), 2);
}

TEST_F(UploadFixture, aLongExecutionDrainsOverSeveralMessagesNoneOverTheLimit)
{
    const qint64 id = addExecution(QStringLiteral("u1"));
    addTasks(id, 5000);
    addExecution(QStringLiteral("u1"));  // newer, small
    WorkflowExecutionHelper helper(db());
    const std::size_t overhead = uploadFrameOverhead("SaveWorkflowExecutionInfoEvent", "data");
    int messages = 0;
    std::size_t tasksSent = 0;
    for (; messages < 10 && column("wf_execution_info", "done", id) != 2; ++messages) {
        const Json uploads = helper.getWorkflowExecutionsToUpload(u1, ledger);
        ASSERT_FALSE(uploads.empty());
        EXPECT_LE(overhead + jsonSize(uploads) - 2, maxUploadMessageBytes);
        for (const auto& execution : uploads)
            if (execution["wfExecutionLocalDBID"] == id)
                tasksSent += execution["tasks"].size();
        helper.processWorkflowExeutionsResponseEvent(replyFor(uploads), ledger);
    }
    EXPECT_GE(messages, 2) << "too long for one message";
    EXPECT_EQ(tasksSent, 5000u) << "every task once";
    EXPECT_EQ(column("wf_execution_info", "done", id), 2);
    EXPECT_EQ(sql(db(), "select count(*) as v from task_info where done <> 2").front().integer(u"v"), 0);
}

// A batch behind the running execution, which the tracker writes (and so sets back to done = 0) every
// minute: each long execution goes in parts wherever it stands, the others go whole, every task once.
struct BatchCase {
    const char* name;
    std::vector<int> tasksOldestFirst;  // the newest is the running execution
};
void PrintTo(const BatchCase& c, std::ostream* out) { *out << c.name; }

class OversizedExecutions : public UploadFixture, public ::testing::WithParamInterface<BatchCase> {};

TEST_P(OversizedExecutions, goInPartsWhereverTheyStandAndEveryTaskGoesOnce)
{
    constexpr std::size_t limit = 20'000;  // about 55 tasks a message
    std::vector<qint64> ids;
    for (std::size_t i = 0; i < GetParam().tasksOldestFirst.size(); ++i) {
        const bool running = i + 1 == GetParam().tasksOldestFirst.size();
        ids.push_back(addExecution(QStringLiteral("u1"), running ? 0 : 1));
        addTasks(ids.back(), GetParam().tasksOldestFirst[i]);
    }
    const qint64 running = ids.back();
    WorkflowExecutionHelper helper(db(), limit);
    const std::size_t overhead = uploadFrameOverhead("SaveWorkflowExecutionInfoEvent", "data");
    std::map<qint64, int> timesSent;  // task id -> how often it went
    int cycles = 0;
    const auto pending = [&] { return sql(db(), "select count(*) as v from task_info where done <> 2").front().integer(u"v"); };
    for (; cycles < 12 && pending() > 0; ++cycles) {
        const Json uploads = helper.getWorkflowExecutionsToUpload(u1, ledger);
        ASSERT_FALSE(uploads.empty());
        EXPECT_LE(overhead + jsonSize(uploads) - 2, limit);
        for (const auto& execution : uploads)
            for (const auto& task : execution["tasks"])
                ++timesSent[task["taskExecutionLocalDBID"].get<qint64>()];
        helper.processWorkflowExeutionsResponseEvent(replyFor(uploads), ledger);
        sql(db(), "update wf_execution_info set done = 0, timeSpent = timeSpent + 60 where id = ?", {running});
    }
    EXPECT_LE(cycles, 8);
    EXPECT_EQ(pending(), 0);
    const qint64 allTasks = sql(db(), "select count(*) as v from task_info").front().integer(u"v");
    EXPECT_EQ(qint64(timesSent.size()), allTasks);
    for (const auto& [task, times] : timesSent)
        EXPECT_EQ(times, 1) << "task " << task;
    for (const qint64 id : ids)
        if (id != running)
            EXPECT_EQ(column("wf_execution_info", "done", id), 2) << "execution " << id;
}

INSTANTIATE_TEST_SUITE_P(Positions, OversizedExecutions,
                         ::testing::Values(BatchCase{"first", {3, 4, 150}}, BatchCase{"middle", {5, 150, 2}},
                                           BatchCase{"last", {150, 5, 2}}, BatchCase{"several", {120, 4, 150, 2}},
                                           BatchCase{"behindAFullRunningOne", {150, 40}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UploadFixture, executionRepliesWithBadIdsAreSkippedOneByOne)
{
    const qint64 a = addExecution(QStringLiteral("u1"));
    const qint64 b = addExecution(QStringLiteral("u1"));
    WorkflowExecutionHelper helper(db());
    helper.getWorkflowExecutionsToUpload(u1, ledger);
    Json reply = Json::array({{{"wfExecutionLocalDBID", a}, {"_id", "bad\"id"}, {"tasks", Json::array()}},
                              {{"wfExecutionLocalDBID", "7"}, {"_id", "e7"}},
                              {{"wfExecutionLocalDBID", b}, {"_id", "good_id-2"}}});
    helper.processWorkflowExeutionsResponseEvent(reply, ledger);
    EXPECT_EQ(column("wf_execution_info", "done", a), 1);
    EXPECT_EQ(text("wf_execution_info", "serverid", a), "<null>");
    EXPECT_EQ(column("wf_execution_info", "done", b), 2);
}

// ---- member statistics ----

struct LiveCase {
    const char* name;
    QString rowUser;  // the upload's user
    std::optional<QString> signedInUser;  // the user being tracked
    const char* date;
    std::optional<QString> stored;
    std::optional<std::string> expected;  // nothing: no key
};

void PrintTo(const LiveCase& c, std::ostream* out) { *out << c.name; }

class LiveProductivity : public UploadFixture, public ::testing::WithParamInterface<LiveCase> {};

TEST_P(LiveProductivity, isTheLiveTextOnlyForTodaysRowOfTheUserBeingTracked)
{
    const auto& c = GetParam();
    if (c.signedInUser)
        f.signIn(*c.signedInUser);
    else
        f.signOut();
    sql(db(), "insert into team_points_info (id, date, numPoints, productivity, activeMinutes, teamID, memberID, userID) "
              "values (1, ?, 2, 130, 2.0, 't1', 'm1', ?)",
        {QString::fromLatin1(c.date), c.rowUser});
    MemberStatsUpload upload(db(), [&] { return c.stored; });
    const Json stats = upload.pendingMemberStats(c.rowUser, ledger);
    ASSERT_EQ(stats.size(), 1u);
    if (c.expected)
        EXPECT_EQ(stats[0]["liveProductivity"], *c.expected);
    else
        EXPECT_FALSE(stats[0].contains("liveProductivity"));
    EXPECT_EQ(stats[0]["productivity"], 65.0);
    EXPECT_FALSE(stats[0].contains("done"));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, LiveProductivity,
    ::testing::Values(LiveCase{"todays_own", QStringLiteral("u1"), QStringLiteral("u1"), "2026-03-04", QStringLiteral("71"), "71"},
                      LiveCase{"todays_own_nothing_stored", QStringLiteral("u1"), QStringLiteral("u1"), "2026-03-04", {}, {}},
                      LiveCase{"yesterdays", QStringLiteral("u1"), QStringLiteral("u1"), "2026-03-03", QStringLiteral("71"), "-1"},
                      LiveCase{"another_user_tracked", QStringLiteral("u2"), QStringLiteral("u1"), "2026-03-04", QStringLiteral("71"), "-1"},
                      LiveCase{"nobody_tracked", QStringLiteral("u1"), {}, "2026-03-04", QStringLiteral("71"), "-1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UploadFixture, memberStatsCarryOnlyTheGivenUsersRows)
{
    const std::pair<qint64, QVariant> rows[] = {{1, QStringLiteral("u2")}, {2, QStringLiteral("u1")}, {3, QVariant()},
                                                {4, QStringLiteral("u1")}, {5, QStringLiteral("u2")}};
    for (const auto& [id, user] : rows)
        sql(db(), "insert into team_points_info (id, date, numPoints, productivity, activeMinutes, teamID, memberID, userID) "
                  "values (?, '2026-03-04', 1, 70, 1.0, 't1', 'm1', ?)",
            {id, user});
    MemberStatsUpload upload(db(), [] { return std::nullopt; });
    for (const auto& [user, expected] : {std::pair{QStringLiteral("u1"), std::vector<qint64>{2, 4}},
                                         std::pair{QStringLiteral("u2"), std::vector<qint64>{1, 5}},
                                         std::pair{QString(), std::vector<qint64>{}}}) {
        std::vector<qint64> ids;
        for (const auto& stat : upload.pendingMemberStats(user, ledger)) {
            // A row sent without its id or user fails here, naming the row, rather than ending the run.
            const Json id = stat.value("id", Json());
            ids.push_back(id.is_number_integer() ? id.get<qint64>() : -1);
            EXPECT_EQ(stat.value("userID", Json()), Json(user.toStdString())) << stat.dump();
        }
        EXPECT_EQ(ids, expected) << user.toStdString();
    }
}

TEST_F(UploadFixture, memberStatsAckMarksStoredAndRefusedRowsThatWereSentUnchanged)
{
    for (int id = 3; id <= 8; ++id)
        sql(db(), "insert into team_points_info (id, date, numPoints, productivity, activeMinutes, teamID, memberID, userID) "
                  "values (?, '2026-03-04', 1, 70, 1.0, 't1', 'm1', 'u1')",
            {id});
    sql(db(), "insert into team_points_info (id, date, numPoints, productivity, activeMinutes, teamID, memberID, userID) "
              "values (9, '2026-03-04', 10, 0, 0, 't2', 'm2', 'u1')");  // a bonus without an active minute
    MemberStatsUpload upload(db(), [] { return std::nullopt; });
    const Json stats = upload.pendingMemberStats(u1, ledger);
    ASSERT_EQ(stats.size(), 7u);
    EXPECT_EQ(stats.back()["id"], 9);
    EXPECT_EQ(stats.back()["activeMinutes"], 1.0);
    EXPECT_EQ(stats.back()["productivity"], 0.0);

    sql(db(), "update team_points_info set numPoints = 2, done = 0 where id = 7");  // saved meanwhile
    sql(db(), "insert into team_points_info (id, date, numPoints, activeMinutes, userID) values (20, '2026-03-04', 1, 1, 'u1')");
    upload.applyAcknowledgement(Json::parse(R"({"ids":[4,5,7,20,"8",-1],"failedIds":[6]})"), stats, ledger);
    std::map<qint64, qint64> done;
    for (const auto& row : sql(db(), "select id, done from team_points_info"))
        done[row.integer(u"id")] = row.integer(u"done");
    EXPECT_EQ(done, (std::map<qint64, qint64>{{3, 0}, {4, 1}, {5, 1}, {6, 3}, {7, 0}, {8, 0}, {9, 0}, {20, 0}}));

    upload.applyAcknowledgement(Json::parse(R"({"ids":[],"failedIds":[]})"), stats, ledger);
    upload.applyAcknowledgement(Json::parse(R"({"ids":"4"})"), stats, ledger);
    EXPECT_EQ(sql(db(), "select count(*) as v from team_points_info where done = 1").front().integer(u"v"), 2);
}

}  // namespace
}  // namespace velmora
