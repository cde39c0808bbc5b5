/*
 * Registers one factory for each of the two tabs. Each lambda keeps its own copy of the services,
 * but the objects they refer to must outlive the screens made from it.
 */
#include "ui/signin/signinscreens.h"

#include "ui/shell/screenfactories.h"
#include "ui/signin/signinscreen.h"
#include "ui/signin/registrationscreen.h"

namespace velmora {

void registerSignInScreens(ScreenFactories& factories, SignInServices services)
{
    factories.setFactory(TabIdentifier::UserLoginTabID,
                         [services]() -> BaseViewController* { return new SignInScreen(services); });
    factories.setFactory(TabIdentifier::UserRegistrationTabID,
                         [services]() -> BaseViewController* { return new RegistrationScreen(services); });
}

}  // namespace velmora
