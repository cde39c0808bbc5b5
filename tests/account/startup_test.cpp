// The start-up load: what each answer of users/me leaves in the session, the channel and the screens.
#include "../support/logcapture.h"
#include "account/linkedinloginprovider.h"
#include "accountharness.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using testing::AccountHarness;
using testing::fixtureUser;
namespace keys = sessionkeys;

const QString adaToken = QStringLiteral("jwt-ada-0001");

// An answer that brought bytes. It carries no HTTP status (0), so for an error body the service
// has to take the status from the JSON itself.
HttpAnswer body(const QByteArray& bytes) { return HttpAnswer{bytes, false, 0, QString()}; }
// A call that failed without a body: the code is the HTTP status, or 0 when no answer came at all.
HttpAnswer failure(int code, const char* text) { return HttpAnswer{std::nullopt, true, code, QString::fromUtf8(text)}; }

// The "error" text is the same for any status, so cases built with this differ in status and
// message only.
QByteArray errorBody(int status, const char* message)
{
    return QByteArray::fromStdString(
        nlohmann::ordered_json{{"statusCode", status}, {"error", "Unauthorized"}, {"message", message}}.dump());
}

// Whose record the session holds after the load: the one just answered, the one stored before, or
// none.
enum class Session { server, storedCopy, cleared };

// One answer to users/me and what it must leave behind. channelOpened stands for a "user" call on
// the channel, signInScreen for one posted request to show the sign-in screen.
struct StartCase {
    const char* name;
    HttpAnswer answer;
    Session session;
    bool channelOpened;
    bool signInScreen;
    UserState state;
};

// gtest finds this by argument-dependent lookup and prints the case's name; without it, a failure
// would show the raw bytes of the struct.
void PrintTo(const StartCase& c, std::ostream* out) { *out << c.name; }

class StartUpLoad : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartUpLoad, leavesTheSessionTheChannelAndTheSignInScreenAsTheAnswerSays)
{
    const StartCase& c = GetParam();
    AccountHarness h;
    VelmoraUser stored = fixtureUser();
    // The stored name differs from the one in the server's answer, so the checks below can tell
    // which of the two records survived.
    stored.fullname = QStringLiteral("Stored Copy");
    h.storeSession(stored, adaToken);
    AccountService& service = h.make();
    // Set up before the load, so that a notification posted during it is counted.
    testing::PostedNotifications posted({notifications::RegisterScreenLoginWithEmailButtonPressed});

    service.loadVelmoraUserIfPresentOnAppStart();
    // The request goes out within the call itself, before anything is settled, and the answer can
    // then be handed in.
    ASSERT_EQ(h.server.sentTokens, QStringList{adaToken});
    h.server.answerUser(c.answer);
    h.settle();

    // Whatever the answer, the loader goes away, and once only.
    EXPECT_EQ(h.shell.loaderHidden, 1);
    switch (c.session) {
    case Session::server:
        ASSERT_TRUE(service.activeUser());
        EXPECT_EQ(service.activeUser()->fullname, fixtureUser().fullname);
        // The record must reach the stored session as well as memory, or the next start would show
        // the old name again.
        EXPECT_EQ(VelmoraUser::fromJsonData(h.defaults->data(keys::loggedInUserData)).record->fullname,
                  fixtureUser().fullname);
        break;
    case Session::storedCopy:
        ASSERT_TRUE(service.activeUser());
        EXPECT_EQ(service.activeUser()->fullname, QStringLiteral("Stored Copy"));
        EXPECT_EQ(h.storedToken(), adaToken);
        break;
    // Nothing of the session may stay: a token left without its user, or a user without a token,
    // would come back at the next start. The refusal is not remembered as the last error either.
    case Session::cleared:
        EXPECT_FALSE(service.activeUser());
        EXPECT_FALSE(h.defaults->contains(keys::loggedInUserData));
        EXPECT_FALSE(h.secrets.secrets.contains(keys::accessToken));
        EXPECT_FALSE(service.lastErrorJSON().has_value());
        break;
    }
    EXPECT_EQ(h.channel.calls.contains(QStringLiteral("user")), c.channelOpened) << h.channel.calls.join(',').toStdString();
    EXPECT_EQ(posted.count(notifications::RegisterScreenLoginWithEmailButtonPressed), c.signInScreen ? 1 : 0);
    EXPECT_EQ(service.getUserState(), c.state);
}

// A 401 body saying "invalid token" in any case, or "User not found", clears the session, as does
// a bare HTTP 401. Other answers keep the stored user. Among those, a body that is no 401 still
// opens the channel (403, HTML), while a failed call does not (500, refused connection).
const StartCase startCases[] = {
    {"userRecord", body(testing::userBody(fixtureUser())), Session::server, true, false, UserState::Authorized},
    {"invalidTokenInCapitals", body(errorBody(401, "INVALID TOKEN.")), Session::cleared, false, true,
     UserState::NoProfile},
    {"userNotFound", body(errorBody(401, "User not found")), Session::cleared, false, true, UserState::NoProfile},
    // The user is kept, and asked to sign in again as after any ended sign-in; nothing connects for the sign-in.
    {"other401Body", body(errorBody(401, "Session limit reached")), Session::storedCopy, false, true,
     UserState::Unauthorized},
    {"otherErrorBody", body(errorBody(403, "Forbidden")), Session::storedCopy, true, false, UserState::Authorized},
    {"notJson", body("<html>Bad gateway</html>"), Session::storedCopy, true, false, UserState::Authorized},
    {"http401", failure(401, "Invalid response status code 401 received."), Session::cleared, false, true,
     UserState::NoProfile},
    {"http500", failure(500, "Invalid response status code 500 received."), Session::storedCopy, false, false,
     UserState::Authorized},
    {"refusedConnection", failure(0, "Connection refused"), Session::storedCopy, false, false, UserState::Authorized},
    {"nothingAtAll", HttpAnswer{}, Session::storedCopy, false, false, UserState::Authorized},
};

// The names become part of the test names, so they have to be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, StartUpLoad, ::testing::ValuesIn(startCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The user signs out while users/me is on its way: the call ends with the sign-in, and its end is no failed
// load (the Profile tab would say the profile could not be loaded instead of offering to sign in), brings no
// stored copy back and connects nothing.
TEST(StartUpLoad, aSignOutDuringItLeavesTheUserSignedOut)
{
    AccountHarness h;
    h.storeSession(fixtureUser(), adaToken);
    AccountService& service = h.make();
    service.loadVelmoraUserIfPresentOnAppStart();
    ASSERT_EQ(h.server.sentTokens, QStringList{adaToken});
    service.clearLocalUser();
    h.settle();
    // Taken after the sign-out, which may use the channel itself; only calls made because of the
    // late end of the request would show up as a difference.
    const QStringList channelBefore = h.channel.calls;

    // The last field marks the answer as cancelled. Without it this would look like the refused
    // connection in the table above, also code 0 with a text, which keeps the stored user.
    h.server.answerUser(HttpAnswer{std::nullopt, true, 0, QStringLiteral("cancelled"), true});
    h.settle();

    EXPECT_FALSE(service.userLoadFailed());
    EXPECT_FALSE(service.activeUser());
    EXPECT_FALSE(h.defaults->contains(keys::loggedInUserData));
    EXPECT_EQ(service.getUserState(), UserState::NoProfile);
    EXPECT_EQ(h.channel.calls, channelBefore);
    EXPECT_GE(h.shell.loaderHidden, 1);
}

TEST(StartUpLoad, validationErrorsKeepTheStoredCopyWithoutRememberingAnError)
{
    AccountHarness h;
    h.storeSession(fixtureUser(), adaToken);
    AccountService& service = h.make();
    // The same kind of body clears the session in the table above. With validation messages found
    // in the answer, these take precedence and the user stays.
    h.server.validationMessages = QMap<QString, QString>{{"Auth.form.error.invalid", "Identifier or password invalid."}};
    service.loadVelmoraUserIfPresentOnAppStart();
    h.server.answerUser(body(errorBody(401, "invalid token")));
    h.settle();
    EXPECT_TRUE(service.activeUser().has_value());
    EXPECT_FALSE(service.lastErrorJSON().has_value());
}

TEST(StartUpLoad, withoutATokenNothingIsSentAndAStaleCopyGoes)
{
    AccountHarness h;
    h.storeSession(fixtureUser(), QString());
    AccountService& service = h.make();
    service.loadVelmoraUserIfPresentOnAppStart();
    h.settle();
    EXPECT_TRUE(h.server.sentTokens.isEmpty());
    EXPECT_FALSE(h.defaults->contains(keys::loggedInUserData));
    // The loader is hidden on this path too, although no answer will ever come to do it.
    EXPECT_EQ(h.shell.loaderHidden, 1);
    EXPECT_EQ(service.getUserState(), UserState::NoProfile);
}

// A LinkedIn sign-in window the user has not answered yet, then the product server's answer to it.
class WaitingProvider final : public RegistrationProvider {
public:
    // Holds the window's completion until the test plays the user. It is set by registerUser(),
    // which therefore has to run before cancel() or a direct call.
    Completion pending;
    // Set once the service passes a successful LinkedIn sign-in on to the product server; calling
    // it plays that server's answer.
    Completion serverAnswer;
    void registerUser(Completion completion) override { pending = std::move(completion); }
    void processRegistratoinAndLoginForSocialLogins(std::shared_ptr<const UserInfo>, Completion completion) override
    {
        serverAnswer = std::move(completion);
    }
    // Ends the sign-in as a failure through the completion kept from registerUser(), as closing
    // the window would.
    void cancel() override { pending(RegisterResult::failure(QStringLiteral("cancelled"))); }
};

// The load comes while a LinkedIn sign-in is under way, which has already stored its LinkedIn token. It
// neither clears that token nor ends the sign-in's calls; a sign-in that stores a session leaves it nothing
// to do, one that fails lets it run.
TEST(StartUpLoad, aSignInUnderWayKeepsWhatItStoredAndTheLoadFollowsOnlyAFailure)
{
    // Both ends of the sign-in start from the same held-back load, each with a harness of its own,
    // so that nothing carries over from one to the other.
    for (const bool signedIn : {true, false}) {
        SCOPED_TRACE(signedIn ? "the sign-in stores a session" : "the sign-in is cancelled");
        AccountHarness h;
        h.storeSession(fixtureUser(), QString());  // a copy left without its token by an earlier run
        AccountService& service = h.make();
        testing::RecordingDelegate delegate;
        service.setDelegate(&delegate, &delegate);
        testing::PostedNotifications posted{{notifications::SignInDidChange}};
        auto provider = std::make_shared<WaitingProvider>();
        service.registerWithProvider(provider);
        // The provider double stores nothing, so the test puts the LinkedIn token where the
        // sign-in would have left it.
        h.secrets.secrets.insert(kLinkedInTokenKey, "li-at-0001");

        service.loadVelmoraUserIfPresentOnAppStart();
        h.settle();
        // At this point the load has been asked for but must have done nothing visible: the
        // sign-in still owns the loader, the tokens and the calls.
        EXPECT_EQ(h.shell.loaderHidden, 0) << "the start-up load hid the running sign-in's loader";
        EXPECT_EQ(posted.count(notifications::SignInDidChange), 0) << "the start-up load ended the sign-in's calls";
        EXPECT_TRUE(h.secrets.secrets.contains(kLinkedInTokenKey));

        if (signedIn) {
            // Two steps: the window's success makes the service turn to the product server, and
            // only then is serverAnswer set. The settle in between lets that happen before it is
            // called.
            provider->pending(RegisterResult::socialLoginSuccess(std::make_shared<const UserInfo>()));
            h.settle();
            provider->serverAnswer(RegisterResult::success(UserJsonResponseObject{adaToken, fixtureUser()}));
            h.settle();
            EXPECT_EQ(h.storedToken(), adaToken);
            EXPECT_TRUE(h.secrets.secrets.contains(kLinkedInTokenKey));
            EXPECT_EQ(service.getUserState(), UserState::Authorized);
        } else {
            // Cancelling fails the sign-in, which lets the load that was held back run. It finds a
            // user without a token and removes the copy, as in the test without a token above.
            ASSERT_TRUE(service.cancelRegistration());
            h.settle();
            EXPECT_FALSE(h.defaults->contains(keys::loggedInUserData)) << "the stale copy stayed";
            EXPECT_EQ(service.getUserState(), UserState::NoProfile);
            EXPECT_GE(h.shell.loaderHidden, 1);
        }
        // Holds for both ends: a stored session leaves the load nothing to ask, and after the
        // cancelled sign-in there is no token to ask with.
        EXPECT_TRUE(h.server.sentTokens.isEmpty());
        EXPECT_FALSE(service.isLoginOrRegisterInProgress());
    }
}

TEST(StartUpLoad, withoutAServerTheStoredUserStaysAsItIs)
{
    AccountHarness h;
    h.storeSession(fixtureUser(), adaToken);
    // Set before the service is made, so it finds no server from its start.
    h.server.configured = false;
    AccountService& service = h.make();
    service.loadVelmoraUserIfPresentOnAppStart();
    service.setupCountry();
    // Gives work put off by a timer the chance to run, so that the empty lists below also cover
    // delayed requests and connections.
    h.advance(5);
    EXPECT_TRUE(h.server.sentTokens.isEmpty());
    EXPECT_TRUE(h.channel.calls.isEmpty());
    EXPECT_TRUE(service.activeUser().has_value());
    EXPECT_EQ(h.storedToken(), adaToken);
}

TEST(StartUpLoad, anErrorBodyIsRememberedAsTheLastErrorAndDecidesOnceTheTokenIsRefused)
{
    AccountHarness h;
    h.storeSession(fixtureUser(), adaToken);
    AccountService& service = h.make();
    service.loadVelmoraUserIfPresentOnAppStart();
    // Also a 401 that keeps the user, like "Session limit reached" in the table, but the message
    // decides the state: PendingActivation here, Unauthorized there.
    h.server.answerUser(body(errorBody(401, "Your account email is not confirmed.")));
    h.settle();
    // The kept user is asked for what the refusal says is missing.
    EXPECT_EQ(service.getUserState(), UserState::PendingActivation);
    ASSERT_TRUE(service.lastErrorJSON().has_value());
    EXPECT_EQ(service.lastErrorJSON()->statusCode, 401);
}

TEST(StartUpLoad, aUserRecordItCannotReadReachesTheLogWithoutTheUsersNameAddressOrCompany)
{
    // The feedback window mails the log: the answer's form may go there, its values not.
    const VelmoraUser user = fixtureUser();
    // The optionals are dereferenced further down, so a fixture without these values must stop the
    // test here.
    ASSERT_TRUE(user.fullname && user.enterprise && user.enterprise->companyName);
    auto broken = nlohmann::ordered_json::parse(testing::userBody(user).toStdString());
    // A text where a boolean belongs makes the record unreadable while the rest of it, personal
    // values included, stays as the server would send it.
    broken["confirmed"] = "yes";
    AccountHarness h;
    h.storeSession(user, adaToken);
    AccountService& service = h.make();

    testsupport::LogCapture log;
    service.loadVelmoraUserIfPresentOnAppStart();
    h.server.answerUser(body(QByteArray::fromStdString(broken.dump())));
    h.settle();
    const std::string text = log.stop();

    EXPECT_TRUE(service.activeUser().has_value());
    // Shows that the failure was logged at all; without this, the searches below would also pass
    // on an empty log.
    EXPECT_NE(text.find("Error data is - a JSON object with the keys ["), std::string::npos) << text;
    for (const QString& personal : {user.email, *user.fullname, *user.enterprise->companyName})
        EXPECT_EQ(text.find(personal.toStdString()), std::string::npos) << personal.toStdString() << " in: " << text;
}

// A sign-in the server ended keeping its user (an expired token) stays ended across a restart: the next start
// sends nothing with its token and keeps the user asked to sign in again, until a sign-in or a Sign Out.
enum class RefusedBy { startUpLoad, aRequest };
// The two ways out of an ended sign-in. Handing out the same token again is the harder one: the
// refusal was recorded for exactly that token and has to be lifted.
enum class Then { signInHandsTheTokenOutAgain, signOut };

struct RestartCase {
    const char* name;
    RefusedBy refusedBy;
    Then then;
};

void PrintTo(const RestartCase& c, std::ostream* out) { *out << c.name; }

// Goes through three starts on one harness, whose stored values outlast each service: the token is
// refused in the first, stays refused in the second, and the third starts afresh.
class EndedSignInAcrossARestart : public ::testing::TestWithParam<RestartCase> {};

TEST_P(EndedSignInAcrossARestart, theNextStartSendsNothingWithTheTokenAndKeepsTheUserUntilTheNextSignIn)
{
    const RestartCase& c = GetParam();
    AccountHarness h;
    VelmoraUser stored = fixtureUser();
    stored.fullname = QStringLiteral("Stored Copy");
    h.storeSession(stored, adaToken);
    {
        // The block ends the use of this service before the next one is made.
        AccountService& first = h.make();
        first.loadVelmoraUserIfPresentOnAppStart();
        if (c.refusedBy == RefusedBy::startUpLoad) {
            h.server.answerUser(body(errorBody(401, "Token expired.")));
        } else {
            h.server.answerUser(body(testing::userBody(stored)));
            h.settle();
            // Here the load succeeded and the refusal comes later, reported to the token snapshot
            // as for any other request that went with the token.
            first.snapshot()->tokenRefused(adaToken, errorBody(401, "Token expired."));
        }
        h.settle();
        // Both ways of being refused must end in the same state, or the second start would not be
        // comparable.
        ASSERT_EQ(first.getUserState(), UserState::Unauthorized);
        ASSERT_TRUE(first.activeUser());
    }

    // The next start.
    h.server.sentTokens.clear();
    // Emptied so that the checks below see the second start alone. The loader's count is left as
    // it is.
    h.channel.calls.clear();
    testing::PostedNotifications posted({notifications::RegisterScreenLoginWithEmailButtonPressed});
    AccountService& next = h.make();
    // Checked before the load because other requests could go out with the token as soon as the
    // service exists.
    EXPECT_TRUE(next.snapshot()->isRefused(adaToken)) << "the token was taken before the start-up load";
    next.loadVelmoraUserIfPresentOnAppStart();
    // Asked for explicitly on top of the load: even then the user's channel must not open with a
    // refused token.
    next.connectSocketForUserState();
    h.settle();
    EXPECT_TRUE(h.server.sentTokens.isEmpty()) << "users/me went with the refused token";
    EXPECT_FALSE(h.channel.calls.contains(QStringLiteral("user"))) << h.channel.calls.join(',').toStdString();
    EXPECT_EQ(next.getUserState(), UserState::Unauthorized);
    EXPECT_TRUE(next.signInEnded());
    ASSERT_TRUE(next.activeUser()) << "the kept user went";
    EXPECT_EQ(next.activeUser()->fullname, QStringLiteral("Stored Copy"));
    EXPECT_TRUE(h.defaults->contains(keys::loggedInUserData));
    EXPECT_EQ(posted.count(notifications::RegisterScreenLoginWithEmailButtonPressed), 1);
    // One for each of the two starts: the second sends nothing but still has to take its loader
    // away.
    EXPECT_EQ(h.shell.loaderHidden, 2);

    // A sign-in (here the server hands the same token out again) or a Sign Out ends that: the start after it
    // goes as any start does.
    if (c.then == Then::signInHandsTheTokenOutAgain) {
        next.handleLoginResult(LoginResult::success(UserJsonResponseObject{adaToken, fixtureUser()}));
        h.settle();
        EXPECT_EQ(next.getUserState(), UserState::Authorized);
    } else {
        next.clearLocalUser();
        h.settle();
    }
    // This entry carries the end of the sign-in across a restart; if it stayed, the next start
    // would hold back a token that is good again.
    EXPECT_FALSE(h.secrets.secrets.contains(keys::signInEnd));
    h.server.sentTokens.clear();
    AccountService& after = h.make();
    after.loadVelmoraUserIfPresentOnAppStart();
    h.settle();
    EXPECT_FALSE(after.signInEnded());
    // After a sign-out there is no token to send. After the new sign-in the same token goes out
    // again, although it was refused two starts earlier.
    EXPECT_EQ(h.server.sentTokens,
              c.then == Then::signOut ? QStringList() : QStringList{adaToken});
}

// Two cases cover each way of being refused and each way out once, not all four combinations.
const RestartCase restartCases[] = {
    {"refusedAtTheStartUpLoadThenSignedInAgain", RefusedBy::startUpLoad, Then::signInHandsTheTokenOutAgain},
    {"refusedToARequestThenSignedOut", RefusedBy::aRequest, Then::signOut},
};

INSTANTIATE_TEST_SUITE_P(Cases, EndedSignInAcrossARestart, ::testing::ValuesIn(restartCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora
