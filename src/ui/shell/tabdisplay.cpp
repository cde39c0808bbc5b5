/*
 * Maps user states to what tabs show, and tells which two tabs take the Week tab's place.
 */
#include "ui/shell/tabdisplay.h"

namespace velmora {

TabDisplay tabDisplayFor(UserState state)
{
    switch (state) {
    case UserState::Authorized: return TabDisplay::SignedIn;
    case UserState::PendingActivation: return TabDisplay::AwaitingConfirmation;
    case UserState::NoProfile:
    case UserState::Unauthorized: return TabDisplay::AskToSignIn;
    }
    // A state that no case handles shows no user content.
    return TabDisplay::AskToSignIn;
}

bool standsInForTheWeekTab(TabIdentifier tab)
{
    return tab == TabIdentifier::UserLoginTabID || tab == TabIdentifier::UserRegistrationTabID;
}

}  // namespace velmora
