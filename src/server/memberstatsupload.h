#pragma once
// The member statistics upload ("MemberStats"): up to 50 pending team-points rows of one user, oldest
// first, and the server's acknowledgement {"ids": […], "failedIds": […]}.
#include "server/channelmessage.h"

#include <QString>

#include <functional>
#include <optional>

namespace velmora {

class DBManager;
class UploadLedger;

class MemberStatsUpload {
public:
    static constexpr int uploadBatchSize = 50;

    // `liveProductivity`: the text under LIVE_PRODUCTIVITY, if any.
    MemberStatsUpload(DBManager& database, std::function<std::optional<QString>()> liveProductivity);

    // The "member_stats" array of `userId`'s rows; records what it offers in the ledger.
    Json pendingMemberStats(const QString& userId, UploadLedger& ledger);
    // Marks the acknowledged rows stored (1) or refused (3), if they were in `sent` (the "member_stats" array
    // this acknowledgement answers) and are unchanged since.
    void applyAcknowledgement(const Json& ack, const Json& sent, UploadLedger& ledger);

private:
    DBManager& m_database;
    std::function<std::optional<QString>()> m_liveProductivity;
};

}  // namespace velmora
