// Device registration and the account calls against the double.
#include "wiresupport.h"

#include "foundation/executor.h"
#include "foundation/manualclock.h"
#include "foundation/redact.h"
#include "foundation/signedinstate.h"
#include "platform/fake/fakedeviceidentity.h"
#include "platform/fake/fakesecretstore.h"
#include "server/checksumkey.h"
#include "server/opendevicemanager.h"
#include "server/serverutils.h"
#include "support/logcapture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <QJsonDocument>
#include <QJsonObject>

#include <atomic>

using namespace velmora;
using namespace velmora::server;
using namespace velmora::server::testing;
using testsupport::fixture::adaId;

namespace {

// Runs OpenDeviceManager and ServerUtils against the server double and compares what callers are
// told with the requests the double recorded. The fixture builds the checksum key, then the device
// manager, then the account calls, each from the ones before. Time comes from a manual clock and
// reachability from a flag, while answers arrive asynchronously, so tests spin the event loop
// before they look. Faults added to the double shape its answers. looksLikeUser is the check
// handed to ServerUtils for user answers: id and email must both be strings, and a body that is no
// JSON object yields an empty object and fails.
bool looksLikeUser(const QByteArray& body)
{
    const QJsonObject object = QJsonDocument::fromJson(body).object();
    return object.value("id").isString() && object.value("email").isString();
}

}  // namespace

class DeviceAndAccount : public ServerWire {
protected:
    void SetUp() override
    {
        // The base goes first: the client and the settings dereferenced below come from it.
        ServerWire::SetUp();
        RestClientOptions options;
        // The flag is read at each call, so a test can go offline midway without building a new
        // client.
        options.reachable = [this] { return reachable.load(); };
        makeClient(options);
        checksumKey = std::make_unique<ChecksumKey>(*defaults, &secrets);
        checksumKey->load();
        makeManager();
        utils = std::make_unique<ServerUtils>(ServerUtilsServices{*client, tokens, signedIn, *devices, *checksumKey,
                                                                  [this] { return reachable.load(); }, looksLikeUser});
    }

    // Calling this again stands for a restart of the program: the new manager gets the same
    // settings and secret store but has no token in memory. utils was given the manager that is
    // replaced here, so it must be rebuilt before further use.
    void makeManager()
    {
        devices = std::make_unique<OpenDeviceManager>(*client, identity, secrets, *defaults, *checksumKey, clock,
                                                      mainQueue());
    }

    // Registers once and waits for the answer to be taken in.
    OpenDeviceJSONResponseObject registered()
    {
        // With no token yet the call answers an empty string and starts the registration. That
        // makes this helper fit only for a manager that holds no token.
        EXPECT_EQ(devices->getOpenDeviceAccessToken(), "");
        EXPECT_TRUE(spinUntil([&] { return devices->tokenData().has_value() && !devices->isRegistering(); }));
        return devices->tokenData().value_or(OpenDeviceJSONResponseObject{});
    }

    // Members go in reverse order of declaration, so utils is destroyed before devices, and
    // devices before the key, the clock and the fakes it was given.
    std::atomic<bool> reachable{true};
    platform::FakeDeviceIdentity identity;
    platform::FakeSecretStore secrets;
    ManualClock clock;
    SettableSignedInState signedIn;
    std::unique_ptr<ChecksumKey> checksumKey;
    std::unique_ptr<OpenDeviceManager> devices;
    std::unique_ptr<ServerUtils> utils;
};

TEST_F(DeviceAndAccount, registrationSendsTheDeviceWithAValidChecksum)
{
    const auto reply = registered();
    // The double checks the checksum itself and records its verdict in the entry; at() throws if
    // no registration was recorded.
    const json entry = journal("^/devices/register$").at(0);
    EXPECT_EQ(entry.at("body").at("json").at("device_type"), "Linux");
    // The MAC address travels as device_token1 and the serial number as device_token2.
    EXPECT_EQ(entry.at("body").at("json").at("device_token1"), "3C:22:FB:0A:1B:2C");
    EXPECT_EQ(entry.at("body").at("json").at("device_token2"), "C02TEST0000");
    EXPECT_EQ(entry.at("checksum").at("ok"), true);
    EXPECT_EQ(headerOf(entry, "X-Forwarded-For"), testsupport::fixture::publicIp);
    EXPECT_EQ(devices->deviceId(), reply.id);
    EXPECT_EQ(defaults->string(kDeviceServerIdKey), reply.id);
    // The secret may be stored later than the token data appears. The result of the wait is not
    // checked here, as the comparison below fails if nothing was stored.
    spinUntil([&] { return secrets.secrets.contains(kOpenDeviceIdKey); });
    EXPECT_EQ(secrets.secrets.value(kOpenDeviceIdKey), reply.token.toUtf8());
    // The id may stand in the settings, but the token belongs in the secret store alone, so the
    // raw file is searched for it.
    QFile settingsFile(defaults->filePath());
    ASSERT_TRUE(settingsFile.open(QIODevice::ReadOnly));
    EXPECT_FALSE(settingsFile.readAll().contains(reply.token.toUtf8()));
}

TEST_F(DeviceAndAccount, theDeviceTokenIsMaskedInEveryLogLine)
{
    const auto reply = registered();
    // An empty token would leave nothing to mask and the comparison below would prove little.
    ASSERT_FALSE(reply.token.isEmpty());
    const QString echo = QStringLiteral("unknown device ") + reply.token + QStringLiteral(", register again");
    // The expected text is built with redact::secret(), so the test does not depend on the form of
    // the mask, only on the words around the token staying as they were.
    EXPECT_EQ(redact::redactedText(echo).toStdString(),
              (QStringLiteral("unknown device ") + redact::secret(reply.token) + QStringLiteral(", register again"))
                  .toStdString());
}

TEST_F(DeviceAndAccount, withoutMacOrSerialOrEchoTheRegistrationStillGoesOut)
{
    // A missing MAC address becomes an empty string in the request rather than a missing field,
    // while the serial is passed on as it is.
    identity.mac.reset();
    identity.serial = "Unknown";
    // With the echo service failing there is no public address to be had, and the registration
    // must not wait for one or be given up.
    server().setEcho({{"fail", true}});
    registered();
    const json entry = journal("^/devices/register$").at(0);
    EXPECT_EQ(entry.at("body").at("json").at("device_token1"), "");
    EXPECT_EQ(entry.at("body").at("json").at("device_token2"), "Unknown");
    EXPECT_EQ(entry.at("checksum").at("ok"), true);
}

TEST_F(DeviceAndAccount, theTokenIsReusedWhileYoungerThanTwentyNineMinutes)
{
    const auto reply = registered();
    struct Case {
        const char* name;
        double age;
        bool fresh;
    };
    // Ages are seconds after the date in the server's answer: 28 * 60 + 59 = 1739 still gives the
    // token, 29 * 60 = 1740 gives an empty string. An age of -600 is a local clock ten minutes
    // behind that date, which counts as fresh. The stale case comes last because it starts another
    // registration.
    const Case cases[] = {{"28:59 old", 28 * 60 + 59, true}, {"issued in the future", -600, true}, {"29:00 old", 29 * 60, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clock.setNow(reply.date + c.age);
        EXPECT_EQ(devices->getOpenDeviceAccessToken(), c.fresh ? reply.token : QString());
    }
    // One request comes from registered() and one from the 29:00 case; the two fresh cases must
    // add none.
    EXPECT_EQ(journal("^/devices/register$", 2).size(), 2u);
}

TEST_F(DeviceAndAccount, oneRegistrationIsInFlightAtATime)
{
    // The delay keeps the first registration unanswered while the second call is made.
    server().addFault({{"match", {{"path", "^/devices/register$"}}}, {"delayMs", 500}, {"times", 1}});
    EXPECT_EQ(devices->getOpenDeviceAccessToken(), "");
    EXPECT_EQ(devices->getOpenDeviceAccessToken(), "");
    ASSERT_TRUE(spinUntil([&] { return devices->tokenData().has_value() && !devices->isRegistering(); }));
    // A condition that never holds simply runs the event loop for the whole time, so that a second
    // request sent by mistake could still reach the double and be counted.
    spinUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(server().requests({"base", "", "^/devices/register$"}).size(), 1u);
}

TEST_F(DeviceAndAccount, aBadRegistrationAnswerChangesNothing)
{
    const auto first = registered();
    // Each answer spoils one thing: no date, a date as text, an empty token, a token with a space,
    // an id as a number, a list in place of an object. All come with status 200, so only the check
    // of the body can refuse them.
    const json answers[] = {
        {{"token", "t-2"}, {"id", "dev-2"}},
        {{"token", "t-2"}, {"date", "1700000000"}, {"id", "dev-2"}},
        {{"token", ""}, {"date", 1700000000}, {"id", "dev-2"}},
        {{"token", "t 2"}, {"date", 1700000000}, {"id", "dev-2"}},
        {{"token", "t-2"}, {"date", 1700000000}, {"id", 7}},
        json::array(),
    };
    for (const json& answer : answers) {
        SCOPED_TRACE(answer.dump());
        server().addFault({{"match", {{"path", "^/devices/register$"}}}, {"status", 200}, {"body", answer}, {"times", 1}});
        // The wait below relies on isRegistering() being true by the time this returns; otherwise
        // it would pass before the bad answer had come in.
        devices->getOpenAccessToken();
        ASSERT_TRUE(spinUntil([&] { return !devices->isRegistering(); }));
        EXPECT_EQ(devices->tokenData()->token, first.token);
        EXPECT_EQ(devices->deviceId(), first.id);
    }
}

// Without a registration the device has no id and the live channel cannot open: a failed one is tried
// again after 1, 2, 4 … seconds (±50 %) until one succeeds, and the success is announced once.
TEST_F(DeviceAndAccount, aFailedRegistrationIsTriedAgainAfterADoublingBackoffUntilOneSucceeds)
{
    // An error status, an error page that is not JSON, and a 200 whose body lacks fields must all
    // count as failures and lead to a retry.
    const json failures[] = {
        {{"status", 503}, {"body", {{"statusCode", 503}, {"error", "Service Unavailable"}, {"message", "Down."}}}},
        {{"status", 502}, {"body", "<html>Bad Gateway</html>"}},
        {{"status", 200}, {"body", {{"token", "t-2"}}}},
    };
    for (json failure : failures) {
        failure["match"] = {{"path", "^/devices/register$"}};
        failure["times"] = 1;
        server().addFault(failure);
    }
    int announced = 0;
    devices->setRegisteredHandler([&] { ++announced; });
    const auto registrations = [&] { return server().requests({"base", "", "^/devices/register$"}).size(); };
    // Timers that are already pending are counted first, so the planned retry shows up as exactly
    // one more.
    const int otherTimers = clock.pendingTimers();

    EXPECT_EQ(devices->getOpenDeviceAccessToken(), "");
    double backoff = 1.0;
    for (std::size_t failed = 1; failed <= std::size(failures); ++failed, backoff *= 2) {
        // The request is counted before its answer has been handled. Waiting for the retry timer
        // as well keeps the clock from moving before there is a timer to fire.
        ASSERT_TRUE(spinUntil([&] {
            return registrations() == failed && !devices->isRegistering() && clock.pendingTimers() == otherTimers + 1;
        })) << "no retry planned after failure " << failed;
        // Stops just short of the earliest retry. With a backoff of 1 that is 0.49 s, and the 1.01
        // s added below reach 1.50 s, the latest one; with a backoff of 4 it is 1.99 s and then
        // 6.00 s.
        clock.advance(0.5 * backoff - 0.01);
        // This waits in real time, as the manual clock does not move by itself: a retry sent too
        // early needs a moment to arrive.
        spinUntil([] { return false; }, std::chrono::milliseconds(200));
        EXPECT_EQ(registrations(), failed) << "tried again too early after failure " << failed;
        clock.advance(backoff + 0.01);
        ASSERT_TRUE(spinUntil([&] { return registrations() == failed + 1; })) << "not tried again after failure " << failed;
    }
    ASSERT_TRUE(spinUntil([&] { return devices->tokenData().has_value() && announced == 1; }));
    EXPECT_EQ(devices->deviceId(), devices->tokenData()->id);
    // A further doubling would give 8 s, at most 12 s with the spread, so a minute would bring out
    // any retry still planned after the success.
    clock.advance(60.0);
    spinUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(registrations(), std::size(failures) + 1);
    EXPECT_EQ(announced, 1);
}

TEST_F(DeviceAndAccount, aNewIdChangesTheDeviceIdAndARestartStartsFromTheSetting)
{
    registered();
    server().addFault({{"match", {{"path", "^/devices/register$"}}},
                       {"status", 200},
                       {"body", {{"token", "devtok-new"}, {"date", 1700000000.5}, {"id", "65f17000000000000000d0ff"}}},
                       {"times", 1}});
    devices->getOpenAccessToken();
    ASSERT_TRUE(spinUntil([&] { return devices->deviceId() == QString("65f17000000000000000d0ff"); }));

    // The new manager takes the id from the settings but has no token data, so it has to register
    // again; the fault above was good for one answer only.
    makeManager();
    EXPECT_EQ(devices->deviceId(), QString("65f17000000000000000d0ff"));
    EXPECT_FALSE(devices->tokenData().has_value());
    registered();
}

TEST_F(DeviceAndAccount, accountCallsHandTheirCallersTheRightOutcome)
{
    enum class Op { Check, Resend, Update, Upload };
    struct Case {
        const char* name;
        Op op;
        // Runs after the state has been reset and before the call; empty where the starting state
        // will do.
        std::function<void()> arrange;
        std::optional<json> answer;  // a fault's body with status 200 (a text: sent as it is)
        bool success;
        QString text;
        // Whether a request to the operation's own path reached the double; look-ups at the echo
        // service do not count.
        bool sent;
    };
    const QString offline = QStringLiteral("Failed. The Internet connection appears to be offline.");
    // An update needs both the token and the user id; the cases below that lack one of them end
    // before a request is sent.
    const auto signIn = [this] {
        tokens.set(QString::fromLatin1(testsupport::fixture::adaJwt));
        signedIn.set(UserState::Authorized, QString::fromLatin1(adaId));
    };
    // Most answers here carry status 200 even when they describe an error, so the body decides. A
    // check succeeds whatever value `ok` has, whereas a resend needs `sent` to be the boolean
    // true: the text "yes" fails.
    const Case cases[] = {
        {"check offline", Op::Check, [this] { reachable = false; }, std::nullopt, false, offline, false},
        {"check with the echo failing", Op::Check, [] { server().setEcho({{"fail", true}}); }, std::nullopt, false,
         offline, false},
        {"check without an echo service", Op::Check,
         [this] { defaults->remove(settingkeys::kPublicIpServiceUrl); }, std::nullopt, false,
         "This feature needs the Velmora server, which is not set up on this computer.", false},
        {"check of a free address", Op::Check, {}, std::nullopt, true, "Email sent!", true},
        {"check answered ok false", Op::Check, {}, json{{"ok", false}}, true, "Email sent!", true},
        {"check answered ok null", Op::Check, {}, json{{"ok", nullptr}}, true, "Email sent!", true},
        {"check answered with an error", Op::Check, {},
         json{{"statusCode", 400}, {"error", "Bad Request"}, {"message", "Nope."}}, false, "Nope.", true},
        // The log takes the server's message redacted: a secret in it never reaches the log.
        {"check answered with a secret in the error", Op::Check, {},
         json{{"statusCode", 400}, {"error", "Bad Request"}, {"message", "Nope for Bearer sekret-4711."}}, false,
         "Nope for Bearer sekret-4711.", true},
        {"check answered with no JSON", Op::Check, {}, json("<html>"), false, "", true},
        {"check with the connection dropped", Op::Check,
         [] { server().addFault({{"match", {{"path", "^/auth/check-email$"}}}, {"drop", "reset"}}); }, std::nullopt,
         false, "Unable to send email, may be no internet access.", true},
        {"resend offline", Op::Resend, [this] { reachable = false; }, std::nullopt, false, offline, false},
        {"resend sent", Op::Resend, {}, json{{"sent", true}}, true, "Email sent!!", true},
        {"resend already confirmed", Op::Resend, {}, json{{"sent", false}, {"message", "already.confirmed"}}, false,
         "Unable to send email, already confirmed.", true},
        {"resend with sent as text", Op::Resend, {}, json{{"sent", "yes"}}, false,
         "Unable to send email, please try again.", true},
        {"resend answered with a list", Op::Resend, {}, json::array({1}), false, "", true},
        {"update without token", Op::Update, {}, std::nullopt, false, "no user details found.", false},
        {"update without user id", Op::Update, [this] { tokens.set(QStringLiteral("jwt-ada-0001")); }, std::nullopt,
         false, "no user details found.", false},
        {"update of the name", Op::Update, signIn, std::nullopt, true, "Updated profile details.", true},
        {"update answered 200 with no user", Op::Update, signIn,
         json{{"statusCode", 401}, {"error", "Unauthorized"}, {"message", "Invalid token."}}, false, "Invalid token.",
         true},
        {"update answered 400", Op::Update,
         [signIn] {
             // The answer field always goes out with status 200, so a real HTTP 400 has to be
             // arranged as a fault of its own.
             signIn();
             server().addFault({{"match", {{"path", "^/users/"}}}, {"status", 400}, {"body", {{"x", 1}}}});
         },
         std::nullopt, false, "Invalid response status code 400 received.", true},
        {"upload offline", Op::Upload, [this, signIn] { signIn(); reachable = false; }, std::nullopt, false, offline,
         false},
        {"upload of a picture", Op::Upload, signIn, std::nullopt, true, "Updated profile image.", true},
        {"upload answered ok false", Op::Upload, signIn, json{{"ok", false}}, false,
         "Unable to update profile image, please try again.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases share one double and one fixture. Faults, a failing echo, a removed service
        // address, the offline flag and the sign-in from the case before must all be undone here.
        server().reset();
        pointAtDouble();
        reachable = true;
        tokens.set(std::nullopt);
        signedIn.set(UserState::NoProfile);
        if (c.arrange)
            c.arrange();
        // These are regular expressions, used both to place the fault and to find the request
        // afterwards.
        const char* path = c.op == Op::Check    ? "^/auth/check-email$"
                           : c.op == Op::Resend ? "^/auth/resend-email-confirmation$"
                           : c.op == Op::Update ? "^/users/[0-9a-f]+$"
                                                : "^/users/update-profile-image/";
        if (c.answer)
            server().addFault({{"match", {{"service", "base"}, {"path", path}}}, {"status", 200}, {"body", *c.answer}});
        // Capturing starts before the call, so that everything logged on the way to the answer is
        // searched.
        testsupport::LogCapture log;
        Calls<std::pair<bool, QString>> calls;
        const auto record = [&calls](bool ok, QString text) { calls.add({ok, text}); };
        switch (c.op) {
        case Op::Check:
            utils->checkIfEmailIsAlreadyTaken("new@example.test", record);
            break;
        case Op::Resend:
            utils->sendAccountConfirmationEmailAgain("cleo@example.test", record);
            break;
        case Op::Update:
            // This callback also gets the body of the answer, which is dropped so that all four
            // operations can be compared alike.
            utils->updateUserDetails(QVariantMap{{"fullname", "Ada L"}}, Origin::userAction,
                                     [&calls](std::optional<QByteArray>, bool ok, QString text) { calls.add({ok, text}); });
            break;
        case Op::Upload: {
            QImage picture(8, 8, QImage::Format_ARGB32);
            // A new QImage has uninitialised pixels, so it is filled before it is encoded.
            picture.fill(Qt::red);
            utils->uploadProfileImage(picture, record);
            break;
        }
        }
        ASSERT_TRUE(calls.waitForOne());
        EXPECT_EQ(calls.last().first, c.success);
        EXPECT_EQ(calls.last().second, c.text);
        const std::string logged = log.stop();
        // The caller may see the server's message in full, as the expected text shows, but the log
        // must not contain the secret in it.
        EXPECT_EQ(logged.find("sekret-4711"), std::string::npos) << logged;
        // Leaves time for a late request or a second callback, so that the two checks below can
        // notice one.
        spinUntil([] { return false; }, std::chrono::milliseconds(150));
        EXPECT_EQ(!server().requests({"base", "", path}).empty(), c.sent);
        EXPECT_EQ(calls.count(), 1);
    }
}

TEST_F(DeviceAndAccount, theChecksOfAddressesCarryAChecksumTheServerAccepts)
{
    // One address has letters outside ASCII: the checksum has to agree with the bytes the server
    // receives, not just with plain ASCII text.
    for (const char* path : {"^/auth/check-email$", "^/auth/resend-email-confirmation$"}) {
        SCOPED_TRACE(path);
        server().reset();
        Calls<std::pair<bool, QString>> calls;
        const auto record = [&calls](bool ok, QString text) { calls.add({ok, text}); };
        if (std::string(path).find("check") != std::string::npos)
            utils->checkIfEmailIsAlreadyTaken(QStringLiteral("grüße@example.test"), record);
        else
            utils->sendAccountConfirmationEmailAgain(QStringLiteral("cleo@example.test"), record);
        ASSERT_TRUE(calls.waitForOne());
        const json entry = journal(path).at(0);
        EXPECT_EQ(entry.at("checksum").at("ok"), true) << entry.dump();
    }
}

TEST_F(DeviceAndAccount, aSlowEchoNeverHoldsUpTheMainThread)
{
    // The account call and the registration both look up the public address, so both meet this
    // delay.
    server().addFault({{"match", {{"service", "echo"}}}, {"delayMs", 4000}});
    QElapsedTimer sinceLastTick;
    qint64 longestGap = 0;
    QTimer ticker;
    ticker.setInterval(10);
    // The ticker fires only while the main thread's event loop runs. restart() returns the time
    // since the previous tick, so a blocked thread shows up as one long gap.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, sinceLastTick.restart());
    });
    // Started before the ticker, because restart() on a timer that was never started has no
    // defined result.
    sinceLastTick.start();
    ticker.start();

    Calls<std::pair<bool, QString>> calls;
    utils->checkIfEmailIsAlreadyTaken("new@example.test", [&calls](bool ok, QString text) { calls.add({ok, text}); });
    // Starts a registration while the check is still waiting, so both users of the slow look-up
    // are under way together.
    EXPECT_EQ(devices->getOpenDeviceAccessToken(), "");
    ASSERT_TRUE(calls.waitForOne());
    ASSERT_TRUE(spinUntil([&] { return devices->tokenData().has_value() && !devices->isRegistering(); }));
    ticker.stop();
    EXPECT_TRUE(calls.last().first);
    // Generous for a loaded machine; a blocking echo fetch would show a gap of about 4 s.
    EXPECT_LT(longestGap, 2000);
}

// The owners of these services stop the network thread before the services go (the program after its
// termination steps, the fixtures first in their teardown); the thread may live on after them, as the
// program's shared one does. A request still in flight then ends with the stop: its answer reaches none
// of the services that are gone, nor does the request it would have sent next.
TEST_F(DeviceAndAccount, aRequestInFlightWhenTheServicesGoReachesNoneOfThemOnceTheNetworkThreadHasStopped)
{
    // The address look-up that starts the resend is answered late: the resend is in flight meanwhile.
    armFault(server(), {{"delayMs", 10'000}}, "echo", "");
    Calls<bool> calls;
    utils->sendAccountConfirmationEmailAgain(QStringLiteral("ada@example.test"),
                                             [&calls](bool sent, QString) { calls.add(sent); });
    // Goes on only when the look-up has reached the double; stopping earlier could end the test
    // before anything was in flight.
    ASSERT_TRUE(spinUntil([] { return server().requests({"echo"}).size() == 1; }));

    // The network thread stops while the services still exist. They then go in order of use, those
    // that use others before the ones they were given.
    network.stop();
    utils.reset();
    devices.reset();
    checksumKey.reset();
    client.reset();
    utilities.reset();

    // The look-up ended without its answer, as the stop closed its connection.
    const json lookUp = server().waitForRequests({"echo"}, 1, std::chrono::seconds(20)).at(0);
    // The default of false makes an entry without this mark fail too.
    EXPECT_TRUE(lookUp.value("closedWithoutAnswer", false)) << lookUp.dump();
    // A request cut off by the stop must not call back, not even to report a failure.
    EXPECT_EQ(calls.count(), 0);
    EXPECT_TRUE(allRequests().empty()) << allRequests().dump();
}
