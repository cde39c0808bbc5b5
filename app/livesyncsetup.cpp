#include "livesyncsetup.h"

#include "account/accountservice.h"
#include "database/dbmanager.h"
#include "foundation/executor.h"
#include "foundation/notificationcenter.h"
#include "foundation/userdefaults.h"
#include "server/opendevicemanager.h"
#include "server/serversettings.h"

namespace velmora {

namespace {
std::optional<QString> nonEmpty(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}
}  // namespace

std::unique_ptr<LiveSync> makeLiveSync(DBManager& database, UserDefaults& defaults, AccountService& account,
                                       server::OpenDeviceManager& devices)
{
    ChannelAccess access{
        [&defaults]() -> std::optional<QUrl> {
            const auto base = server::ServerSettings(defaults).baseUrl();
            if (!base)
                server::logSettingErrorOnce(base.error);
            return base.value;
        },
        [&database] { return database.deviceServerId(); },
        [&devices] { return nonEmpty(devices.getOpenDeviceAccessToken()); },
        account.snapshot().get(),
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
