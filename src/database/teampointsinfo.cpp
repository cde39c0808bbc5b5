#include "database/teampointsinfo.h"

#include "database/connection.h"
#include "database/databasequeue.h"
#include "foundation/log.h"

#include <atomic>
#include <cmath>
#include <memory>

namespace velmora {

namespace {
QVariant optionalValue(const std::optional<QString>& value) { return value ? QVariant(*value) : QVariant(); }
}  // namespace

TeamPointsInfo::TeamPointsInfo(DBManager& database) : BaseModel(database)
{
    tableName = QStringLiteral("team_points_info");
    idColumnName = QStringLiteral("id");
    idColumnAutoIncreases = true;
    columnList = {"id", "date", "numPoints", "lastUpdatedTime", "productivity", "activeMinutes", "teamID", "memberID",
                  "lastError", "userID", "done"};
}

void TeamPointsInfo::insert()
{
    date = dayText(now());
    userID = loggedInUserId();
    // The write works on its own copy: it may land after this record is gone.
    auto record = std::make_shared<TeamPointsInfo>(*this);
    auto landed = std::make_shared<std::atomic<qint64>>(-1);
    const double updatedAt = nowSeconds();
    auto write = [record, landed, updatedAt](Connection& db) {
        const QVariantMap criteria{{"date", *record->date},
                                   {"userID", optionalValue(record->userID)},
                                   {"teamID", optionalValue(record->teamID)},
                                   {"memberID", optionalValue(record->memberID)}};
        const auto rows = db.query(QStringLiteral("select id, numPoints, productivity, activeMinutes from team_points_info "
                                                  "where date=:date and userID=:userID and teamID=:teamID and memberID=:memberID"),
                                   criteria);
        if (!rows)
            return outcomeOf(db, false, QStringLiteral("Unable to retrive row from table team_points_info"));
        if (rows->empty()) {
            record->lastInsertRowID.reset();  // a failed insert must not leave an earlier row id
            record->insert(db);
            if (record->lastInsertRowID)
                landed->store(*record->lastInsertRowID);
            return outcomeOf(db, record->lastInsertRowID.has_value(),
                             QStringLiteral("Unable to save record in team_points_info"));
        }
        const Row& row = rows->front();
        const bool written = db.execute(
            QStringLiteral("update team_points_info set numPoints=?,lastUpdatedTime=?,productivity=?,activeMinutes=?,done = 0 "
                           "where id=?"),
            {row.integer(u"numPoints") + record->numPoints, updatedAt, row.real(u"productivity") + record->productivity,
             row.real(u"activeMinutes") + record->activeMinutes, row.integer(u"id")});
        return outcomeOf(db, written, QStringLiteral("Unable to update record in team_points_info"));
    };
    inDatabaseWrite(QStringLiteral("team_points_info update"), std::move(write),
                    QStringLiteral("%1 points, %2 active minutes of team %3")
                        .arg(numPoints)
                        .arg(activeMinutes)
                        .arg(teamID.value_or(QString())));
    if (landed->load() >= 0)
        id = landed->load();
}

std::vector<TeamPointsInfo> TeamPointsInfo::getPendingTeamPoints()
{
    std::vector<Row> rows;
    inDatabase([&](Connection& db) {
        rows = db.query(QStringLiteral("select * from team_points_info where done = 0 and activeMinutes > 0 order by id asc limit ?"),
                        {pendingBatchSize})
                   .value_or(std::vector<Row>{});
    });
    const std::optional<QString> device = rows.empty() ? std::nullopt : database().deviceServerId();
    std::vector<TeamPointsInfo> records;
    records.reserve(rows.size());
    for (const Row& row : rows) {
        TeamPointsInfo record(database());
        record.id = row.integer(u"id");
        record.numPoints = row.integer(u"numPoints");
        record.activeMinutes = std::max(row.real(u"activeMinutes"), 1.0);
        const double average = row.real(u"productivity") / record.activeMinutes;
        record.productivity = std::isfinite(average) ? std::round(average) : 0.0;
        record.memberID = row.text(u"memberID");
        record.teamID = row.text(u"teamID");
        record.date = row.text(u"date");
        record.userID = row.text(u"userID");
        record.deviceID = device;
        records.push_back(std::move(record));
    }
    return records;
}

void TeamPointsInfo::updateStatusTo(qint64 status, const std::vector<qint64>& ids)
{
    if (ids.empty())
        return;
    QStringList placeholders;
    QVariantList values{status};
    for (const qint64 rowId : ids) {
        placeholders << QStringLiteral("?");
        values << rowId;
    }
    inDatabase([&](Connection& db) {
        if (!db.execute(QStringLiteral("update team_points_info set done=? where id in (") + placeholders.join(QLatin1Char(','))
                            + QLatin1Char(')'),
                        values)) {
            LOG_ERROR(QStringLiteral("Unable to update records in ") + tableName + QStringLiteral(", error - ")
                      + db.lastErrorMessage());
        }
    });
}

std::optional<RecordDictionary> TeamPointsInfo::getDictionaryOfData() const
{
    RecordDictionary data;
    data.insert("id", id);
    putIfSet(data, "date", date);
    data.insert("numPoints", numPoints);
    putIfSet(data, "lastUpdatedTime", lastUpdatedTime);
    data.insert("productivity", productivity);
    data.insert("activeMinutes", activeMinutes);
    putIfSet(data, "teamID", teamID);
    putIfSet(data, "memberID", memberID);
    putIfSet(data, "lastError", lastError);
    putIfSet(data, "userID", userID);
    putIfSet(data, "done", done);
    return data;
}

QString TeamPointsInfo::description() const
{
    return QStringLiteral("Date: ") + date.value_or(QString()) + QStringLiteral(", NumPoints: ") + QString::number(numPoints);
}

}  // namespace velmora
