#include "profilewiring.h"

#include "database/dbmanager.h"
#include "database/taskinfo.h"
#include "foundation/notificationcenter.h"
#include "platform/installedapplications.h"
#include "server/imageloader.h"
#include "server/livesync.h"
#include "server/profilestatshelper.h"
#include "server/velmorasocketmanager.h"
#include "tracking/workflowappinfo.h"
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
        [] { return ProfileStatsHelper(DBManager::shared(), NotificationCenter::defaultCenter()).getLocalLifeTimeStats(); },
        [] { return TaskInfo(DBManager::shared()).getMostActiveTask(); },
        [](const QString& name) { return WorkflowAppInfo(DBManager::shared()).getAppPathForName(name); },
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
