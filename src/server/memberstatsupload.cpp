#include "server/memberstatsupload.h"

#include "database/connection.h"
#include "database/databasequeue.h"
#include "database/dbmanager.h"
#include "database/transaction.h"
#include "foundation/log.h"
#include "server/jsonvariant.h"
#include "server/servervalues.h"
#include "server/uploadledger.h"

#include <cmath>
#include <set>

namespace velmora {

MemberStatsUpload::MemberStatsUpload(DBManager& database, std::function<std::optional<QString>()> liveProductivity)
    : m_database(database)
    , m_liveProductivity(std::move(liveProductivity))
{
}

Json MemberStatsUpload::pendingMemberStats(const QString& userId, UploadLedger& ledger)
{
    Json stats = Json::array();
    if (userId.isEmpty())
        return stats;
    std::optional<std::vector<Row>> rows;
    m_database.sharedDatabaseQueue().inDatabase([&](Connection& db) {
        // A row with points but no active minute (a task-completion bonus) goes too, as one minute.
        rows = db.query(QStringLiteral("select * from team_points_info where done = 0 and userID = ? "
                                       "and (activeMinutes > 0 or numPoints > 0) order by id asc limit ?"),
                        {userId, uploadBatchSize});
    });
    if (!rows || rows->empty()) {
        LOG_DEBUG("No team stat rows to send to server....");
        return stats;
    }

    const auto live = m_liveProductivity ? m_liveProductivity() : std::nullopt;
    const auto ownUser = m_database.signedInState()->loggedInUserId();
    const QString today = m_database.clock().nowDateTime().toString(QStringLiteral("yyyy-MM-dd"));
    const auto deviceId = m_database.deviceServerId();
    for (const Row& row : *rows) {
        Json stat = Json::object();
        const double activeMinutes = std::max(1.0, row.real(u"activeMinutes"));
        const double average = row.real(u"productivity") / activeMinutes;
        const auto date = row.text(u"date");
        stat["id"] = row.integer(u"id");
        if (date)
            stat["date"] = date->toStdString();
        stat["numPoints"] = row.integer(u"numPoints");
        stat["productivity"] = std::isfinite(average) ? std::round(average) : 0.0;
        stat["activeMinutes"] = activeMinutes;
        for (const char* key : {"teamID", "memberID"})
            if (const auto value = row.text(QString::fromLatin1(key)))
                stat[key] = value->toStdString();
        if (const auto rowUser = row.text(u"userID"))
            stat["userID"] = rowUser->toStdString();
        if (deviceId)
            stat["deviceID"] = deviceId->toStdString();
        const bool todaysOwnRow = date == today && ownUser == row.text(u"userID");
        if (!todaysOwnRow)
            stat["liveProductivity"] = "-1";
        else if (live)
            stat["liveProductivity"] = live->toStdString();
        ledger.recordSent(UploadTable::TeamPoints, row.integer(u"id"), row.integer(u"changeCount"));
        stats.push_back(std::move(stat));
    }
    return stats;
}

void MemberStatsUpload::applyAcknowledgement(const Json& ack, const Json& sent, UploadLedger& ledger)
{
    // An answer marks only its own upload's rows, also when it comes after another user's upload went.
    std::set<qint64> offered;
    for (const Json& stat : sent)
        if (const Json* id = member(stat, "id"); id && id->is_number_integer())
            offered.insert(id->get<qint64>());
    struct Mark {
        qint64 id;
        qint64 state;
        qint64 changeCount;
    };
    std::vector<Mark> marks;
    for (const auto& [key, state] : {std::pair{"ids", 1}, std::pair{"failedIds", 3}}) {
        const Json* ids = member(ack, key);
        if (!ids)
            continue;
        if (!ids->is_array()) {
            LOG_ERROR(QStringLiteral("MemberStats: acknowledgement with a malformed \"") + QString::fromLatin1(key)
                      + QStringLiteral("\" list, ignoring it...."));
            continue;
        }
        for (const Json& value : *ids) {
            const auto id = localIdFrom(value);
            if (!id) {
                LOG_ERROR(QStringLiteral("MemberStats: skipping a malformed id in the acknowledgement: ") + toText(value).left(100));
                continue;
            }
            if (!offered.contains(*id))
                continue;
            if (const auto changeCount = ledger.sentChangeCount(UploadTable::TeamPoints, *id))
                marks.push_back({*id, state, *changeCount});
        }
    }
    if (marks.empty())
        return;
    QString failure;
    bool applied = false;
    m_database.sharedDatabaseQueue().inDatabase([&](Connection& db) {
        Transaction transaction(db);
        bool ok = transaction.isActive();
        for (const auto& mark : marks)
            ok = ok
                && db.execute(QStringLiteral("update team_points_info set done = ? where id = ? and done = 0 and changeCount = ?"),
                              {mark.state, mark.id, mark.changeCount});
        applied = ok && transaction.commit();
        if (!applied)
            failure = db.lastErrorMessage();
    });
    if (!applied) {
        LOG_ERROR(QStringLiteral("Unable to update records in team_points_info, error - ") + failure);
        return;
    }
    for (const auto& mark : marks)
        ledger.forget(UploadTable::TeamPoints, mark.id);
}

}  // namespace velmora
