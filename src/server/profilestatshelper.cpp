#include "server/profilestatshelper.h"

#include "database/connection.h"
#include "database/databasequeue.h"
#include "database/dbmanager.h"
#include "database/pointsinfo.h"
#include "database/taskinfo.h"
#include "database/transaction.h"
#include "database/wfexecutioninfo.h"
#include "foundation/log.h"
#include "foundation/notificationcenter.h"
#include "tracking/workflowappinfo.h"
#include "server/jsonvariant.h"
#include "server/servervalues.h"
#include "server/uploadledger.h"
#include "server/uploadreplies.h"

#include <cmath>

namespace velmora {

ProfileStatsHelper::ProfileStatsHelper(DBManager& database, NotificationCenter& notifications)
    : m_database(database)
    , m_notifications(notifications)
{
}

Json ProfileStatsHelper::getPointInfoToSendToServer(const QString& userId, UploadLedger& ledger)
{
    Json uploads = Json::array();
    if (userId.isEmpty())
        return uploads;

    std::optional<std::vector<Row>> rows;
    QString failure;
    m_database.sharedDatabaseQueue().inDatabase([&](Connection& db) {
        rows = db.query(QStringLiteral("select id, date, numPoints, bonusPoints, productivity, weekNumber, year, serverid, "
                                       "EnterpriseID, changeCount from points_info where userID = ? and done = 0 "
                                       "order by id desc limit ?"),
                        {userId, uploadBatchSize});
        if (!rows)
            failure = db.lastErrorMessage();
    });
    if (!rows) {
        LOG_ERROR(QStringLiteral("Unable to check if any last week has any data - ") + failure);
        return uploads;
    }

    const auto deviceId = m_database.deviceServerId();
    WFExecutionInfo executions(m_database);
    std::vector<std::pair<qint64, qint64>> withoutActiveTime;
    for (const Row& row : *rows) {
        const qint64 id = row.integer(u"id");
        const auto date = row.text(u"date");
        const TimeStats day = date ? executions.getTimeStatsOf(*date, userId) : TimeStats{};
        if (day.totalActiveTime <= 0) {
            LOG_ERROR(QStringLiteral("Date ") + date.value_or(QString())
                      + QStringLiteral(" does not have any active time so this record will not be uploaded.. "));
            withoutActiveTime.emplace_back(id, row.integer(u"changeCount"));
            continue;
        }
        Json upload = Json::object();
        upload["points"] = row.int32(u"numPoints");
        upload["bonusPoints"] = row.int32(u"bonusPoints");
        const double activeMinutes = day.totalActiveTime / 60.0;
        upload["productivity"] = day.totalActiveTime < 60 ? 0.0 : row.real(u"productivity") / activeMinutes;
        upload["localId"] = qint64(id);
        upload["weekNumber"] = row.int32(u"weekNumber");
        upload["year"] = row.int32(u"year");
        if (date)
            upload["date"] = date->toStdString();
        if (deviceId)
            upload["device"] = deviceId->toStdString();
        if (const auto serverId = row.text(u"serverid"))
            upload["serverId"] = serverId->toStdString();
        if (const auto enterprise = row.text(u"EnterpriseID"))
            upload["enterpriseID"] = enterprise->toStdString();
        upload["user"] = userId.toStdString();
        upload["activeTime"] = day.totalActiveTime;
        upload["inactiveTime"] = day.totalInactiveTime;
        upload["timeSpent"] = day.totalTimeSpent;
        uploads.push_back(std::move(upload));
        ledger.recordSent(UploadTable::Points, id, row.integer(u"changeCount"));
    }
    if (!withoutActiveTime.empty())
        markDaysWithoutActiveTime(withoutActiveTime);
    return uploads;
}

void ProfileStatsHelper::markDaysWithoutActiveTime(const std::vector<std::pair<qint64, qint64>>& rows)
{
    QStringList ids;
    for (const auto& [id, changeCount] : rows)
        ids << QString::number(id);
    LOG_ERROR(QStringLiteral("Marking points_info rows having ids as [") + ids.join(QStringLiteral(", "))
              + QStringLiteral("] to be Done as these days do not have any active time...."));
    QString failure;
    const bool ran = m_database.sharedDatabaseQueue().inDatabase([&](Connection& db) {
        Transaction transaction(db);
        bool ok = transaction.isActive();
        // A day that gained active time since it was read stays unsent.
        for (const auto& [id, changeCount] : rows)
            ok = ok
                && db.execute(QStringLiteral("update points_info set lasterror = ?, done = 1 where id = ? and done = 0 "
                                             "and changeCount = ?"),
                              {noActiveTimeError, id, changeCount});
        ok = ok && transaction.commit();
        if (!ok)
            failure = db.lastErrorMessage();
    });
    if (!ran || !failure.isEmpty())
        LOG_ERROR(QStringLiteral("Unable to update point info table for invalid dates: ") + failure);
}

void ProfileStatsHelper::ProcessDevicePointsInfoResponse(const Json* serverResponse, UploadLedger& ledger)
{
    LOG_DEBUG("Processing ProcessDevicePointsInfoResponse....");
    if (!serverResponse || !serverResponse->is_object()) {
        LOG_ERROR("Unable to parse server response...");
        return;
    }
    const Json* points = member(*serverResponse, "devicePoints");
    if (points && points->is_array()) {
        struct Confirmation {
            qint64 id;
            QString serverId;
            qint64 changeCount;
        };
        std::vector<Confirmation> confirmations;
        for (const Json& item : *points) {
            const Json* localId = member(item, "localId");
            const Json* serverId = member(item, "serverId");
            const auto id = localId ? localIdFrom(*localId) : std::nullopt;
            const auto server = serverId ? serverIdFrom(*serverId) : std::nullopt;
            if (!id || !server) {
                LOG_ERROR(QStringLiteral("ProfileStatsHelper: skipping a device points confirmation with a bad id: ")
                          + toText(item).left(200));
                continue;
            }
            if (const auto sent = ledger.sentChangeCount(UploadTable::Points, *id))
                confirmations.push_back({*id, *server, *sent});
        }
        QString failure;
        bool applied = false;
        m_database.sharedDatabaseQueue().inDatabase([&](Connection& db) {
            Transaction transaction(db);
            bool ok = transaction.isActive();
            for (const auto& c : confirmations) {
                ok = ok && db.execute(QStringLiteral("update points_info set serverid = ? where id = ?"), {c.serverId, c.id});
                ok = ok
                    && db.execute(QStringLiteral("update points_info set done = 1 where id = ? and changeCount = ?"),
                                  {c.id, c.changeCount});
            }
            applied = ok && transaction.commit();
            if (!applied)
                failure = db.lastErrorMessage();
        });
        if (applied) {
            for (const auto& c : confirmations)
                ledger.forget(UploadTable::Points, c.id);
        } else {
            LOG_ERROR(QStringLiteral("Unable to update point info table: ") + failure);
        }
    }

    const Json* lifeTime = member(*serverResponse, "lifeTime");
    if (!lifeTime)
        LOG_ERROR("LifeStats not found for user from server....");
    else if (!lifeTime->is_object())
        LOG_ERROR("Unable to parse lifeTime Stats of user....");
    else
        m_notifications.post(LifetimeStatsReceivedNotification, nullptr, toVariant(*lifeTime).toMap());
}

std::optional<QVariantMap> ProfileStatsHelper::getLocalLifeTimeStats()
{
    PointsInfo points(m_database);
    TaskInfo tasks(m_database);
    points.readsWithoutWaiting = tasks.readsWithoutWaiting = true;
    QVariantMap stats;
    bool failed = false;
    const auto read = [&failed](const BaseModel& record, qint64 value) {
        failed = failed || record.lastReadFailed();
        return value;
    };
    stats.insert(QStringLiteral("lifeTimePoints"), read(points, points.getTotalPoints()));
    stats.insert(QStringLiteral("lifeTimeActiveTime"), read(tasks, tasks.getTotalActiveTime()));
    stats.insert(QStringLiteral("lifeTimeAvgProductivity"), read(points, points.getTotalAverageProductivity()));
    stats.insert(QStringLiteral("createdDateTime"), qint64(std::floor(m_database.clock().now())));
    stats.insert(QStringLiteral("lifeTimeStars"), read(points, points.getLifeTimeStarsEarned()));
    if (failed)
        return std::nullopt;
    return stats;
}

std::optional<QMap<QString, int>> ProfileStatsHelper::getMostUsedApplications()
{
    TaskInfo tasks(m_database);
    tasks.readsWithoutWaiting = true;
    auto mostUsed = tasks.getMostActiveTask();
    if (tasks.lastReadFailed())
        return std::nullopt;
    return mostUsed;
}

std::optional<QString> ProfileStatsHelper::getApplicationPath(const QString& name)
{
    WorkflowAppInfo applications(m_database);
    applications.readsWithoutWaiting = true;
    return applications.getAppPathForName(name);
}

}  // namespace velmora
