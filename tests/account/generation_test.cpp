// The current sign-in's generation: what was begun for one sign-in tells by it whether that sign-in still
// holds. It changes at every sign-in, Sign Out and ended sign-in, each posting the user state's notice, and
// at nothing else.
#include "accountharness.h"

#include <gtest/gtest.h>

#include <functional>

namespace velmora {
namespace {

using testing::AccountHarness;
using testing::fixtureUser;
using testing::PostedNotifications;

const QString adaToken = QStringLiteral("jwt-ada-0001");

// The message is put into the JSON without escaping, so it must not contain quotes or backslashes.
QByteArray unauthorized(const char* message)
{
    return QByteArray(R"({"statusCode":401,"error":"Unauthorized","message":")") + message + "\"}";
}

// `changes` says whether the act must move the generation on. When it does, the state notice must
// have been posted as well.
struct GenerationCase {
    const char* name;
    std::function<void(AccountService&)> act;
    bool changes;
};

void PrintTo(const GenerationCase& c, std::ostream* out) { *out << c.name; }

class SignInGeneration : public ::testing::TestWithParam<GenerationCase> {};

TEST_P(SignInGeneration, changesAtEverySignInSignOutAndEndedSignInAndAtNothingElse)
{
    const GenerationCase& c = GetParam();
    AccountHarness h;
    h.storeSession(fixtureUser(), adaToken);
    AccountService& service = h.make();
    service.loadUserFromDefaults();
    h.settle();
    // The state is asserted first, since an act on a user who was never signed in would say
    // nothing about the generation.
    ASSERT_EQ(service.getUserState(), UserState::Authorized);
    const auto before = service.snapshot()->signInGeneration();
    // The same value must be visible through the SignedInState interface, which is how code that
    // sees only that type reads it.
    const SignedInState& signedIn = *service.snapshot();
    ASSERT_EQ(signedIn.signInGeneration(), before);
    PostedNotifications posted({notifications::UserStateDidChange});

    c.act(service);
    h.settle();

    // Only a difference is required, not an increase: holders of an older generation compare for
    // equality. The value given with the current sign-in must match the bare one, or work begun
    // from it would look outdated at once.
    EXPECT_EQ(service.snapshot()->signInGeneration() != before, c.changes);
    EXPECT_EQ(service.snapshot()->currentSignIn().generation, service.snapshot()->signInGeneration());
    if (c.changes)
        EXPECT_GE(posted.count(notifications::UserStateDidChange), 1) << "changed without the notice";
}

// The same user signing in again counts as a new sign-in. For a refused token the server's message
// decides whether the user is kept, but both outcomes end the sign-in. A refusal of a token that
// is no longer current changes nothing, so a late answer to an old request cannot end the new
// sign-in.
const GenerationCase generationCases[] = {
    {"signOut", [](AccountService& s) { s.clearLocalUser(); }, true},
    {"anotherUserSignsIn",
     [](AccountService& s) {
         VelmoraUser ben = fixtureUser();
         ben.id = QStringLiteral("65f1a0000000000000000002");
         s.handleLoginResult(LoginResult::success(UserJsonResponseObject{QStringLiteral("jwt-ben-0002"), ben}));
     },
     true},
    {"theSameUserSignsInAgain",
     [](AccountService& s) {
         // The user is identical and only the token differs, which shows that the generation
         // follows the sign-in and not the user's ID.
         s.handleLoginResult(LoginResult::success(UserJsonResponseObject{QStringLiteral("jwt-ada-0001-b"), fixtureUser()}));
     },
     true},
    {"endedSigningOut", [](AccountService& s) { s.snapshot()->tokenRefused(adaToken, unauthorized("Invalid token.")); },
     true},
    {"endedKeepingTheUser",
     [](AccountService& s) { s.snapshot()->tokenRefused(adaToken, unauthorized("Session limit reached.")); }, true},
    {"anOlderTokensRefusal", [](AccountService& s) { s.snapshot()->tokenRefused(QStringLiteral("jwt-old"), {}); },
     false},
    {"theProfileSaved",
     [](AccountService& s) {
         // A changed copy of the active user is saved back. Editing the profile stays within the
         // same sign-in, so work in progress remains valid.
         VelmoraUser ada = *s.activeUser();
         ada.fullname = QStringLiteral("Ada L.");
         s.setVelmoraUser(ada, true);
     },
     false},
    {"theUserReloaded", [](AccountService& s) { s.loadUserFromDefaults(); }, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, SignInGeneration, ::testing::ValuesIn(generationCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora
