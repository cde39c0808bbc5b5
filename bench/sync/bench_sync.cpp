// The channel's frame decoding and dispatch, and one upload cycle's database work on a year of use.
#include "../database/yeardatabase.h"

#include "foundation/notificationcenter.h"
#include "server/accountchannel.h"
#include "server/channeldispatcher.h"
#include "server/memberstatsupload.h"
#include "server/profilestatshelper.h"
#include "server/uploadledger.h"
#include "server/workflowexecutionhelper.h"

#include <benchmark/benchmark.h>

namespace velmora::bench {
namespace {

// A team-statistics answer of about 4 KB, as the teams screen receives it every minute.
std::string teamStatsFrame()
{
    Json members = Json::array();
    // Adds rows until their text reaches 3,600 bytes; the fields around them bring the frame to
    // about 4 KB. Numbering from 10 keeps the ids equally long for up to 90 rows, far more than
    // are needed.
    for (int i = 0; members.dump().size() < 3600; ++i)
        members.push_back({{"_id", "65f1c00000000000000000" + std::to_string(10 + i)}, {"fullname", "Member " + std::to_string(i)},
                           {"weekPoints", 10 * i}, {"weekActiveTime", 600 - 5 * i}, {"weekProductivity", (i * 7) % 100}});
    // The totals are fixed figures and are not added up from the rows.
    const Json data = {{"teamID", "65f1b0000000000000000002"}, {"totalPoints", 1234}, {"avgProductivity", 61.2},
                       {"activeTime", 300}, {"activeMembers", 2}, {"totalMembers", 3}, {"liveMemberAvgProductivity", 0},
                       {"pendingRequests", 0}, {"members", members}};
    const Json message = {{"status", "ok"}, {"event", "GetTeamStatsResponse"}, {"error", ""}, {"data", data}};
    // The 4 marks an Engine.IO message and the 2 a Socket.IO event; the event's name comes first
    // in the array. The benchmark below takes these layers off in the same order.
    return "42" + Json::array({"Velmora", message}).dump();
}

// The frame is built once, and each pass decodes it anew. No observer is registered with the
// notification center here, so the time covers decoding and dispatch but no screen's reaction.
void decodeAndDispatchA4KBFrame(benchmark::State& state)
{
    const std::string frame = teamStatsFrame();
    NoAccountChannel account;
    NotificationCenter notifications;
    ChannelDispatcher dispatcher(account, nullptr, notifications);
    const QString channel = QStringLiteral("Velmora");
    // The client's steps: Engine.IO packet, Socket.IO packet, the event's items handed to the dispatcher.
    for (auto _ : state) {
        const auto engine = engineio::decode(frame);
        auto socket = socketio::decode(engine->data);
        if (socket.packet->data->front() != "Velmora")
            state.SkipWithError("not a channel event");
        dispatcher.dispatch(channel, socketio::takeEventArguments(*socket.packet));
    }
    state.counters["frame_bytes"] = double(frame.size());
}
BENCHMARK(decodeAndDispatchA4KBFrame)->Unit(benchmark::kMicrosecond);

// The newest five days unsent, the newest five executions closed with their tasks, 50 team rows pending.
void makeNewestRowsPending(DBManager& db)
{
    // The column reads differently by table: 0 marks a day or team row as unsent, 1 marks an
    // execution or task as closed.
    db.sharedDatabaseQueue().inDatabase([](Connection& c) {
        c.execute("update points_info set done = 0 where id in (select id from points_info order by id desc limit 5)");
        c.execute("update wf_execution_info set done = 1 where id in (select id from wf_execution_info order by id desc limit 5)");
        // Has to follow the statement above, because it finds the tasks through the executions
        // closed there. It also closes the tasks of executions that were closed before.
        c.execute("update task_info set done = 1 where wfExecutionID in (select id from wf_execution_info where done = 1)");
        c.execute("update team_points_info set done = 0 where id in (select id from team_points_info order by id desc limit 50)");
    });
}

// Times the three queries of one upload cycle together. The rows are made pending once, before the
// loop, and no reply is applied in it.
void buildOneCyclesUploads(benchmark::State& state)
{
    auto& y = year();
    makeNewestRowsPending(*y.db);
    NotificationCenter notifications;
    ProfileStatsHelper points(*y.db, notifications);
    WorkflowExecutionHelper executions(*y.db);
    MemberStatsUpload memberStats(*y.db, [] { return QStringLiteral("64"); });
    std::size_t sizes = 0;
    for (auto _ : state) {
        // A new ledger for each pass, so that what one pass recorded as sent does not carry over
        // into the next.
        UploadLedger ledger;
        const Json p = points.getPointInfoToSendToServer(y.year.userId, ledger);
        const Json e = executions.getWorkflowExecutionsToUpload(y.year.userId, ledger);
        const Json m = memberStats.pendingMemberStats(y.year.userId, ledger);
        // Packs three counts into one number: 5 days, 5 executions and 50 team rows read 50550.
        // The digits stay apart only while the last two counts are below 100.
        sizes = p.size() * 10000 + e.size() * 100 + m.size();
    }
    state.counters["points_executions_teamrows"] = double(sizes);
}
BENCHMARK(buildOneCyclesUploads)->Unit(benchmark::kMillisecond);

// Times only the handling of the reply. The reply and the ledger of sent rows are put together
// with the clock stopped.
void applyAReplyForFiveExecutionsWithAHundredTasks(benchmark::State& state)
{
    auto& y = year();
    WorkflowExecutionHelper executions(*y.db);
    std::vector<qint64> ids;
    y.db->sharedDatabaseQueue().inDatabase([&](Connection& c) {
        const auto rows = c.query("select id from wf_execution_info order by id desc limit 5");
        for (const auto& row : rows.value_or(std::vector<Row>{}))
            ids.push_back(row.integer(u"id"));
    });
    // The newest hundred tasks, twenty to each of the five newest executions.
    std::vector<qint64> taskIds;
    y.db->sharedDatabaseQueue().inDatabase([&](Connection& c) {
        const auto rows = c.query("select id from task_info order by id desc limit 100");
        for (const auto& row : rows.value_or(std::vector<Row>{}))
            taskIds.push_back(row.integer(u"id"));
        // Deals the tasks out in turn: with five executions, task 7 goes to index 2, the third
        // newest, and a hundred tasks make twenty for each.
        for (std::size_t i = 0; i < taskIds.size(); ++i)
            c.execute("update task_info set wfExecutionID = ? where id = ?", {ids[i % ids.size()], taskIds[i]});
    });
    for (auto _ : state) {
        state.PauseTiming();
        UploadLedger ledger;
        Json reply = Json::array();
        y.db->sharedDatabaseQueue().inDatabase([&](Connection& c) {
            // Closes the same rows again before each pass, so that every pass has the same work
            // whatever the last reply changed in them.
            c.execute("update wf_execution_info set done = 1 where id in (select id from wf_execution_info order by id desc limit 5)");
            c.execute("update task_info set done = 1 where id in (select id from task_info order by id desc limit 100)");
            for (qint64 id : ids) {
                Json answer = {{"wfExecutionLocalDBID", id}, {"_id", "e" + std::to_string(id)}, {"tasks", Json::array()}};
                // The change count is read after the updates above, so the ledger holds the value
                // that the row has when the reply is applied.
                ledger.recordSent(UploadTable::Executions, id,
                                  c.query("select changeCount from wf_execution_info where id = ?", {id})->front().integer(u"changeCount"));
                const auto tasks = c.query("select id, changeCount from task_info where wfExecutionID = ? and done = 1", {id});
                for (const auto& task : tasks.value_or(std::vector<Row>{})) {
                    const qint64 taskId = task.integer(u"id");
                    ledger.recordSent(UploadTable::Tasks, taskId, task.integer(u"changeCount"));
                    // The reply names each row by its local id, next to a made-up server id such
                    // as t12 for task 12.
                    answer["tasks"].push_back({{"taskExecutionLocalDBID", taskId}, {"_id", "t" + std::to_string(taskId)}});
                }
                reply.push_back(answer);
            }
        });
        state.ResumeTiming();
        // The timed step. The reply must name the rows recorded in this pass's ledger, which is
        // why both are built in the same loop.
        executions.processWorkflowExeutionsResponseEvent(reply, ledger);
    }
}
BENCHMARK(applyAReplyForFiveExecutionsWithAHundredTasks)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora::bench

// Stands outside the namespaces because it defines the program's main function.
BENCHMARK_MAIN();
