#pragma once
// A work session counted for a team (`team_sessions_info`).
#include "database/usersessiontrackinginfo.h"

namespace velmora {

class TeamSessionTrackingInfo : public UserSessionTrackingInfo {
public:
    explicit TeamSessionTrackingInfo(DBManager& database = DBManager::shared());

    std::optional<QString> teamID;
    std::optional<QString> memberID;

    std::optional<RecordDictionary> getDictionaryOfData() const override;

protected:
    QString kindName() const override { return QStringLiteral("TeamSessionTrackingInfo"); }
};

}  // namespace velmora
