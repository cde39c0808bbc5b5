#include "tracking/openrowrepair.h"

#include "database/connection.h"
#include "database/databasequeue.h"
#include "database/dbmanager.h"
#include "database/transaction.h"
#include "foundation/log.h"

#include <algorithm>
#include <cmath>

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

Closed closeTable(Connection& db, const QString& table, std::optional<double> lastScoreTime)
{
    Closed closed;
    const auto rows = db.query(QStringLiteral("select id, startTime, inactiveTime from ") + table
                               + QStringLiteral(" where endTime is null"));
    if (!rows)
        return {false, 0};
    for (const Row& row : *rows) {
        const std::optional<double> start = realOf(row, u"startTime");
        double end = start.value_or(0);
        if (start) {
            const auto input = db.query(QStringLiteral("select max(createTime) as t from event_info where createTime >= ?"),
                                        QVariantList{*start});
            const auto next = db.query(QStringLiteral("select min(startTime) as t from ") + table
                                           + QStringLiteral(" where startTime > ?"),
                                       QVariantList{*start});
            if (!input || !next)
                return {false, 0};
            if (const auto lastInput = realOf(input->front(), u"t"))
                end = std::max(end, *lastInput);
            if (lastScoreTime)
                end = std::max(end, *lastScoreTime);
            if (const auto nextStart = realOf(next->front(), u"t"))
                end = std::min(end, *nextStart);
            end = std::max(end, *start);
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
