#pragma once
// Puts the sign-in and registration screens in the master window's tab.
#include "ui/signin/signinservices.h"

namespace velmora {

class ScreenFactories;

void registerSignInScreens(ScreenFactories& factories, SignInServices services);

}  // namespace velmora
