#include "ui/signin/signinscreens.h"

#include "ui/shell/screenfactories.h"
#include "ui/signin/userloginvc.h"
#include "ui/signin/userregistrationvc.h"

namespace velmora {

void registerSignInScreens(ScreenFactories& factories, SignInServices services)
{
    factories.setFactory(TabIdentifier::UserLoginTabID,
                         [services]() -> BaseViewController* { return new UserLoginVC(services); });
    factories.setFactory(TabIdentifier::UserRegistrationTabID,
                         [services]() -> BaseViewController* { return new UserRegistrationVC(services); });
}

}  // namespace velmora
