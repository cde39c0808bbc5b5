/*
 * Registers a factory that builds a new store screen at each call and holds the services by
 * reference, not by copy.
 */
#include "ui/store/storescreen.h"

#include "ui/shell/screenfactories.h"
#include "ui/store/storeviewcontroller.h"

namespace velmora {

void registerStoreScreen(ScreenFactories& factories, const StoreScreenServices& services)
{
    factories.setFactory(TabIdentifier::StoreTabID,
                         [&services]() -> BaseViewController* { return new storeui::StoreViewController(services); });
}

}  // namespace velmora
