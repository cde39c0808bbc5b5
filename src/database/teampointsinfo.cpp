#include "database/teampointsinfo.h"

#include "database/connection.h"
#include "foundation/log.h"

#include <cmath>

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
    inDatabase([&](Connection& db) {
        const QVariantMap criteria{{"date", *date},
                                   {"userID", optionalValue(userID)},
                                   {"teamID", optionalValue(teamID)},
                                   {"memberID", optionalValue(memberID)}};
        const auto rows = getRecordsWithAndCriteria(criteria, db);
        if (rows.empty()) {
            lastInsertRowID.reset();  // a failed insert must not leave an earlier row id
            insert(db);
            if (lastInsertRowID)
                id = *lastInsertRowID;
            return;
        }
        const Row& row = rows.front();
        if (!db.execute(QStringLiteral("update ") + tableName
                            + QStringLiteral(" set numPoints=?,lastUpdatedTime=?,productivity=?,activeMinutes=?,done = 0 where ")
                            + idColumnName + QStringLiteral("=?"),
                        {row.integer(u"numPoints") + numPoints, nowSeconds(), row.real(u"productivity") + productivity,
                         row.real(u"activeMinutes") + activeMinutes, row.integer(u"id")})) {
            LOG_ERROR(QStringLiteral("Unable to update record in ") + tableName + QStringLiteral(", error - ")
                      + db.lastErrorMessage());
        }
    });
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
