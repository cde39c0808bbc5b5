#pragma once
// The daily points upload ("DevicePoints"): the signed-in user's five newest unsent days with the day's
// time totals, the server's answer to it, and the lifetime figures the profile screen shows.
#include "server/channelmessage.h"

#include <QMap>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace velmora {

class DBManager;
class NotificationCenter;
class UploadLedger;

class ProfileStatsHelper {
public:
    static constexpr int uploadBatchSize = 5;
    static inline const QString noActiveTimeError =
        QStringLiteral("this day does not have any active time so not uploaded to server");

    ProfileStatsHelper(DBManager& database, NotificationCenter& notifications);

    // The upload objects of `userId`'s days, newest first; records what it offers in the ledger. Days
    // without active time are marked finished instead.
    Json getPointInfoToSendToServer(const QString& userId, UploadLedger& ledger);
    // Applies the "data" object of "DevicePointsResponseEvent"; lifetime figures go to the profile screen.
    void ProcessDevicePointsInfoResponse(const Json* serverResponse, UploadLedger& ledger);
    // Lifetime figures from the local database, for a profile screen without a connection; read without
    // waiting for the writes pending on the queue (main thread). Nothing when they could not be read.
    std::optional<QVariantMap> getLocalLifeTimeStats();
    // The same way: the three applications with the most active seconds (name to seconds), and the stored
    // path of an application (nothing when none is stored or it could not be read).
    std::optional<QMap<QString, int>> getMostUsedApplications();
    std::optional<QString> getApplicationPath(const QString& name);

private:
    void markDaysWithoutActiveTime(const std::vector<std::pair<qint64, qint64>>& rows);

    DBManager& m_database;
    NotificationCenter& m_notifications;
};

}  // namespace velmora
