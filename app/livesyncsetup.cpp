#include "livesyncsetup.h"

#include "database/dbmanager.h"
#include "foundation/executor.h"
#include "foundation/notificationcenter.h"
#include "foundation/userdefaults.h"
#include "server/serversettings.h"

namespace velmora {

std::unique_ptr<LiveSync> makeLiveSync(DBManager& database, UserDefaults& defaults, AccountChannel& account)
{
    ChannelAccess access{
        [&defaults]() -> std::optional<QUrl> {
            const auto base = server::ServerSettings(defaults).baseUrl();
            if (!base)
                server::logSettingErrorOnce(base.error);
            return base.value;
        },
        [] { return std::optional<QString>(); },  // the account service's access token
        [&database] { return database.deviceServerId(); },
        [] { return std::optional<QString>(); },  // the device registration's token
    };
    DataSynchronizer::Settings settings{
        [&defaults] { return bool(server::ServerSettings(defaults).baseUrl()); },
        server::ServerSettings(defaults).networkTimerScale(),
        [&defaults]() -> std::optional<QString> {
            const QVariant live = defaults.value(QStringLiteral("LIVE_PRODUCTIVITY"));
            return live.isValid() ? std::optional<QString>(live.toString()) : std::nullopt;
        },
    };
    return std::make_unique<LiveSync>(database, systemClock(), mainQueue(), account, std::move(access),
                                      NotificationCenter::defaultCenter(), std::move(settings));
}

}  // namespace velmora
