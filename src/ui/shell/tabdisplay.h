#pragma once
// What a tab shows for a user state, decided here for every tab. A user kept after the server refused the
// sign-in (Unauthorized) is asked to sign in as a visitor is: nothing of theirs shows and nothing goes out
// with the refused token. An account waiting for its e-mail confirmation is a case of its own, which each
// tab shows its own way.
#include "foundation/enums.h"

namespace velmora {

enum class TabDisplay {
    SignedIn,              // the user's own content
    AskToSignIn,           // nobody signed in, or a sign-in that has ended
    AwaitingConfirmation,  // an account whose e-mail address is not confirmed yet
};

TabDisplay tabDisplayFor(UserState state);

// The sign-in and registration screens are what the Week tab shows whoever is not signed in: they take its
// place, and give it back when left.
bool standsInForTheWeekTab(TabIdentifier tab);

}  // namespace velmora
