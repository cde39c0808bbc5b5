#include "profilewiring.h"

#include "database/dbmanager.h"
#include "foundation/notificationcenter.h"
#include "platform/installedapplications.h"
#include "server/imageloader.h"
#include "server/livesync.h"
#include "server/profilestatshelper.h"
#include "server/velmorasocketmanager.h"
#include "widgets/applicationicon.h"
#include "widgets/remoteimage.h"

namespace velmora {

ProfileScreenExtras programProfileExtras(const platform::InstalledApplications& applications)
{
    return ProfileScreenExtras{
        [] {
            const VelmoraSocketManager* channel = LiveSync::sharedSocketManager();
            return channel && channel->isConnected();
        },
        [] {
            if (VelmoraSocketManager* channel = LiveSync::sharedSocketManager())
                channel->sendScreenSwitchedCommand(QStringLiteral("profile"));
        },
        // Read on the main thread, never behind the writes another program keeps pending.
        [] { return ProfileStatsHelper(DBManager::shared(), NotificationCenter::defaultCenter()).getLocalLifeTimeStats(); },
        [] { return ProfileStatsHelper(DBManager::shared(), NotificationCenter::defaultCenter()).getMostUsedApplications(); },
        [](const QString& name) {
            return ProfileStatsHelper(DBManager::shared(), NotificationCenter::defaultCenter()).getApplicationPath(name);
        },
        [&applications](const QString& path, const QString& name) {
            const auto app = path.isEmpty() ? std::nullopt : applications.applicationAt(path);
            return widgets::applicationImage(app ? app->icon : QString(), name, app ? app->bundleId : name, 40);
        },
        [](widgets::ImageView* view, const QUrl& url, std::function<void(bool)> done) {
            widgets::showRemoteImage(view, url, server::ImageLoader::shared(), std::move(done));
        },
    };
}

}  // namespace velmora
