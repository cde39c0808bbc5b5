/*
 * Registers two closures that build the live and the weekly statistics screens on request, each
 * with its own copy of the services.
 */
#include "ui/stats/statsscreens.h"

#include "ui/shell/dndhelper.h"
#include "ui/shell/screenfactories.h"
#include "ui/stats/personalstatsviewcontroller.h"
#include "ui/stats/productivitystatscontroller.h"
#include "ui/stats/trackinglivestatssource.h"

namespace velmora {

void registerStatsScreens(ScreenFactories& factories, StatsScreenServices services)
{
    // The copied services still refer to the caller's defaults and clock, so both must outlive the
    // factories and the screens made from them. The new source is moved into the screen's
    // services, and the screen owns it from then on.
    factories.setStatsFactory([services]() -> StatsScreen* {
        auto source = std::make_unique<TrackingLiveStatsSource>(TrackingLiveStatsSource::Services{
            services.tracking, services.database, services.userState, services.teamPoints, services.clock});
        ProductivityStatsController::Services live{std::move(source), services.defaults, services.clock};
        live.master = services.master;
        live.showStatusLevel = services.showStatusLevel;
        live.sendDebugLog = services.sendDebugLog;
        live.setDoNotDisturb = &DNDHelper::turnDND;
        return new ProductivityStatsController(std::move(live));
    });
    factories.setFactory(TabIdentifier::PersonalStatsTabID, [services]() -> BaseViewController* {
        return new PersonalStatsViewController(services.database, services.clock);
    });
}

}  // namespace velmora
