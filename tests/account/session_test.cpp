// The stored session: the user, the keys in the settings file, the access token in the secret store, and
// the outcomes of sign-in and registration.
#include "account/accesstokenstore.h"
#include "account/linkedinloginprovider.h"
#include "accountharness.h"
#include "foundation/redact.h"
#include "platform/fake/fakesecretstore.h"

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace velmora {
namespace {

using testing::AccountHarness;
using testing::fixtureUser;
using testing::PostedNotifications;
namespace keys = sessionkeys;

const QString adaToken = QStringLiteral("jwt-ada-0001");

TEST(StoredSession, settingTheUserStoresTheKeysAndACopyWithoutThePassword)
{
    AccountHarness h;
    AccountService& service = h.make();
    PostedNotifications posted({notifications::UserStateDidChange});
    const VelmoraUser ada = fixtureUser();
    ASSERT_TRUE(ada.password.has_value());

    service.setVelmoraUser(ada, true);

    EXPECT_EQ(h.defaults->string(keys::loggedInUserId), ada.id);
    EXPECT_EQ(h.defaults->string(keys::userId), ada.id);
    EXPECT_EQ(h.defaults->string(keys::loggedInUsername), ada.username);
    const auto stored = VelmoraUser::fromJsonData(h.defaults->data(keys::loggedInUserData));
    ASSERT_TRUE(stored);
    EXPECT_FALSE(stored.record->password.has_value());
    VelmoraUser withoutPassword = ada;
    withoutPassword.password.reset();
    EXPECT_EQ(*stored.record, withoutPassword);
    EXPECT_EQ(posted.count(notifications::UserStateDidChange), 1);
    EXPECT_EQ(service.getEnterpriseID(), QStringLiteral("65f19000000000000000e001"));
}

TEST(StoredSession, settingWithoutSavingRewritesTheKeysButNotTheCopy)
{
    AccountHarness h;
    AccountService& service = h.make();
    h.defaults->setValue(keys::loggedInUserData, QByteArray("earlier copy"));
    PostedNotifications posted({notifications::UserStateDidChange});
    VelmoraUser other = fixtureUser();
    other.id = QStringLiteral("65f1a0000000000000000002");
    other.username = QStringLiteral("ben@example.test");

    service.setVelmoraUser(other, false);

    EXPECT_EQ(h.defaults->data(keys::loggedInUserData), QByteArray("earlier copy"));
    EXPECT_EQ(h.defaults->string(keys::loggedInUserId), other.id);
    EXPECT_EQ(h.defaults->string(keys::loggedInUsername), other.username);
    EXPECT_EQ(posted.count(notifications::UserStateDidChange), 1);
}

TEST(StoredSession, clearingKeepsTheLastUserIdAndTheCountryAndDropsTheChannel)
{
    AccountHarness h;
    h.storeSession(fixtureUser(), adaToken);
    h.defaults->setValues({{keys::countryCode, QStringLiteral("DE")}, {keys::teamInfo, QStringLiteral("{}")}});
    AccountService& service = h.make();
    service.loadUserFromDefaults();
    ASSERT_EQ(service.getUserState(), UserState::Authorized);

    service.clearLocalUser();

    for (const QString& key : {keys::loggedInUserId, keys::loggedInUsername, keys::loggedInUserData, keys::teamInfo})
        EXPECT_FALSE(h.defaults->contains(key)) << key.toStdString();
    EXPECT_EQ(h.defaults->string(keys::userId), fixtureUser().id);
    EXPECT_EQ(h.defaults->string(keys::countryCode), QStringLiteral("DE"));
    EXPECT_FALSE(h.secrets.secrets.contains(keys::accessToken));
    EXPECT_EQ(service.getUserState(), UserState::NoProfile);
    EXPECT_FALSE(service.activeUser().has_value());
    EXPECT_EQ(h.channel.calls, QStringList{QStringLiteral("drop")});
    EXPECT_FALSE(service.snapshot()->loggedInUserId().has_value());
}

TEST(StoredSession, aCopyThatNoLongerReadsLeavesTheRunSignedOutAndTheFileUntouched)
{
    AccountHarness h;
    h.storeSession(fixtureUser(), adaToken);
    const QByteArray damaged("{\"confirmed\":true,\"_id\":\"65f1a0000000000000000001\"}");
    h.defaults->setValue(keys::loggedInUserData, damaged);
    AccountService& service = h.make();

    service.loadUserFromDefaults();

    EXPECT_FALSE(service.activeUser().has_value());
    EXPECT_EQ(service.getUserState(), UserState::NoProfile);
    EXPECT_EQ(h.defaults->data(keys::loggedInUserData), damaged);
    EXPECT_EQ(h.migrations, 0);
}

TEST(StoredSession, theStoredUserOwnsTheRowsBeforeTheStartUpLoad)
{
    AccountHarness h;
    h.storeSession(fixtureUser(), adaToken);
    AccountService& service = h.make();
    EXPECT_FALSE(service.activeUser().has_value());
    EXPECT_EQ(service.snapshot()->loggedInUserId(), fixtureUser().id);
    EXPECT_EQ(service.snapshot()->enterpriseId(), QStringLiteral("65f19000000000000000e001"));
}

TEST(StoredSession, anEnterpriseWithoutIdGivesNoEnterprise)
{
    AccountHarness h;
    AccountService& service = h.make();
    VelmoraUser ada = fixtureUser();
    ada.enterprise->id.reset();
    service.setVelmoraUser(ada, true);
    EXPECT_FALSE(service.getEnterpriseID().has_value());
    EXPECT_FALSE(service.snapshot()->enterpriseId().has_value());
}

TEST(AccessTokenKeeping, aTokenInTheSettingsFileMovesToTheSecretStore)
{
    AccountHarness h;
    h.defaults->setValue(keys::accessToken, adaToken);
    AccountService& service = h.make();
    EXPECT_EQ(service.accessToken(), adaToken);
    EXPECT_EQ(h.storedToken(), adaToken);
    EXPECT_FALSE(h.defaults->contains(keys::accessToken));
    UserDefaults reread(h.defaults->filePath());
    EXPECT_FALSE(reread.contains(keys::accessToken));
}

TEST(AccessTokenKeeping, aTokenTheSecretStoreRefusesStaysInTheFileAndIsUsed)
{
    AccountHarness h;
    h.defaults->setValue(keys::accessToken, adaToken);
    h.secrets.failWith = QStringLiteral("The collection is locked");
    AccountService& service = h.make();
    EXPECT_EQ(service.accessToken(), adaToken);
    EXPECT_EQ(h.defaults->string(keys::accessToken), adaToken);
    EXPECT_FALSE(service.accessTokenReadFailed());
}

TEST(AccessTokenKeeping, aFailedReadKeepsTheSessionAndSendsNothing)
{
    AccountHarness h;
    h.storeSession(fixtureUser(), adaToken);
    h.secrets.failWith = QStringLiteral("The collection is locked");
    AccountService& service = h.make();
    ASSERT_TRUE(service.accessTokenReadFailed());

    service.loadVelmoraUserIfPresentOnAppStart();
    service.connectSocketForUserState();
    h.settle();

    EXPECT_TRUE(h.server.sentTokens.isEmpty());
    EXPECT_TRUE(h.channel.calls.isEmpty());
    ASSERT_TRUE(service.activeUser().has_value());
    EXPECT_EQ(h.defaults->string(keys::loggedInUserId), fixtureUser().id);
    EXPECT_TRUE(h.defaults->contains(keys::loggedInUserData));
    EXPECT_EQ(h.shell.loaderHidden, 1);
}

TEST(SignInResults, aSignInReplacesTheStoredUserAndConnectsWithTheUserToken)
{
    AccountHarness h;
    VelmoraUser ben = fixtureUser();
    ben.id = QStringLiteral("65f1a0000000000000000002");
    h.storeSession(ben, QStringLiteral("jwt-ben-0002"));
    h.defaults->setValue(keys::teamInfo, QStringLiteral("{\"x\":1}"));
    AccountService& service = h.make();
    testing::RecordingDelegate delegate;
    service.setDelegate(&delegate, &delegate);
    service.setLoginOrRegisterInProgress(true);
    PostedNotifications posted({notifications::UserStateDidChange});

    service.handleLoginResult(LoginResult::success(UserJsonResponseObject{adaToken, fixtureUser()}));
    h.settle();

    EXPECT_FALSE(h.defaults->contains(keys::teamInfo));
    EXPECT_EQ(h.defaults->string(keys::userId), fixtureUser().id);
    EXPECT_EQ(h.storedToken(), adaToken);
    EXPECT_EQ(service.getUserState(), UserState::Authorized);
    EXPECT_EQ(posted.count(notifications::UserStateDidChange), 2);
    EXPECT_EQ(h.migrations, 1);
    EXPECT_EQ(delegate.calls, QStringList{QStringLiteral("login 65f1a0000000000000000001 jwt-ada-0001")});
    EXPECT_EQ(h.channel.calls, (QStringList{"drop", "user", "subscribe Velmora"}));
    EXPECT_FALSE(service.isLoginOrRegisterInProgress());
}

TEST(SignInResults, aFailedSignInKeepsTheStoredUserAndToken)
{
    AccountHarness h;
    h.storeSession(fixtureUser(), adaToken);
    AccountService& service = h.make();
    service.loadUserFromDefaults();
    testing::RecordingDelegate delegate;
    service.setDelegate(&delegate, &delegate);
    service.setLoginOrRegisterInProgress(true);

    service.handleLoginResult(LoginResult::failure(QStringLiteral("Identifier or password invalid.")));
    h.settle();

    EXPECT_EQ(h.storedToken(), adaToken);
    EXPECT_EQ(service.getUserState(), UserState::Authorized);
    EXPECT_EQ(delegate.calls, QStringList{QStringLiteral("loginFailed Identifier or password invalid.")});
    EXPECT_FALSE(service.isLoginOrRegisterInProgress());
    EXPECT_TRUE(h.channel.calls.isEmpty());
}

TEST(SignInResults, aConfirmedUserWithoutTokenIsRefusedAndAnUnconfirmedOneWaitsForTheDeviceToken)
{
    AccountHarness h;
    AccountService& service = h.make();
    testing::RecordingDelegate delegate;
    service.setDelegate(&delegate, &delegate);

    service.handleLoginResult(LoginResult::success(UserJsonResponseObject{std::nullopt, fixtureUser()}));
    h.settle();
    EXPECT_EQ(delegate.calls,
              QStringList{QStringLiteral("loginFailed The server did not return a session. Please try again.")});
    EXPECT_FALSE(service.activeUser().has_value());
    EXPECT_FALSE(h.defaults->contains(keys::loggedInUserId));

    service.handleLoginResult(LoginResult::success(UserJsonResponseObject{std::nullopt, fixtureUser(false)}));
    h.settle();
    EXPECT_EQ(service.getUserState(), UserState::PendingActivation);
    EXPECT_TRUE(service.isWaitingForDeviceToken());
}

TEST(SignInResults, withoutADelegateTheSessionIsStillStoredAndConnected)
{
    AccountHarness h;
    AccountService& service = h.make();
    {
        testing::RecordingDelegate gone;
        service.setDelegate(&gone, &gone);
    }
    service.handleLoginResult(LoginResult::success(UserJsonResponseObject{adaToken, fixtureUser()}));
    h.settle();
    EXPECT_EQ(service.getUserState(), UserState::Authorized);
    EXPECT_TRUE(h.channel.calls.contains(QStringLiteral("user")));
}

// A provider whose answers the test gives.
class ScriptedProvider final : public RegistrationProvider {
public:
    std::vector<RegisterResult> registerAnswers;
    std::vector<RegisterResult> socialAnswers;
    int socialCalls = 0;
    void registerUser(Completion completion) override { completion(registerAnswers.at(0)); }
    void processRegistratoinAndLoginForSocialLogins(std::shared_ptr<const UserInfo>, Completion completion) override
    {
        completion(socialAnswers.at(socialCalls++));
    }
};

// Every change of sign-in, and no other change of the user, is announced with one notice, before the user
// state's own notice of that change: the screens start fresh on it.
TEST(SignInChanges, eachChangeOfSignInIsAnnouncedAndNothingElse)
{
    const auto refusal = [](const char* message) {
        return QByteArray(R"({"statusCode":401,"error":"Unauthorized","message":")") + message + R"("})";
    };
    VelmoraUser ben = fixtureUser();
    ben.id = QStringLiteral("65f1a0000000000000000002");
    ben.username = ben.email = QStringLiteral("ben@example.test");
    const struct {
        const char* name;
        std::function<void(AccountService&, AccountHarness&)> change;
        int notices;
    } cases[] = {
        {"Sign Out", [](AccountService& s, AccountHarness&) { s.clearLocalUser(); }, 1},
        {"the server ends the sign-in, and the user",
         [&](AccountService& s, AccountHarness&) { s.snapshot()->tokenRefused(adaToken, refusal("Invalid token.")); }, 1},
        {"the server ends the sign-in, the user is kept",
         [&](AccountService& s, AccountHarness&) { s.snapshot()->tokenRefused(adaToken, refusal("Token expired.")); }, 1},
        {"ben signs in",
         [&](AccountService& s, AccountHarness&) {
             s.handleLoginResult(LoginResult::success(UserJsonResponseObject{QStringLiteral("jwt-ben-0002"), ben}));
         },
         1},
        {"the start-up load meets the end of the sign-in, and the user",
         [&](AccountService& s, AccountHarness& h) {
             s.loadVelmoraUserIfPresentOnAppStart();
             h.server.answerUser(HttpAnswer{std::nullopt, true, 401, QStringLiteral("Unauthorized")});
         },
         1},
        {"the start-up load meets the end of the sign-in, the user is kept",
         [&](AccountService& s, AccountHarness& h) {
             s.loadVelmoraUserIfPresentOnAppStart();
             h.server.answerUser(HttpAnswer{refusal("Token expired."), false, 0, {}});
         },
         1},
        {"ada's user read again", [](AccountService& s, AccountHarness&) { s.setVelmoraUser(fixtureUser(), true); }, 0},
        {"ada's account confirmed", [](AccountService& s, AccountHarness&) { s.accountConfirmedEventReceived(); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AccountHarness h;
        h.storeSession(fixtureUser(), adaToken);
        AccountService& service = h.make();
        service.loadUserFromDefaults();
        PostedNotifications posted({notifications::SignInDidChange, notifications::UserStateDidChange});
        c.change(service, h);
        h.settle();
        EXPECT_EQ(posted.count(notifications::SignInDidChange), c.notices);
        if (c.notices)
            EXPECT_EQ(posted.all().value(0), notifications::SignInDidChange);
    }
}

TEST(RegistrationResults, anEmailRegistrationStoresTheSessionWithoutAdoptingRowsOrConnecting)
{
    AccountHarness h;
    AccountService& service = h.make();
    testing::RecordingDelegate delegate;
    service.setDelegate(&delegate, &delegate);
    auto provider = std::make_shared<ScriptedProvider>();
    provider->registerAnswers.push_back(
        RegisterResult::success(UserJsonResponseObject{QStringLiteral("jwt-new"), fixtureUser(false)}));

    service.registerWithProvider(provider);
    EXPECT_TRUE(service.isLoginOrRegisterInProgress());
    h.settle();

    EXPECT_EQ(h.shell.loaderShown, 1);
    EXPECT_EQ(service.getUserState(), UserState::PendingActivation);
    EXPECT_EQ(delegate.calls, QStringList{QStringLiteral("registered 65f1a0000000000000000001 jwt-new")});
    EXPECT_EQ(h.migrations, 0);
    EXPECT_EQ(h.channel.calls, QStringList{QStringLiteral("drop")});
    EXPECT_FALSE(service.isWaitingForDeviceToken());
    EXPECT_FALSE(service.isLoginOrRegisterInProgress());
}

TEST(RegistrationResults, aSocialSignInHoldsTheFlagUntilTheServerAnswersThenSignsIn)
{
    AccountHarness h;
    AccountService& service = h.make();
    testing::RecordingDelegate delegate;
    service.setDelegate(&delegate, &delegate);
    auto provider = std::make_shared<ScriptedProvider>();
    provider->registerAnswers.push_back(RegisterResult::socialLoginSuccess(nullptr));
    provider->socialAnswers.push_back(RegisterResult::success(UserJsonResponseObject{adaToken, fixtureUser()}));

    service.registerWithProvider(provider);
    h.mainQueue.drain();

    EXPECT_EQ(provider->socialCalls, 1);
    EXPECT_EQ(delegate.calls, QStringList{QStringLiteral("login 65f1a0000000000000000001 jwt-ada-0001")});
    EXPECT_EQ(h.migrations, 1);
    EXPECT_TRUE(h.channel.calls.contains(QStringLiteral("user")));
    EXPECT_FALSE(service.isLoginOrRegisterInProgress());
}

TEST(RegistrationResults, failuresReachTheDelegateAndClearTheFlag)
{
    AccountHarness h;
    AccountService& service = h.make();
    testing::RecordingDelegate delegate;
    service.setDelegate(&delegate, &delegate);
    auto provider = std::make_shared<ScriptedProvider>();
    provider->registerAnswers.push_back(RegisterResult::socialLoginSuccess(nullptr));
    provider->socialAnswers.push_back(RegisterResult::failure(QStringLiteral("Email is already taken.")));

    service.registerWithProvider(provider);
    h.settle();

    EXPECT_EQ(delegate.calls, QStringList{QStringLiteral("registrationFailed Email is already taken.")});
    EXPECT_FALSE(service.isLoginOrRegisterInProgress());
    EXPECT_FALSE(service.activeUser().has_value());
}

TEST(SignOut, theLinkedInTokenGoesWithTheSessionExceptForTheLinkedInSignInThatStoredIt)
{
    enum class Step { signOut, emailSignIn, emailRegistration, linkedInSignIn };
    const std::pair<const char*, Step> cases[] = {
        {"sign-out", Step::signOut},
        {"another user signs in with e-mail", Step::emailSignIn},
        {"another user registers", Step::emailRegistration},
        {"a LinkedIn sign-in", Step::linkedInSignIn},
    };
    VelmoraUser ben = fixtureUser();
    ben.id = QStringLiteral("65f1a0000000000000000002");
    ben.username = QStringLiteral("ben@example.test");
    for (const auto& [name, step] : cases) {
        SCOPED_TRACE(name);
        AccountHarness h;
        h.storeSession(fixtureUser(), adaToken);
        h.secrets.secrets.insert(kLinkedInTokenKey, "li-at-0001");
        AccountService& service = h.make();
        service.loadUserFromDefaults();
        auto provider = std::make_shared<ScriptedProvider>();
        const UserJsonResponseObject benSession{QStringLiteral("jwt-ben-0002"), ben};
        switch (step) {
        case Step::signOut:
            service.clearLocalUser();
            break;
        case Step::emailSignIn:
            service.handleLoginResult(LoginResult::success(benSession));
            break;
        case Step::emailRegistration:
            provider->registerAnswers.push_back(RegisterResult::success(benSession));
            service.registerWithProvider(provider);
            break;
        case Step::linkedInSignIn:
            provider->registerAnswers.push_back(RegisterResult::socialLoginSuccess(nullptr));
            provider->socialAnswers.push_back(RegisterResult::success(benSession));
            service.registerWithProvider(provider);
            break;
        }
        h.settle();
        EXPECT_EQ(h.secrets.secrets.contains(kLinkedInTokenKey), step == Step::linkedInSignIn);
        EXPECT_EQ(h.storedToken(), step == Step::signOut ? QString() : QStringLiteral("jwt-ben-0002"));
    }
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

TEST(AccessTokenKeeping, theSettingsFileNeverHoldsTheToken)
{
    AccountHarness h;
    AccountService& service = h.make();
    service.handleLoginResult(LoginResult::success(UserJsonResponseObject{adaToken, fixtureUser()}));
    service.loadVelmoraUserIfPresentOnAppStart();
    h.server.answerUser(HttpAnswer{testing::userBody(fixtureUser()), false, 0, {}});
    service.setupCountry();
    h.advance(2);
    h.server.answerCountry(QVariantMap{{"country_code", "DE"}});
    service.accountConfirmedEventReceived();
    service.receivedUserEnterpriseChangedEvent(QStringLiteral("x"));
    h.server.answerUser(HttpAnswer{testing::userBody(fixtureUser()), false, 0, {}});
    h.settle();

    EXPECT_EQ(h.storedToken(), adaToken);
    QFile file(h.defaults->filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_FALSE(text.contains("jwt-ada-0001"));
    EXPECT_FALSE(text.contains("RESPONSE_ID"));
    EXPECT_TRUE(text.contains("LOGGED_IN_USER_DATA"));
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// A keyring that answers only when the test says so.
class SlowSecretStore final : public platform::SecretStore {
public:
    QStringList started;
    std::deque<std::function<void()>> answers;
    void read(const QString&, ReadCompletion done) override
    {
        started << QStringLiteral("read");
        answers.push_back([done] { done(std::nullopt, QString()); });
    }
    void write(const QString&, const QByteArray& secret, WriteCompletion done) override
    {
        started << QStringLiteral("write ") + QString::fromUtf8(secret);
        answers.push_back([done] { done(true, QString()); });
    }
    void remove(const QString&, WriteCompletion done) override
    {
        started << QStringLiteral("remove");
        answers.push_back([done] { done(true, QString()); });
    }
    void answerAll()
    {
        while (!answers.empty()) {
            auto answer = std::move(answers.front());
            answers.pop_front();
            answer();
        }
    }
};

TEST(AccessTokenKeeping, theTokenIsMaskedInEveryLogLineHoweverItArrived)
{
    enum class Arrival { settingsFile, secretStore, signIn };
    const struct {
        const char* name;
        Arrival arrival;
        QString token;
    } cases[] = {
        {"from the settings file", Arrival::settingsFile, QStringLiteral("jwt-file-7c1d")},
        {"from the secret store", Arrival::secretStore, QStringLiteral("jwt-store-8e2f")},
        {"from a sign-in", Arrival::signIn, QStringLiteral("jwt-signin-9a3b")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString echo = QStringLiteral("Rejected: token ") + c.token + QStringLiteral(" of ada@example.com");
        ASSERT_EQ(redact::redactedText(echo), echo);
        QTemporaryDir folder;
        UserDefaults defaults(folder.filePath("Velmora.conf"));
        platform::FakeSecretStore secrets;
        if (c.arrival == Arrival::settingsFile)
            defaults.setValue(keys::accessToken, c.token);
        if (c.arrival == Arrival::secretStore)
            secrets.secrets.insert(keys::accessToken, c.token.toUtf8());
        AccessTokenStore store(secrets, defaults);
        store.load([] {});
        if (c.arrival == Arrival::signIn)
            store.store(c.token);
        EXPECT_EQ(redact::redactedText(echo), QStringLiteral("Rejected: token <redacted, %1 chars> of ada@example.com")
                                                  .arg(c.token.size()));
    }
}

TEST(AccessTokenKeeping, aRemovalNeverOvertakesTheWriteThatFollowsIt)
{
    QTemporaryDir folder;
    UserDefaults defaults(folder.filePath("Velmora.conf"));
    SlowSecretStore secrets;
    AccessTokenStore store(secrets, defaults);
    store.load([] {});
    store.remove();
    store.store(QStringLiteral("jwt-new"));
    EXPECT_EQ(secrets.started, QStringList{"read"});
    secrets.answerAll();
    EXPECT_EQ(secrets.started, (QStringList{"read", "remove", "write jwt-new"}));
    EXPECT_EQ(store.token(), QStringLiteral("jwt-new"));
}

// The desktop's keyring answers over D-Bus, on the event loop, a while after it was asked.
class KeyringOnTheEventLoop final : public platform::SecretStore {
public:
    platform::FakeSecretStore kept;
    bool answers = true;

    void read(const QString& key, ReadCompletion done) override
    {
        later([this, key, done] { kept.read(key, done); });
    }
    void write(const QString& key, const QByteArray& secret, WriteCompletion done) override
    {
        later([this, key, secret, done] { kept.write(key, secret, done); });
    }
    void remove(const QString& key, WriteCompletion done) override
    {
        later([this, key, done] { kept.remove(key, done); });
    }

private:
    void later(std::function<void()> work)
    {
        if (answers)
            QTimer::singleShot(40, QCoreApplication::instance(), std::move(work));
    }
};

QCoreApplication& eventLoop()
{
    if (QCoreApplication* existing = QCoreApplication::instance())
        return *existing;
    static int argc = 1;
    static char name[] = "test_account_service";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// A Quit right after a sign-in, a Sign Out or an ended sign-in: the termination step waits for the keyring
// to take each change, by its deadline and no longer.
TEST(AccessTokenKeeping, theTerminationWaitsForTheKeyringToTakeTheLastChangesByItsDeadline)
{
    eventLoop();
    const ErrorJSON expired{401, QStringLiteral("Token expired."), QStringLiteral("Unauthorized")};
    const struct {
        const char* name;
        std::function<void(AccessTokenStore&)> change;
        std::optional<QByteArray> token;
        bool endKept;
    } cases[] = {
        {"a sign-in", [](AccessTokenStore& s) { s.remove(); s.store(QStringLiteral("jwt-new")); }, "jwt-new", false},
        {"a Sign Out", [](AccessTokenStore& s) { s.remove(); }, std::nullopt, false},
        {"an ended sign-in", [&expired](AccessTokenStore& s) { s.storeEnd(expired); }, "jwt-old", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        UserDefaults defaults(folder.filePath("Velmora.conf"));
        KeyringOnTheEventLoop secrets;
        secrets.kept.secrets.insert(keys::accessToken, "jwt-old");
        AccessTokenStore store(secrets, defaults);
        store.load([] {});
        ASSERT_TRUE(store.finishPendingSteps(Deadline::in(std::chrono::seconds(10))));
        ASSERT_EQ(store.token(), QStringLiteral("jwt-old"));

        c.change(store);
        EXPECT_TRUE(store.finishPendingSteps(Deadline::in(std::chrono::seconds(10))));
        EXPECT_EQ(secrets.kept.secrets.contains(keys::accessToken), c.token.has_value());
        EXPECT_EQ(secrets.kept.secrets.value(keys::accessToken), c.token.value_or(QByteArray()));
        EXPECT_EQ(secrets.kept.secrets.contains(keys::signInEnd), c.endKept);
    }

    // A keyring that does not answer holds the step up until its deadline only.
    QTemporaryDir folder;
    UserDefaults defaults(folder.filePath("Velmora.conf"));
    KeyringOnTheEventLoop secrets;
    AccessTokenStore store(secrets, defaults);
    store.load([] {});
    ASSERT_TRUE(store.finishPendingSteps(Deadline::in(std::chrono::seconds(10))));
    secrets.answers = false;
    store.store(QStringLiteral("jwt-new"));
    const auto began = std::chrono::steady_clock::now();
    EXPECT_FALSE(store.finishPendingSteps(Deadline::in(std::chrono::milliseconds(300))));
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(2));
}

// What the secret store holds beside the token is that token's end unless it is the readable end of another
// token: an entry that holds no record (as a value that is not text in the secrets file reads) ends it too.
TEST(AccessTokenKeeping, anEndRecordThatCannotBeReadHoldsTheSignInEnded)
{
    const struct {
        const char* name;
        QByteArray end;
        bool ended;
    } cases[] = {
        {"an entry without a secret", QByteArray(), true},
        {"no record", "5", true},
        {"the token's own end", EndedSignIn::of(QStringLiteral("jwt-old"), std::nullopt).toData(), true},
        {"the end of the token before", EndedSignIn::of(QStringLiteral("jwt-before"), std::nullopt).toData(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        UserDefaults defaults(folder.filePath("Velmora.conf"));
        platform::FakeSecretStore secrets;
        secrets.secrets.insert(keys::accessToken, "jwt-old");
        secrets.secrets.insert(keys::signInEnd, c.end);
        AccessTokenStore store(secrets, defaults);
        store.load([] {});
        EXPECT_EQ(store.token(), QStringLiteral("jwt-old"));
        EXPECT_EQ(store.end().has_value(), c.ended);
    }
}

// The keyring took no change (it ended with the program, say): the termination does not call that stored. A
// later change of the same secret that it takes makes good the one before.
TEST(AccessTokenKeeping, aChangeTheKeyringDidNotTakeIsNotCalledStored)
{
    eventLoop();
    QTemporaryDir folder;
    UserDefaults defaults(folder.filePath("Velmora.conf"));
    platform::FakeSecretStore secrets;
    secrets.secrets.insert(keys::accessToken, "jwt-old");
    AccessTokenStore store(secrets, defaults);
    store.load([] {});
    ASSERT_EQ(store.token(), QStringLiteral("jwt-old"));

    secrets.failWith = QStringLiteral("The name org.freedesktop.secrets was not provided by any .service files");
    store.remove();
    EXPECT_FALSE(store.finishPendingSteps(Deadline::in(std::chrono::seconds(10))));
    EXPECT_FALSE(store.hasPendingSteps());
    EXPECT_TRUE(store.lastChangeFailed());

    secrets.failWith.clear();
    store.store(QStringLiteral("jwt-new"));
    EXPECT_TRUE(store.finishPendingSteps(Deadline::in(std::chrono::seconds(10))));
    EXPECT_EQ(secrets.secrets.value(keys::accessToken), QByteArray("jwt-new"));
}

// A Sign Out takes the LinkedIn token out of the keyring in the same order as the access token, and a Quit
// right after it waits for both.
TEST(AccessTokenKeeping, aQuitAfterASignOutWaitsForTheLinkedInTokenToGoToo)
{
    eventLoop();
    AccountHarness h;
    h.storeSession(fixtureUser(), adaToken);
    h.secrets.secrets.insert(kLinkedInTokenKey, "li-token");
    AccountService& service = h.make();
    h.settle();
    ASSERT_EQ(service.accessToken(), adaToken);
    h.secrets.heldKey = kLinkedInTokenKey;

    service.clearLocalUser();
    EXPECT_FALSE(service.finishStoringSession(Deadline::in(std::chrono::milliseconds(50))))
        << "the LinkedIn token's removal was not waited for";
    ASSERT_TRUE(h.secrets.holdsCalls());
    h.secrets.answerHeld();
    EXPECT_TRUE(service.finishStoringSession(Deadline::in(std::chrono::seconds(10))));
    EXPECT_FALSE(h.secrets.secrets.contains(kLinkedInTokenKey));
    EXPECT_FALSE(h.secrets.secrets.contains(keys::accessToken));
}

// The keyring answers on a thread of its own; its answers reach the main thread as posted calls.
class KeyringOnItsOwnThread final : public platform::SecretStore {
public:
    platform::FakeSecretStore kept;

    void read(const QString& key, ReadCompletion done) override
    {
        answerFromAThread([this, key, done] { kept.read(key, done); });
    }
    void write(const QString& key, const QByteArray& secret, WriteCompletion done) override
    {
        answerFromAThread([this, key, secret, done] { kept.write(key, secret, done); });
    }
    void remove(const QString& key, WriteCompletion done) override
    {
        answerFromAThread([this, key, done] { kept.remove(key, done); });
    }
    void deliverFinishedCalls() override { QCoreApplication::sendPostedEvents(&m_receiver, QEvent::MetaCall); }

private:
    void answerFromAThread(std::function<void()> answer)
    {
        m_answering.emplace_back([this, answer = std::move(answer)] {
            QMetaObject::invokeMethod(&m_receiver, answer, Qt::QueuedConnection);
        });
    }
    QObject m_receiver;
    std::vector<std::jthread> m_answering;
};

// The display is gone, and the event loop with it: the termination still waits for the keyring, taking its
// answers as they come without the event loop, by its deadline.
TEST(AccessTokenKeeping, withTheDisplayGoneTheTerminationStillWaitsForTheKeyring)
{
    eventLoop();
    QTemporaryDir folder;
    UserDefaults defaults(folder.filePath("Velmora.conf"));
    KeyringOnItsOwnThread secrets;
    secrets.kept.secrets.insert(keys::accessToken, "jwt-old");
    AccessTokenStore store(secrets, defaults);
    store.load([] {});
    ASSERT_TRUE(store.finishPendingSteps(Deadline::in(std::chrono::seconds(10))));
    ASSERT_EQ(store.token(), QStringLiteral("jwt-old"));

    store.remove();
    store.store(QStringLiteral("jwt-new"));
    bool eventLoopRan = false;
    QTimer turn;
    turn.setSingleShot(true);
    QObject::connect(&turn, &QTimer::timeout, [&eventLoopRan] { eventLoopRan = true; });
    turn.start(0);
    EXPECT_TRUE(store.finishPendingSteps(Deadline::in(std::chrono::seconds(10)),
                                         AccessTokenStore::Waiting::withoutTheEventLoop));
    EXPECT_EQ(secrets.kept.secrets.value(keys::accessToken), QByteArray("jwt-new"));
    EXPECT_FALSE(eventLoopRan);
}

}  // namespace
}  // namespace velmora
