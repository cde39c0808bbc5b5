#include "ui/profile/profilescreen.h"

#include "ui/shell/screenfactories.h"

namespace velmora::profile {

void registerProfileScreen(ScreenFactories& factories, const ProfileScreenServices& screen,
                           const SettingsMenuServices& menu)
{
    factories.setFactory(TabIdentifier::UserProfileTabID, [screen, menu] { return new UserProfileVC(screen, menu); });
}

}  // namespace velmora::profile
