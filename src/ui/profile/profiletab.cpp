/*
 * Ties the profile tab's identifier to a factory that builds its screen.
 */
#include "ui/profile/profiletab.h"

#include "ui/shell/screenfactories.h"

namespace velmora::profile {

void registerProfileScreen(ScreenFactories& factories, const ProfileScreenServices& screen,
                           const SettingsMenuServices& menu)
{
    // The copied `screen` still holds references, so its account, requests and queue must outlive
    // this factory.
    factories.setFactory(TabIdentifier::UserProfileTabID, [screen, menu] { return new ProfileScreen(screen, menu); });
}

}  // namespace velmora::profile
