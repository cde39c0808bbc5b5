#include "livesyncsetup.h"

#include "database/dbmanager.h"
#include "foundation/constants.h"
#include "foundation/executor.h"
#include "foundation/notificationcenter.h"
#include "foundation/userdefaults.h"

#include <algorithm>
#include <cmath>

namespace velmora {

std::unique_ptr<LiveSync> makeLiveSync(DBManager& database, UserDefaults& defaults, AccountChannel& account)
{
    ChannelAccess access{
        [] {
            const QString base = serverBaseURL();
            return base.isEmpty() ? std::nullopt : std::optional<QUrl>(QUrl(base));
        },
        [] { return std::optional<QString>(); },  // the account service's access token
        [&database] { return database.deviceServerId(); },
        [] { return std::optional<QString>(); },  // the device registration's token
    };
    const double scale = defaults.value(QStringLiteral("NETWORK_TIMER_SCALE")).toDouble();
    DataSynchronizer::Settings settings{
        [] { return !serverBaseURL().isEmpty(); },
        std::isfinite(scale) && scale > 0 ? scale : 1.0,
        [&defaults]() -> std::optional<QString> {
            const QVariant live = defaults.value(QStringLiteral("LIVE_PRODUCTIVITY"));
            return live.isValid() ? std::optional<QString>(live.toString()) : std::nullopt;
        },
    };
    return std::make_unique<LiveSync>(database, systemClock(), mainQueue(), account, std::move(access),
                                      NotificationCenter::defaultCenter(), std::move(settings));
}

}  // namespace velmora
