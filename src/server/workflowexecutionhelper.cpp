#include "server/workflowexecutionhelper.h"

#include "database/connection.h"
#include "database/databasequeue.h"
#include "database/dbmanager.h"
#include "database/transaction.h"
#include "foundation/log.h"
#include "server/jsonvariant.h"
#include "server/servervalues.h"
#include "server/uploadledger.h"

#include <array>

namespace velmora {

namespace {

constexpr std::array<const char*, 15> executionColumns = {
    "workflowName", "workflowID", "startTime", "endTime", "timeSpent", "inactiveTime", "date", "hour",
    "dateLastTried", "lastError", "done", "retryCount", "weekNumber", "year", "earnedPoints"};
constexpr std::array<const char*, 14> taskColumns = {
    "wfExecutionID", "taskName", "startTime", "endTime", "timeSpent", "inactiveTime", "date", "hour",
    "weekNumber", "year", "dateLastTried", "lastError", "done", "retryCount"};

template <std::size_t N>
Json columnsOf(const Row& row, const std::array<const char*, N>& columns)
{
    Json object = Json::object();
    for (const char* column : columns)
        object[column] = toJson(row.value(QString::fromLatin1(column)));
    return object;
}

struct Execution {
    Row row;
    std::vector<Row> tasks;
};

Json executionObject(const Execution& execution, const std::optional<QString>& deviceId)
{
    Json object = columnsOf(execution.row, executionColumns);
    object["wfExecutionServerID"] = toJson(execution.row.value(u"serverid"));
    object["wfExecutionLocalDBID"] = execution.row.integer(u"id");
    if (deviceId)
        object["device"] = deviceId->toStdString();
    object["user"] = toJson(execution.row.value(u"userID"));
    object["tasks"] = Json::array();
    return object;
}

// The server id a row already holds when it is another than `serverId`: a server id, once stored, stays the
// row's, whatever a later confirmation names.
std::optional<QString> otherStoredServerId(Connection& db, const char* table, qint64 id, const QString& serverId)
{
    const auto rows = db.query(QStringLiteral("select serverid from %1 where id = ?").arg(QLatin1String(table)), {id});
    if (!rows || rows->empty())
        return std::nullopt;
    const auto stored = rows->front().text(u"serverid");
    if (!stored || stored->isEmpty() || *stored == serverId)
        return std::nullopt;
    return stored;
}

Json taskObject(const Row& task, const std::optional<QString>& deviceId)
{
    Json object = columnsOf(task, taskColumns);
    object["taskInfoServerID"] = toJson(task.value(u"serverid"));
    object["taskExecutionLocalDBID"] = task.integer(u"id");
    object["user"] = toJson(task.value(u"userID"));
    if (deviceId)
        object["device"] = deviceId->toStdString();
    return object;
}

// One execution as it may go: its object without tasks, its task objects, and what of it goes this time.
struct Offer {
    Json object;
    std::size_t bareSize = 0;
    std::size_t wholeSize = 0;  // with every task, a comma between two
    std::vector<Json> tasks;
    std::vector<std::size_t> taskSizes;
    bool goes = false;
    std::size_t taken = 0;  // tasks that go, lowest id first
};

Offer offerOf(const Execution& execution, const std::optional<QString>& deviceId)
{
    Offer offer;
    offer.object = executionObject(execution, deviceId);
    offer.bareSize = jsonSize(offer.object);
    offer.wholeSize = offer.bareSize;
    for (const Row& task : execution.tasks) {
        offer.tasks.push_back(taskObject(task, deviceId));
        offer.taskSizes.push_back(jsonSize(offer.tasks.back()));
        offer.wholeSize += offer.taskSizes.back() + (offer.tasks.size() > 1 ? 1 : 0);
    }
    return offer;
}

// Fills one message of `room` bytes for the list: every execution that fits whole goes whole, newest first;
// the room left then takes the others' tasks, lowest id first, so an execution too long for what is left
// (or for any one message) goes in parts over the next cycles without holding back the ones behind it.
void fillMessage(std::vector<Offer>& offers, std::size_t room)
{
    std::size_t used = 0;
    std::size_t count = 0;
    const auto fits = [&](std::size_t size) { return used + (count > 0 ? 1 : 0) + size <= room; };
    const auto take = [&](Offer& offer, std::size_t size, std::size_t tasks) {
        used += (count > 0 ? 1 : 0) + size;
        ++count;
        offer.goes = true;
        offer.taken = tasks;
    };
    for (Offer& offer : offers) {
        if (fits(offer.wholeSize))
            take(offer, offer.wholeSize, offer.tasks.size());
    }
    for (Offer& offer : offers) {
        if (offer.goes)
            continue;
        std::size_t size = offer.bareSize;
        std::size_t tasks = 0;
        for (; tasks < offer.tasks.size(); ++tasks) {
            const std::size_t withNext = size + offer.taskSizes[tasks] + (tasks > 0 ? 1 : 0);
            if (!fits(withNext))
                break;
            size = withNext;
        }
        if (tasks > 0)
            take(offer, size, tasks);
    }
}

// The server id of an answer object: "_id", or "id" when "_id" is missing or empty.
std::optional<QString> answerServerId(const Json& answer)
{
    const Json* id = member(answer, "_id");
    if (!id || (id->is_string() && id->get_ref<const std::string&>().empty()))
        id = member(answer, "id");
    return id ? serverIdFrom(*id) : std::nullopt;
}

}  // namespace

WorkflowExecutionHelper::WorkflowExecutionHelper(DBManager& database, std::size_t maxMessageBytes)
    : m_database(database)
    , m_maxMessageBytes(maxMessageBytes)
{
}

Json WorkflowExecutionHelper::getWorkflowExecutionsToUpload(const QString& userId, UploadLedger& ledger)
{
    Json uploads = Json::array();
    if (userId.isEmpty())
        return uploads;

    std::vector<Execution> executions;
    bool failed = false;
    m_database.sharedDatabaseQueue().inDatabase([&](Connection& db) {
        const auto rows = db.query(QStringLiteral("select * from wf_execution_info where (done = 0 or done = 1) "
                                                  "and userID = ? order by id desc limit ?"),
                                   {userId, uploadBatchSize});
        if (!rows) {
            failed = true;
            return;
        }
        for (const Row& row : *rows) {
            auto tasks = db.query(QStringLiteral("select * from task_info where wfExecutionID = ? and (done = 0 or done = 1) "
                                                 "order by id asc"),
                                  {row.integer(u"id")});
            if (!tasks)
                LOG_ERROR(QStringLiteral("WorkflowExecutionHelper: unable to read the tasks of execution ")
                          + QString::number(row.integer(u"id")) + QStringLiteral(": ") + db.lastErrorMessage());
            executions.push_back({row, tasks.value_or(std::vector<Row>{})});
        }
    });
    if (failed) {
        LOG_ERROR("No workflow executions found to upload to server....");
        return uploads;
    }

    const auto deviceId = m_database.deviceServerId();
    std::vector<Offer> offers;
    for (const Execution& execution : executions)
        offers.push_back(offerOf(execution, deviceId));
    const std::size_t overhead = uploadFrameOverhead("SaveWorkflowExecutionInfoEvent", "data");
    fillMessage(offers, m_maxMessageBytes > overhead ? m_maxMessageBytes - overhead : 0);

    for (std::size_t i = 0; i < offers.size(); ++i) {
        Offer& offer = offers[i];
        if (!offer.goes)
            continue;
        const Execution& execution = executions[i];
        if (offer.taken < offer.tasks.size())
            LOG_INFO(QStringLiteral("WorkflowExecutionHelper: execution %1 goes with %2 of its %3 tasks, the rest later....")
                         .arg(execution.row.integer(u"id"))
                         .arg(offer.taken)
                         .arg(offer.tasks.size()));
        ledger.recordSent(UploadTable::Executions, execution.row.integer(u"id"), execution.row.integer(u"changeCount"));
        for (std::size_t t = 0; t < offer.taken; ++t) {
            ledger.recordSent(UploadTable::Tasks, execution.tasks[t].integer(u"id"), execution.tasks[t].integer(u"changeCount"));
            offer.object["tasks"].push_back(std::move(offer.tasks[t]));
        }
        uploads.push_back(std::move(offer.object));
    }
    return uploads;
}

void WorkflowExecutionHelper::processWorkflowExeutionsResponseEvent(const Json& response, UploadLedger& ledger)
{
    if (!response.is_array())
        return;
    for (const Json& answer : response) {
        const Json* localIdValue = member(answer, "wfExecutionLocalDBID");
        const auto localId = localIdValue ? localIdFrom(*localIdValue) : std::nullopt;
        const auto serverId = answerServerId(answer);
        if (!localId || !serverId) {
            LOG_ERROR(QStringLiteral("WorkflowExecutionHelper: skipping an execution confirmation with a bad id: ")
                      + toText(answer).left(200));
            continue;
        }
        struct TaskConfirmation {
            qint64 id;
            QString serverId;
            qint64 changeCount;
        };
        std::vector<TaskConfirmation> tasks;
        if (const Json* taskAnswers = member(answer, "tasks"); taskAnswers && taskAnswers->is_array()) {
            for (const Json& task : *taskAnswers) {
                const Json* taskIdValue = member(task, "taskExecutionLocalDBID");
                const Json* taskServerIdValue = member(task, "_id");
                const auto taskId = taskIdValue ? localIdFrom(*taskIdValue) : std::nullopt;
                const auto taskServerId = taskServerIdValue ? serverIdFrom(*taskServerIdValue) : std::nullopt;
                if (!taskId || !taskServerId) {
                    LOG_ERROR(QStringLiteral("WorkflowExecutionHelper: skipping a task confirmation with a bad id: ")
                              + toText(task).left(200));
                    continue;
                }
                const qint64 id = *taskId;
                if (const auto sent = ledger.sentChangeCount(UploadTable::Tasks, id))
                    tasks.push_back({id, *taskServerId, *sent});
            }
        }
        const auto executionSent = ledger.sentChangeCount(UploadTable::Executions, *localId);

        QString failure;
        bool applied = false;
        std::optional<QString> executionHolds;
        std::vector<qint64> confirmedTasks;
        m_database.sharedDatabaseQueue().inDatabase([&](Connection& db) {
            Transaction transaction(db);
            bool ok = transaction.isActive();
            executionHolds = otherStoredServerId(db, "wf_execution_info", *localId, *serverId);
            if (executionHolds)
                return;  // neither the execution nor its tasks: the answer is not about what this row holds
            for (const auto& task : tasks) {
                if (const auto held = otherStoredServerId(db, "task_info", task.id, task.serverId)) {
                    LOG_ERROR(QStringLiteral("WorkflowExecutionHelper: task %1 is stored with the server id %2; a "
                                             "confirmation naming %3 is ignored....")
                                  .arg(task.id)
                                  .arg(*held, task.serverId));
                    continue;
                }
                confirmedTasks.push_back(task.id);
                ok = ok && db.execute(QStringLiteral("update task_info set serverid = ? where id = ? and wfExecutionID = ?"),
                                      {task.serverId, task.id, *localId});
                ok = ok
                    && db.execute(QStringLiteral("update task_info set done = 2 where id = ? and wfExecutionID = ? "
                                                 "and changeCount = ?"),
                                  {task.id, *localId, task.changeCount});
            }
            if (executionSent) {
                ok = ok && db.execute(QStringLiteral("update wf_execution_info set serverid = ? where id = ?"),
                                      {*serverId, *localId});
                // Confirmed only unchanged and once none of its tasks is left to send.
                ok = ok
                    && db.execute(QStringLiteral("update wf_execution_info set done = 2 where id = ? and changeCount = ? "
                                                 "and not exists (select 1 from task_info where wfExecutionID = ? "
                                                 "and (done = 0 or done = 1))"),
                                  {*localId, *executionSent, *localId});
            }
            applied = ok && transaction.commit();
            if (!applied)
                failure = db.lastErrorMessage();
        });
        if (executionHolds) {
            LOG_ERROR(QStringLiteral("WorkflowExecutionHelper: execution %1 is stored with the server id %2; a "
                                     "confirmation naming %3 is ignored....")
                          .arg(*localId)
                          .arg(*executionHolds, *serverId));
            continue;
        }
        if (!applied) {
            LOG_ERROR(QStringLiteral("Unable to update execution info tables: ") + failure);
            continue;
        }
        for (const qint64 task : confirmedTasks)
            ledger.forget(UploadTable::Tasks, task);
    }
}

}  // namespace velmora
