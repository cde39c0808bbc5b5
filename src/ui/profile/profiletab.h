#pragma once
// Hands the profile tab to the master window.
#include "ui/profile/profilescreen.h"

namespace velmora {
class ScreenFactories;
}

namespace velmora::profile {

void registerProfileScreen(ScreenFactories& factories, const ProfileScreenServices& screen,
                           const SettingsMenuServices& menu);

}  // namespace velmora::profile
