#pragma once
#include "ui/store/storescreenservices.h"

namespace velmora {

class ScreenFactories;

// Gives the master window's store tab this folder's screen; the services must outlive the factories.
void registerStoreScreen(ScreenFactories& factories, const StoreScreenServices& services);

}  // namespace velmora
