// Social accounts on the product server: registration with the derived password, sign-in when taken.
#include "../server/wiresupport.h"

#include "account/socialloginproviderbase.h"
#include "platform/fake/fakesecretstore.h"
#include "server/checksumkey.h"
#include "server/requestchecksum.h"

#include <QTimer>

using namespace velmora;
using namespace velmora::server;
using namespace velmora::server::testing;
namespace fixture = testsupport::fixture;

namespace {
// Puts 4 for a and 3 for e. The provider gets the same pairs as the tests' own derivedPassword()
// calls, so both sides arrive at the same password.
const QString pairs = QStringLiteral("a4e3");
const char* fayId = "65f1a0000000000000000006";

// What a sign-in came to, copied out of the RegisterResult inside the callback. The kind starts as
// failure, so a sign-in that never reports cannot pass for a success.
struct Outcome {
    RegisterResult::Kind kind = RegisterResult::Kind::failure;
    QString message;
    QString userId;
};
}  // namespace

// Runs the real provider and client against the server double, with a checksum key loaded from a
// fake secret store; the tests then read the double's journal to see what was sent.
class SocialAccounts : public ServerWire {
protected:
    void SetUp() override
    {
        ServerWire::SetUp();
        checksumKey = std::make_unique<ChecksumKey>(*defaults, &secrets);
        checksumKey->load();
    }

    // Runs one social sign-in to its end and returns what it reported. The provider is a local
    // object, so the waiting has to happen in here, before it goes out of scope.
    Outcome socialSignIn(const QString& email, const QString& fullName = QStringLiteral("Fay Example"))
    {
        SocialLoginProviderBase provider(*client, *checksumKey, pairs);
        auto info = std::make_shared<UserInfo>();
        info->userName = email;
        info->fullName = fullName;
        // A marker value: the registration test searches the whole journal entry for it to show
        // that the LinkedIn token stays out of the request.
        info->token = QStringLiteral("li-at-0001");
        Calls<Outcome> calls;
        provider.processRegistratoinAndLoginForSocialLogins(info, [&calls](RegisterResult result) {
            Outcome outcome{result.kind(), {}, {}};
            // The reply is read on success and the message otherwise, so an Outcome carries either
            // a user id or a text.
            if (result.kind() == RegisterResult::Kind::success)
                outcome.userId = result.reply().user.id;
            else
                outcome.message = result.message();
            calls.add(outcome);
        });
        EXPECT_TRUE(calls.waitForOne());
        // The condition is never true, so this spins for the full 100 ms; a completion called a
        // second time would arrive now and fail the count below.
        spinUntil([] { return false; }, std::chrono::milliseconds(100));
        EXPECT_EQ(calls.count(), 1);
        return calls.count() ? calls.last() : Outcome{};
    }

    // Declared before checksumKey, which is given its address: members are destroyed in reverse
    // order, so the store outlives the key.
    platform::FakeSecretStore secrets;
    std::unique_ptr<ChecksumKey> checksumKey;
};

TEST_F(SocialAccounts, aNewAddressIsRegisteredConfirmedWithoutSigningIn)
{
    // The null full name must still arrive as a field of its own: at() below throws on a missing
    // key.
    const Outcome outcome = socialSignIn(QStringLiteral("new@example.test"), QString());
    EXPECT_EQ(outcome.kind, RegisterResult::Kind::success) << outcome.message.toStdString();
    const json entry = journal("^/auth/local/register$").at(0);
    EXPECT_EQ(entry.at("checksum").at("ok"), true);
    // The registration is multipart, and the account's fields travel as JSON text inside its first
    // part. The size check further down shows that no other part, such as a picture, goes along.
    const json data = json::parse(entry.at("body").at("parts").at(0).at("text").get<std::string>());
    EXPECT_EQ(data.at("confirmed"), true);
    EXPECT_EQ(data.at("velmoraauthtype"), "linkedin");
    EXPECT_EQ(data.at("fullname"), "");
    EXPECT_EQ(data.at("password"), SocialLoginProviderBase::derivedPassword("new@example.test", pairs).toStdString());
    EXPECT_EQ(entry.at("body").at("parts").size(), 1u);
    EXPECT_TRUE(server().requests({"base", "", "^/auth/local$"}).empty());
    // Searches the entry as a whole, so a token in a header would be found as well as one in the
    // body.
    EXPECT_FALSE(QByteArray::fromStdString(entry.dump()).contains("li-at-0001"));
}

TEST_F(SocialAccounts, aTakenAddressSignsInOnceWithTheSamePasswordAndAddress)
{
    // The password is derived from the address and the pairs alone, so the test can give the
    // existing account the one the provider will come up with, as if it had registered this way
    // before.
    const QString derived = SocialLoginProviderBase::derivedPassword("fay@example.test", pairs);
    server().userHook(fayId, "password", {{"password", derived.toStdString()}});
    struct Case {
        const char* name;
        json echo;
        std::string ip;
    };
    // The public address goes into the checksum. The second case makes the look-up fail: the
    // sign-in must go all the same, with a checksum computed for the address given here.
    const Case cases[] = {{"echo answering", nullptr, fixture::publicIp}, {"echo failing", {{"fail", true}}, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server().reset();
        server().userHook(fayId, "password", {{"password", derived.toStdString()}});
        if (!c.echo.is_null())
            server().setEcho(c.echo);
        const Outcome outcome = socialSignIn(QStringLiteral("fay@example.test"));
        EXPECT_EQ(outcome.kind, RegisterResult::Kind::success) << outcome.message.toStdString();
        EXPECT_EQ(outcome.userId, fayId);
        const json registration = journal("^/auth/local/register$").at(0);
        const json signIn = journal("^/auth/local$").at(0);
        EXPECT_EQ(server().requests({"base", "", "^/auth/local$"}).size(), 1u);
        EXPECT_EQ(signIn.at("body").at("json").at("identifier"), "fay@example.test");
        EXPECT_EQ(signIn.at("body").at("json").at("password"), derived.toStdString());
        // The two requests name the type differently: "linkedin" when registering, "social" when
        // signing in.
        EXPECT_EQ(signIn.at("body").at("json").at("velmoraauthtype"), "social");
        EXPECT_EQ(registration.at("checksum").at("ok"), true);
        EXPECT_EQ(signIn.at("checksum").at("ok"), true);
        // Computed here from the same four inputs, so the test pins the address that went into the
        // checksum and doesn't rest on the double's verdict alone.
        const std::string computedFor = requestChecksum("fay@example.test", derived, QString::fromStdString(c.ip),
                                                        fixture::checksumKey)
                                            .toStdString();
        EXPECT_EQ(signIn.at("body").at("json").at("checksum"), computedFor);
    }
}

// Whoever was signed in before has no part in a social sign-in: it carries no token, also one the server
// refused (which goes nowhere any more), and goes all the same.
TEST_F(SocialAccounts, aSignInCarriesNoTokenKeptFromBefore)
{
    const QString derived = SocialLoginProviderBase::derivedPassword("fay@example.test", pairs);
    const struct {
        const char* name;
        bool refused;
    } cases[] = {{"a token still taken", false}, {"a token the server refused", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server().reset();
        server().userHook(fayId, "password", {{"password", derived.toStdString()}});
        const QString adas = QString::fromLatin1(fixture::adaJwt);
        tokens.set(adas);
        // The token has to be set first: the refusal names the token it is about.
        if (c.refused)
            tokens.tokenRefused(adas, {});
        const Outcome outcome = socialSignIn(QStringLiteral("fay@example.test"));
        EXPECT_EQ(outcome.kind, RegisterResult::Kind::success) << outcome.message.toStdString();
        EXPECT_EQ(outcome.userId, fayId);
        // Both requests are checked, since the registration goes out before the sign-in. The
        // message dereferences the header, which is fine because gtest evaluates it only when the
        // expectation fails.
        for (const char* path : {"^/auth/local/register$", "^/auth/local$"})
            for (const json& entry : server().requests({"base", "", path}))
                EXPECT_FALSE(headerOf(entry, "Authorization")) << path << " carried " << *headerOf(entry, "Authorization");
        EXPECT_EQ(server().requests({"base", "", "^/auth/local$"}).size(), 1u);
    }
}

TEST_F(SocialAccounts, otherRefusalsShowTheServersFirstMessage)
{
    struct Case {
        const char* name;
        json fault;
        QString expected;
    };
    const json refusal = {{"statusCode", 400},
                          {"error", "Bad Request"},
                          {"message", {{{"messages", {{{"id", "Auth.form.error.invalid"}, {"message", "Bad data."}}}}}}},
                          {"data", {{{"messages", {{{"id", "Auth.form.error.invalid"}, {"message", "Bad data."}}}}}}}};
    // Two messages whose ids sort the other way round: the server's order decides.
    json twoMessages = refusal;
    // Only "message" is replaced; "data" still says "Bad data.". The expected text therefore also
    // shows which of the two fields is read.
    twoMessages["message"] = {{{"messages",
                                {{{"id", "Auth.form.error.username.taken"}, {"message", "Username already taken."}},
                                 {{"id", "Auth.form.error.fullname"}, {"message", "Full name is too long."}}}}}};
    // A body that is no error object gives the fixed registration message even with status 200.
    // The dropped case has no expected text because its wording comes from the network layer. It
    // stays last, since its fault is added without a "times" limit.
    const Case cases[] = {
        {"another validation error", {{"status", 400}, {"body", refusal}}, "Bad data."},
        {"two messages", {{"status", 400}, {"body", twoMessages}}, "Username already taken."},
        {"not an error body", {{"status", 200}, {"body", "<html>"}}, kSocialRegistrationFailedMessage},
        {"dropped", {{"drop", "reset"}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json fault = c.fault;
        fault["match"] = {{"service", "base"}, {"path", "^/auth/local/register$"}};
        if (!fault.contains("drop"))  // a dropped request is sent again once by the network layer
            fault["times"] = 1;
        server().addFault(fault);
        const Outcome outcome = socialSignIn(QStringLiteral("new@example.test"));
        EXPECT_EQ(outcome.kind, RegisterResult::Kind::failure);
        if (c.expected.isEmpty()) {
            EXPECT_FALSE(outcome.message.isEmpty());
        } else {
            EXPECT_EQ(outcome.message, c.expected);
        }
    }
    // None of these refusals leads on to a sign-in, not even the one with the taken user name,
    // whose id differs from that of a taken address.
    EXPECT_TRUE(server().requests({"base", "", "^/auth/local$"}).empty());
}

TEST_F(SocialAccounts, aSignUpWhoseAnswerIsLostIsSentOnceAndReportedUnconfirmed)
{
    // The server takes the request and closes without answering, so the account may exist already.
    // Sending the sign-up again could meet its own first attempt, hence one request and an
    // "unconfirmed" message.
    armFault(server(), {{"drop", "close"}}, "base", "^/auth/local/register$");
    const Outcome outcome = socialSignIn(QStringLiteral("new@example.test"));
    EXPECT_EQ(outcome.kind, RegisterResult::Kind::failure);
    EXPECT_EQ(outcome.message, RestError::unconfirmed(0).description);
    // Leaves a repeated sign-up time to reach the double before the requests are counted.
    QThread::msleep(300);
    EXPECT_EQ(allRequests().size(), 1u) << allRequests().dump();
}

TEST_F(SocialAccounts, aSlowPublicAddressDoesNotHoldTheMainThread)
{
    server().addFault({{"match", {{"service", "echo"}}}, {"delayMs", 2000}, {"times", 1}});
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    // The timer fires only while this thread's event loop runs. About 2000 / 50 = 40 ticks fit
    // into the delay, while the 100 ms socialSignIn() adds at its end is worth about two, too few
    // to pass by itself.
    ticker.start(50);
    const Outcome outcome = socialSignIn(QStringLiteral("new@example.test"));
    EXPECT_EQ(outcome.kind, RegisterResult::Kind::success) << outcome.message.toStdString();
    // Two seconds of waiting with a 50 ms timer: far more than a handful of ticks unless something blocked.
    EXPECT_GT(ticks, 10);
}

TEST_F(SocialAccounts, withoutThePairsNothingIsSent)
{
    // Three characters are no usable substitution, so the provider has no password to derive.
    SocialLoginProviderBase provider(*client, *checksumKey, QStringLiteral("abc"));
    Calls<QString> calls;
    provider.processRegistratoinAndLoginForSocialLogins(std::make_shared<UserInfo>(),
                                                         [&calls](RegisterResult r) { calls.add(r.message()); });
    // Checked without spinning the event loop: the refusal has to come before the call returns.
    ASSERT_EQ(calls.count(), 1);
    EXPECT_EQ(calls.last(), kLinkedInNotConfiguredMessage);
    EXPECT_TRUE(allRequests().empty());
}
