#include "database/teamsessiontrackinginfo.h"

namespace velmora {

TeamSessionTrackingInfo::TeamSessionTrackingInfo(DBManager& database) : UserSessionTrackingInfo(database)
{
    tableName = QStringLiteral("team_sessions_info");
    columnList << QStringLiteral("teamID") << QStringLiteral("memberID");
}

std::optional<RecordDictionary> TeamSessionTrackingInfo::getDictionaryOfData() const
{
    auto data = UserSessionTrackingInfo::getDictionaryOfData();
    putIfSet(*data, "teamID", teamID);
    putIfSet(*data, "memberID", memberID);
    return data;
}

}  // namespace velmora
