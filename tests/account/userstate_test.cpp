// The user-state rule, and the snapshot other threads read while the main thread signs users in and out.
#include "account/userstaterule.h"
#include "accountharness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace velmora {
namespace {

struct StateCase {
    const char* name;
    UserStateInputs inputs;
    UserState expected;
};

void PrintTo(const StateCase& c, std::ostream* out) { *out << c.name; }

ErrorJSON error(qint64 status, const char* message)
{
    return ErrorJSON{status, QString::fromUtf8(message), QStringLiteral("Unauthorized")};
}

UserStateInputs user(bool confirmed, bool blocked, const char* token, std::optional<ErrorJSON> lastError = std::nullopt,
                     const char* storedName = "ada@example.test")
{
    return UserStateInputs{true,
                           confirmed,
                           blocked,
                           QString::fromUtf8(token),
                           QString(),
                           QString::fromUtf8(storedName),
                           std::move(lastError)};
}

// A confirmed user whose token the server refused with `lastError`.
UserStateInputs refused(ErrorJSON lastError)
{
    UserStateInputs inputs = user(true, false, "jwt", std::move(lastError));
    inputs.tokenRefused = true;
    return inputs;
}

class UserStateRule : public ::testing::TestWithParam<StateCase> {};

TEST_P(UserStateRule, decidesFromUserTokenAndLastError)
{
    EXPECT_EQ(userStateFor(GetParam().inputs), GetParam().expected);
}

const StateCase stateCases[] = {
    {"nobody", UserStateInputs{}, UserState::NoProfile},
    {"confirmedWithToken", user(true, false, "jwt"), UserState::Authorized},
    {"confirmedWithTokenWhateverTheError", user(true, false, "jwt", error(500, "x")), UserState::Authorized},
    {"unconfirmed", user(false, false, "jwt"), UserState::PendingActivation},
    {"unconfirmedAndBlocked", user(false, true, "jwt"), UserState::PendingActivation},
    {"blocked", user(true, true, "jwt"), UserState::Unauthorized},
    {"tokenRemovedNoError", user(true, false, ""), UserState::NoProfile},
    {"tokenRemovedNothingStored", user(true, false, "", error(500, "x"), ""), UserState::NoProfile},
    {"userNotFoundInCapitals", user(true, false, "", error(401, "User Not Found")), UserState::NoProfile},
    {"userNotFoundWithFullStop", user(true, false, "", error(401, "user not found.")), UserState::Unauthorized},
    {"serverError", user(true, false, "", error(500, "user not found")), UserState::Unauthorized},
    {"notConfirmedInMixedCapitals", user(true, false, "", error(401, "Your Account EMAIL is not confirmed.")),
     UserState::PendingActivation},
    {"other401", user(true, false, "", error(401, "Invalid token.")), UserState::Unauthorized},
    // A sign-in the server ended while the user is kept asks to sign in again, as every ended sign-in does.
    {"keptAfterTokenExpired", refused(error(401, "Token expired.")), UserState::Unauthorized},
    {"keptAfterBlockedByAnAdministrator", refused(error(401, "Your account has been blocked by an administrator.")),
     UserState::Unauthorized},
};

INSTANTIATE_TEST_SUITE_P(Cases, UserStateRule, ::testing::ValuesIn(stateCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Readers on four threads see only whole states: Authorized always with the user's id and token, NoProfile
// never with a token (ThreadSanitizer checks the rest).
TEST(UserSnapshotReading, otherThreadsSeeWholeStatesWhileUsersComeAndGo)
{
    testing::AccountHarness h;
    h.secrets.secrets.clear();
    AccountService& service = h.make();
    const auto snapshot = service.snapshot();
    std::atomic<bool> stop{false};
    std::atomic<int> torn{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < 4; ++i) {
        readers.emplace_back([&] {
            while (!stop) {
                const UserSnapshotValues v = snapshot->values();
                if (v.state == UserState::Authorized && (v.accessToken.isEmpty() || !v.loggedInUserId))
                    ++torn;
                if (v.state == UserState::NoProfile && !v.accessToken.isEmpty() && !v.loggedInUserId)
                    ++torn;
                (void)snapshot->userState();
                (void)snapshot->loggedInUserId();
            }
        });
    }
    const VelmoraUser ada = testing::fixtureUser();
    for (int round = 0; round < 200; ++round) {
        service.handleLoginResult(LoginResult::success(UserJsonResponseObject{QStringLiteral("jwt-ada-0001"), ada}));
        h.settle();
        service.clearLocalUser();
        h.settle();
    }
    stop = true;
    for (auto& reader : readers)
        reader.join();
    EXPECT_EQ(torn, 0);
}

}  // namespace
}  // namespace velmora
