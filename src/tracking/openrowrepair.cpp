#include "tracking/openrowrepair.h"

#include "database/connection.h"
#include "database/databasequeue.h"
#include "database/dbmanager.h"
#include "database/transaction.h"
#include "foundation/log.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora {

namespace {
struct Closed {
    bool ok = true;
    int count = 0;
};

std::optional<double> realOf(const Row& row, const char16_t* column)
{
    if (row.isNull(column))
        return std::nullopt;
    const double value = row.real(column);
    return std::isfinite(value) ? std::optional(value) : std::nullopt;
}

// What the earlier run is known to have done while the row was open: the row's own refresh (every
// calculation run writes an execution's time spent), for a task that of its execution, the times input
// was stored and the last calculation run. The row's run ended before the next row of its table began
// (that one belongs to a later run), so only moments up to that start tell of it.
struct Evidence {
    double start = 0;
    std::optional<double> nextStart;
    std::optional<double> latest;

    void consider(std::optional<double> moment)
    {
        if (!moment || *moment < start || (nextStart && *moment > *nextStart))
            return;
        latest = std::max(latest.value_or(start), *moment);
    }
};

std::optional<double> queryMoment(Connection& db, const QString& sql, const QVariantList& values, bool* failed)
{
    const auto rows = db.query(sql, values);
    if (!rows) {
        *failed = true;
        return std::nullopt;
    }
    return rows->empty() ? std::nullopt : realOf(rows->front(), u"t");
}

Closed closeTable(Connection& db, const QString& table, std::optional<double> lastScoreTime)
{
    Closed closed;
    const bool tasks = table == QLatin1String("task_info");
    const auto rows = db.query(QStringLiteral("select id, startTime, timeSpent, inactiveTime")
                               + (tasks ? QStringLiteral(", wfExecutionID") : QString()) + QStringLiteral(" from ")
                               + table + QStringLiteral(" where endTime is null"));
    if (!rows)
        return {false, 0};
    for (const Row& row : *rows) {
        const std::optional<double> start = realOf(row, u"startTime");
        double end = start.value_or(0);
        if (start) {
            bool failed = false;
            Evidence evidence{*start, {}, {}};
            evidence.nextStart = queryMoment(
                db, QStringLiteral("select min(startTime) as t from ") + table + QStringLiteral(" where startTime > ?"),
                {*start}, &failed);
            evidence.consider(lastScoreTime);
            evidence.consider(*start + realOf(row, u"timeSpent").value_or(0));
            evidence.consider(queryMoment(db,
                                          QStringLiteral("select max(coalesce(lastEventTime, createTime)) as t from "
                                                         "event_info where coalesce(lastEventTime, createTime) "
                                                         "between ? and ?"),
                                          {*start, evidence.nextStart.value_or(std::numeric_limits<double>::max())}, &failed));
            if (tasks)
                evidence.consider(queryMoment(db,
                                              QStringLiteral("select startTime + timeSpent as t from wf_execution_info "
                                                             "where id = ?"),
                                              {row.value(u"wfExecutionID")}, &failed));
            if (failed)
                return {false, 0};
            end = evidence.latest.value_or(*start);
        }
        const double timeSpent = start ? end - *start : 0;
        const double inactive = std::clamp(realOf(row, u"inactiveTime").value_or(0), 0.0, timeSpent);
        if (!db.execute(QStringLiteral("update ") + table
                            + QStringLiteral(" set endTime=?, timeSpent=?, inactiveTime=?, done=1 where id=?"),
                        {start ? QVariant(end) : QVariant(), timeSpent, inactive, row.integer(u"id")}))
            return {false, 0};
        ++closed.count;
    }
    return closed;
}
}  // namespace

void closeRowsLeftOpen(DBManager& database, std::optional<double> lastScoreTime)
{
    if (lastScoreTime && !std::isfinite(*lastScoreTime))
        lastScoreTime.reset();
    database.sharedDatabaseQueue().write(QStringLiteral("repair of open rows"), [lastScoreTime](Connection& db) {
        Transaction transaction(db);
        Closed tasks;
        Closed executions;
        if (transaction.isActive()) {
            tasks = closeTable(db, QStringLiteral("task_info"), lastScoreTime);
            if (tasks.ok)
                executions = closeTable(db, QStringLiteral("wf_execution_info"), lastScoreTime);
        }
        if (!transaction.isActive() || !tasks.ok || !executions.ok || !transaction.commit()) {
            if (db.lastErrorIsTransient())
                return WriteResult::Retry;  // rolled back; tried again as a whole
            LOG_ERROR(QStringLiteral("Unable to close the rows an earlier run left open, error - ") + db.lastErrorMessage());
            return WriteResult::Done;
        }
        if (tasks.count > 0 || executions.count > 0)
            LOG_WARNING(QStringLiteral("Closed %1 tasks and %2 workflow executions an earlier run left open, at the "
                                       "last moment known for each....")
                            .arg(tasks.count)
                            .arg(executions.count));
        return WriteResult::Done;
    });
}

}  // namespace velmora
