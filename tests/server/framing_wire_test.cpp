// The REST framing against the double: what reaches the server, and what the callers get back.
#include "redirectcases.h"
#include "server/redirectrule.h"
#include "wiresupport.h"

#include <QCryptographicHash>
#include <QJsonObject>

#include <cstring>
#include <future>
#include <new>

using namespace velmora;
using namespace velmora::server;
using namespace velmora::server::testing;
using testsupport::fixture::adaId;

namespace {

// Selects which RestClient call the switch in the first test makes for a row.
enum class Helper { Post, Update, Delete, GetByFlag, ByMethod, Multipart };

// One call and what the server must have received for it. Which inputs matter depends on the
// helper: callerHeaders is passed on for GetByFlag and ByMethod, while Post, Update and Delete
// take no headers from the row. The path is also used as an anchored pattern to find the journal
// entry.
struct FramingCase {
    const char* name;
    Helper helper;
    std::optional<QString> token;
    QVariantMap parameter;
    HeaderList callerHeaders;
    const char* method;
    const char* rawPath;
    // json::object() is something else than nothing: it expects the two bytes of an empty JSON
    // object on the wire.
    std::optional<json> body;  // nothing: no body at all
    std::map<std::string, std::string> present;
    std::vector<std::string> absent;
};

}  // namespace

class Framing : public ServerWire {};

// Each row makes one call against a freshly reset double, waits for its completion, and then
// compares the one journal entry for the path with the row.
TEST_F(Framing, eachHelperPutsItsMethodBodyAndHeadersOnTheWire)
{
    const std::string ip = testsupport::fixture::publicIp;
    const QString userPath = QStringLiteral("users");
    // The rows pin how an empty dictionary is treated: POST sends it as {}, PUT sends no body. GET
    // sends no body even when given a dictionary, so page=2 never leaves the client.
    const FramingCase cases[] = {
        {"post with token", Helper::Post, QString("jwt-ada-0001"), {{"identifier", "x@example.test"}}, {}, "POST",
         "/auth/local", json{{"identifier", "x@example.test"}},
         {{"Authorization", "Bearer jwt-ada-0001"}, {"X-Forwarded-For", ip}, {"Content-Type", "Application/json"}},
         {}},
        {"post without token", Helper::Post, std::nullopt, {}, {}, "POST", "/auth/local", json::object(),
         {{"Content-Type", "Application/json"}}, {"Authorization"}},
        {"put of an empty dictionary", Helper::Update, QString("jwt-ada-0001"), {}, {}, "PUT",
         "/users/65f1a0000000000000000001", std::nullopt, {{"Authorization", "Bearer jwt-ada-0001"}}, {}},
        {"put of a field", Helper::Update, QString("jwt-ada-0001"), {{"fullname", "Ada L"}}, {}, "PUT",
         "/users/65f1a0000000000000000001", json{{"fullname", "Ada L"}}, {}, {}},
        {"delete", Helper::Delete, QString("jwt-ada-0001"), {}, {}, "DELETE", "/teams-custom/65f1b0000000000000000001",
         std::nullopt, {{"Content-Type", "Application/json"}, {"X-Forwarded-For", ip}}, {"RequesterTimeZone"}},
        {"get drops its dictionary", Helper::GetByFlag, std::nullopt, {{"page", 2}}, {{"Authorization", "Bearer jwt-ada-0001"}},
         "GET", "/users/me", std::nullopt, {{"Content-Type", "Application/json"}}, {}},
        {"method put is sent upper-case with its body", Helper::ByMethod, std::nullopt, {{"fullname", "Ada"}},
         {{"Authorization", "Bearer jwt-ada-0001"}}, "PUT", "/users/65f1a0000000000000000001",
         json{{"fullname", "Ada"}}, {}, {}},
        {"caller's content type replaced, authorization kept", Helper::ByMethod, std::nullopt, {},
         {{"Content-Type", "text/plain"}, {"Authorization", "Bearer mine"}}, "POST", "/auth/local", json::object(),
         {{"Content-Type", "Application/json"}, {"Authorization", "Bearer mine"}}, {}},
    };
    for (const FramingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Several rows share a path such as /auth/local, so an entry left by an earlier row would
        // break the count of one below.
        server().reset();
        // A row without a token clears the stored one, so an Authorization header in it can come
        // from the caller's headers alone.
        tokens.set(c.token);
        Calls<RawOutcome> calls;
        switch (c.helper) {
        case Helper::Post:
            client->postRequestTo(url("auth/local"), Origin::background, c.parameter, recordInto(calls));
            break;
        case Helper::Update:
            client->updateRequestTo(url(userPath, {adaId}), Origin::background, c.parameter, recordInto(calls));
            break;
        case Helper::Delete:
            client->deleteRequestTo(url("teams-custom", {"65f1b0000000000000000001"}), Origin::background, recordInto(calls));
            break;
        case Helper::GetByFlag:
            client->executeHTTPCall(url("users/me"), Origin::background, false, c.callerHeaders, c.parameter, recordInto(calls));
            break;
        case Helper::ByMethod:
            // The method is passed in lower case while the journal is compared with the upper-case
            // name from the row, so the conversion has to happen in the client.
            client->executeHTTPCall(std::string(c.method) == "PUT" ? url(userPath, {adaId}) : url("auth/local"), Origin::background,
                                    std::string(c.method) == "PUT" ? QStringLiteral("put") : QStringLiteral("post"),
                                    c.callerHeaders, c.parameter, recordInto(calls));
            break;
        case Helper::Multipart:
            break;
        }
        ASSERT_TRUE(calls.waitForOne());
        const json entries = journal(std::string("^") + c.rawPath + "$");
        // A count of one also rules out a repeated request. The assertion guards the at(0) that
        // follows.
        ASSERT_EQ(entries.size(), 1u);
        const json& entry = entries.at(0);
        EXPECT_EQ(entry.at("method"), c.method);
        EXPECT_EQ(entry.at("path"), c.rawPath);
        if (c.body) {
            EXPECT_EQ(entry.at("body").at("json"), *c.body);
        } else {
            // The raw size is checked instead of the parsed JSON, because an empty object or null
            // would also be a body.
            EXPECT_EQ(entry.at("body").at("size"), 0);
        }
        // The delete row is left out because it lists RequesterTimeZone among its absent headers.
        if (c.helper != Helper::Delete)
            EXPECT_TRUE(headerOf(entry, "RequesterTimeZone").has_value());
        // headerOf gives an optional, so a missing header fails this comparison just as a wrong
        // value does.
        for (const auto& [name, value] : c.present)
            EXPECT_EQ(headerOf(entry, name), value) << name;
        for (const std::string& name : c.absent)
            EXPECT_FALSE(headerOf(entry, name).has_value()) << name;
        EXPECT_EQ(calls.count(), 1);
    }
}

TEST_F(Framing, multipartCarriesTheDataPartAndTheFileByteForByte)
{
    // The first eight bytes include a high byte, a CR LF pair and a control character, which a
    // text conversion would damage. With the 5000 bytes after them the file is 5008 bytes long.
    const QByteArray picture = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(5000, 'p');
    for (const bool withFile : {false, true}) {
        SCOPED_TRACE(withFile ? "with a file" : "without a file");
        server().reset();
        Calls<std::pair<bool, QByteArray>> calls;
        std::optional<MultipartFile> file;
        if (withFile)
            file = MultipartFile{QStringLiteral("me.png"), picture};
        client->executeMultiplartDataRequest(
            url("auth/local/register"), Origin::background, {{"username", "new@example.test"}, {"email", "new@example.test"}}, file,
            {{"X-Extra", "1"}}, [&calls](bool ok, QByteArray body, QString) { calls.add({ok, body}); });
        ASSERT_TRUE(calls.waitForOne());
        EXPECT_TRUE(calls.last().first);
        const json entry = journal("^/auth/local/register$").at(0);
        const json& parts = entry.at("body").at("parts");
        // The data part comes first in both rounds; the file adds a second part behind it.
        ASSERT_EQ(parts.size(), withFile ? 2u : 1u);
        EXPECT_EQ(parts.at(0).at("name"), "data");
        // The call names username before email, yet the text has email first: the keys are written
        // in sorted order, which makes an exact text comparison possible.
        EXPECT_EQ(parts.at(0).at("text"), R"({"email":"new@example.test","username":"new@example.test"})");
        if (withFile) {
            EXPECT_EQ(parts.at(1).at("name"), "files.profileimage");
            EXPECT_EQ(parts.at(1).at("filename"), "me.png");
            EXPECT_EQ(parts.at(1).at("contentType"), "image/jpg");
            // Comparing digests shows that all 5008 bytes arrived unchanged without putting binary
            // data into a failure message.
            EXPECT_EQ(parts.at(1).at("sha256"),
                      QCryptographicHash::hash(picture, QCryptographicHash::Sha256).toHex().toStdString());
        }
        const QByteArray raw = QByteArray::fromBase64(QByteArray::fromStdString(entry.at("body").at("base64")));
        const std::string contentType = *headerOf(entry, "Content-Type");
        // "boundary=" is nine characters long, so adding 9 lands on the first character of the
        // value. The rest of the header is taken as the boundary, which holds as long as boundary
        // is its last parameter and is not quoted.
        const std::string boundary = contentType.substr(contentType.find("boundary=") + 9);
        // The ending is checked on the raw bytes, since the parsed parts no longer show the
        // delimiters. The body must end right after the two closing dashes.
        EXPECT_TRUE(raw.endsWith(QByteArray::fromStdString("\r\n--" + boundary + "--")));
        EXPECT_EQ(headerOf(entry, "X-Extra"), "1");
        // Multipart requests carry neither the forwarded address nor the time zone, unlike the
        // JSON helpers. The caller's own X-Extra header does go through.
        EXPECT_FALSE(headerOf(entry, "X-Forwarded-For").has_value());
        EXPECT_FALSE(headerOf(entry, "RequesterTimeZone").has_value());
    }
}

// Sends the same path through the status-checked and the raw completion, with the double's answer
// replaced for each row.
TEST_F(Framing, completionKindsJudgeTheAnswerAsTheyShould)
{
    struct Case {
        const char* name;
        json fault;
        bool statusChecked;
        bool expectBody;
        std::optional<int> expectStatusError;
    };
    // The checked completion accepts 200 and nothing else in this table: even 201 and 204 become
    // status errors, and the error body of a 400 is not handed over. The raw completion passes a
    // 500 on with its body and no error.
    const Case cases[] = {
        {"checked 200", {{"status", 200}, {"body", {{"a", 1}}}}, true, true, std::nullopt},
        {"checked 201", {{"status", 201}, {"body", {{"a", 1}}}}, true, false, 201},
        {"checked 204", {{"status", 204}, {"body", ""}}, true, false, 204},
        {"checked 400 with an error body",
         {{"status", 400}, {"body", {{"statusCode", 400}, {"error", "Bad Request"}, {"message", "No."}}}}, true, false, 400},
        {"checked 500", {{"status", 500}, {"body", "oops"}}, true, false, 500},
        {"raw 500 with a body", {{"status", 500}, {"body", "oops"}}, false, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server().clearFaults();
        // The rows are const, so the match and the number of uses are added to a copy.
        json fault = c.fault;
        fault["match"] = {{"service", "base"}, {"path", "^/users/me$"}};
        fault["times"] = 1;
        server().addFault(fault);
        Calls<RawOutcome> calls;
        // The status-checked kind is reached with a GET and the raw kind with a POST. Both hit
        // /users/me, where the injected fault supplies the answer.
        if (c.statusChecked)
            client->executeHTTPCall(url("users/me"), Origin::background, false, {}, std::nullopt, recordInto(calls));
        else
            client->postRequestTo(url("users/me"), Origin::background, {}, recordInto(calls));
        ASSERT_TRUE(calls.waitForOne());
        const RawOutcome outcome = calls.last();
        EXPECT_EQ(outcome.body.has_value(), c.expectBody);
        if (c.expectStatusError) {
            // Asserted first because the next two checks reach into the optional.
            ASSERT_TRUE(outcome.error);
            EXPECT_EQ(outcome.error->kind, RestError::Kind::Status);
            // The sentence carries the number, for example "Invalid response status code 201
            // received." for the second row.
            EXPECT_EQ(outcome.error->description,
                      QStringLiteral("Invalid response status code %1 received.").arg(*c.expectStatusError));
        } else {
            EXPECT_FALSE(outcome.error);
        }
        EXPECT_EQ(calls.count(), 1);
    }
}

TEST_F(Framing, transportFailuresReachTheCallerOnce)
{
    RestClientOptions options;
    // The slow row answers after 3000 ms, so a limit of 1000 ms ends the call about two seconds
    // before the answer could come.
    options.timeoutMs = 1000;
    // The options are taken at construction, so the fixture's client is replaced before the first
    // request.
    makeClient(options);
    struct Case {
        const char* name;
        json fault;
    };
    const Case cases[] = {{"dropped connection", {{"drop", "reset"}}}, {"answer too slow", {{"delayMs", 3000}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server().clearFaults();
        json fault = c.fault;
        fault["match"] = {{"service", "base"}, {"path", "^/auth/local$"}};
        // No number of uses is given here; clearFaults at the top of the next round takes the
        // fault away.
        server().addFault(fault);
        Calls<RawOutcome> calls;
        client->postRequestTo(url("auth/local"), Origin::background, {}, recordInto(calls));
        ASSERT_TRUE(calls.waitForOne());
        ASSERT_TRUE(calls.last().error);
        EXPECT_EQ(calls.last().error->kind, RestError::Kind::Transport);
        EXPECT_FALSE(calls.last().body);
        // The pause leaves time for a second completion, such as one from the aborted reply,
        // before the count is checked.
        QThread::msleep(100);
        EXPECT_EQ(calls.count(), 1);
    }
}

TEST_F(Framing, aClientEndedWhileItsRequestWaitsForThePublicAddressLeavesTheRequestToFinishAlone)
{
    // The request first asks the echo service for the public address. Holding that answer back for
    // 500 ms leaves the request waiting while the client is destroyed below.
    server().addFault({{"match", {{"service", "echo"}}}, {"delayMs", 500}, {"times", 1}});
    Calls<RawOutcome> calls;
    client->postRequestTo(url("auth/local"), Origin::background, {}, recordInto(calls));
    client.reset();
    // Once the address comes the request goes out and is answered, with nothing of the client left.
    ASSERT_TRUE(calls.waitForOne());
    EXPECT_EQ(journal("^/auth/local$").size(), 1u);
}

TEST_F(Framing, aClientEndedWhileItsMultipartRequestWaitsForTheNetworkThreadLeavesTheRequestToFinishAlone)
{
    // The client lives in storage the test scribbles over once it has ended, so that a queued request
    // that still reached into it would find garbage instead of the old values.
    alignas(RestClient) std::byte storage[sizeof(RestClient)];
    // Built by placement new, so nothing destroys it automatically: the test calls the destructor
    // itself further down, and the storage must keep the alignment of RestClient.
    auto* ending = new (storage) RestClient(network, *defaults, tokens, *utilities);
    std::promise<void> release;
    // This task blocks the network thread and has to be queued before the request, so that the
    // request stays behind it. A shared_future is used because it can be copied, which also makes
    // the lambda copyable.
    network.async([held = release.get_future().share()] { held.wait(); });
    Calls<bool> calls;
    ending->executeMultiplartDataRequest(url("auth/local/register"), Origin::background,
                                         {{"username", "new@example.test"}}, std::nullopt, {}, [&calls](bool ok, QByteArray, QString) { calls.add(ok); });
    // The order matters: the client ends, its bytes are overwritten, and then the network thread
    // is let go. Releasing earlier would let the queued request run while the old values were
    // still readable.
    ending->~RestClient();
    std::memset(storage, 0xA5, sizeof storage);
    release.set_value();
    ASSERT_TRUE(calls.waitForOne());
    EXPECT_TRUE(calls.last());
    EXPECT_EQ(journal("^/auth/local/register$").size(), 1u);
}

// A request marked to go once, whose connection closes after the server read it: nothing sends it again,
// and the caller hears that it may have gone through.
TEST_F(Framing, aRequestMarkedOnceIsSentOnceAndALostAnswerIsUnconfirmed)
{
    enum class Entry { Post, CheckedPost, Multipart };
    struct Case {
        const char* name;
        Entry entry;
        json fault;
    };
    // The drops differ in when the connection ends: closed, reset, or cut in the middle of the
    // answer. In each case the request has been read, so the client cannot tell whether it took
    // effect.
    const Case cases[] = {
        {"raw post, closed", Entry::Post, {{"drop", "close"}}},
        {"raw post, reset", Entry::Post, {{"drop", "reset"}}},
        {"status-checked post, closed", Entry::CheckedPost, {{"drop", "close"}}},
        {"status-checked post, answer cut off", Entry::CheckedPost, {{"drop", "midBody"}, {"body", {{"ok", true}}}}},
        {"multipart, closed", Entry::Multipart, {{"drop", "close"}}},
        {"multipart, reset", Entry::Multipart, {{"drop", "reset"}}},
    };
    // The expected sentence comes from RestError itself, so a change of wording needs no change
    // here.
    const QString unconfirmed = RestError::unconfirmed(0).description;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server().reset();
        armFault(server(), c.fault, "base", "^/auth/local/register$");  // in force until the reset
        Calls<std::optional<RestError>> calls;
        // Just the error is kept; a success records an empty optional and fails the assertion
        // below.
        const auto record = [&calls](std::optional<QByteArray>, std::optional<RestError> error) { calls.add(error); };
        const auto target = url("auth/local/register");
        switch (c.entry) {
        case Entry::Post:
            client->postRequestTo(target, Origin::background, {{"email", "new@example.test"}}, record, Delivery::Once);
            break;
        case Entry::CheckedPost:
            client->executeHTTPCall(target, Origin::background, true, {}, QVariantMap{{"email", "new@example.test"}},
                                    record, Delivery::Once);
            break;
        case Entry::Multipart:
            client->executeMultiplartDataRequest(
                target, Origin::background, {{"email", "new@example.test"}}, std::nullopt, {},
                [&calls](bool ok, QByteArray, QString failure) {
                    // The multipart callback reports a flag and a text, not a RestError. The text
                    // is wrapped in one so that all entries share a recorder, and its kind is a
                    // mere default, which is why the kind check below skips multipart.
                    calls.add(ok ? std::nullopt : std::optional<RestError>(RestError{{}, 0, failure}));
                },
                Delivery::Once);
            break;
        }
        ASSERT_TRUE(calls.waitForOne());
        ASSERT_TRUE(calls.last());
        if (c.entry != Entry::Multipart)
            EXPECT_EQ(calls.last()->kind, RestError::Kind::Unconfirmed);
        EXPECT_EQ(calls.last()->description, unconfirmed);
        // Leaves time for a resend to reach the server, where the count of all requests would show
        // it.
        QThread::msleep(300);
        EXPECT_EQ(allRequests().size(), 1u) << allRequests().dump();
        EXPECT_EQ(calls.count(), 1);
    }
}

TEST_F(Framing, aRequestMarkedOnceThatNeverReachedTheServerIsAPlainTransportFailure)
{
    // With the listener down no connection comes about, so the request cannot have taken effect.
    // Even with Delivery::Once that must be a plain transport failure and not an unconfirmed one.
    server().setListenerUp("base", false);
    Calls<RawOutcome> calls;
    client->postRequestTo(url("auth/local/register"), Origin::background, {}, recordInto(calls), Delivery::Once);
    ASSERT_TRUE(calls.waitForOne());
    // Brought up again before the error is examined, since a failing ASSERT returns at once and
    // would leave the listener down.
    server().setListenerUp("base", true);
    ASSERT_TRUE(calls.last().error);
    EXPECT_EQ(calls.last().error->kind, RestError::Kind::Transport);
}

TEST_F(Framing, multipartAnswersAreHandedOverWhateverTheStatus)
{
    // A 400 still counts as completed for multipart: the flag is true and the body "refused" is
    // handed over, so callers have to judge the content themselves.
    server().addFault({{"match", {{"path", "^/auth/local/register$"}}}, {"status", 400}, {"body", "refused"}});
    Calls<std::tuple<bool, QByteArray, QString>> calls;
    client->executeMultiplartDataRequest(url("auth/local/register"), Origin::background, {}, std::nullopt, {},
                                         [&calls](bool ok, QByteArray body, QString failure) {
                                             calls.add({ok, body, failure});
                                         });
    ASSERT_TRUE(calls.waitForOne());
    EXPECT_TRUE(std::get<0>(calls.last()));
    EXPECT_EQ(std::get<1>(calls.last()), "refused");
}

TEST_F(Framing, offlineMultipartCompletesBeforeReturningAndSendsNothing)
{
    RestClientOptions options;
    // The reachability check is replaced by one that says offline, so no real network state
    // matters.
    options.reachable = [] { return false; };
    makeClient(options);
    // A plain counter is enough, and the test does not wait: the callback has to run before
    // executeMultiplartDataRequest returns, or the count of 1 below fails.
    int calls = 0;
    QString failure;
    client->executeMultiplartDataRequest(url("auth/local/register"), Origin::background, {}, std::nullopt, {},
                                         [&](bool ok, QByteArray, QString text) {
                                             ++calls;
                                             EXPECT_FALSE(ok);
                                             failure = text;
                                         });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(failure, "Failed. The Internet connection appears to be offline.");
    // A request sent in spite of the failure would need a moment to arrive, so the journal is read
    // after a pause.
    QThread::msleep(200);
    EXPECT_TRUE(allRequests().empty());
}

TEST_F(Framing, unusableSettingsFailAtOnceAndSendNothing)
{
    // The caller may show the sentence to the user: it says what is missing, not which setting (the log does).
    for (const char* base : {"", "http://192.168.1.20", "https://api.example/v1", "::not a url::"}) {
        SCOPED_TRACE(base);
        // The setting is changed under the existing client and the address is built again in each
        // round, so the new value takes effect without a new client.
        defaults->setValue(settingkeys::kServerBaseUrl, QString::fromLatin1(base));
        Calls<RawOutcome> calls;
        client->postRequestTo(url("auth/local"), Origin::background, {}, recordInto(calls));
        ASSERT_TRUE(calls.waitForOne());
        ASSERT_TRUE(calls.last().error);
        EXPECT_EQ(calls.last().error->kind, RestError::Kind::Settings);
        // All four bases lead to the same sentence, whether the address is empty, lacks https,
        // carries a path or is no URL.
        EXPECT_EQ(calls.last().error->description, serverNotSetUpMessage());
    }
    EXPECT_TRUE(allRequests().empty());
    // The echo service must be untouched as well: the call fails before the public address is
    // looked up.
    EXPECT_TRUE(allRequests("echo").empty());
}

TEST_F(Framing, aBodyJsonCannotHoldFailsTheCall)
{
    Calls<RawOutcome> calls;
    // JSON has no notation for NaN. The call must fail with a request error instead of sending
    // null or leaving the field out.
    client->postRequestTo(url("auth/local"), Origin::background, {{"score", std::nan("")}}, recordInto(calls));
    ASSERT_TRUE(calls.waitForOne());
    ASSERT_TRUE(calls.last().error);
    EXPECT_EQ(calls.last().error->kind, RestError::Kind::Request);
    EXPECT_TRUE(allRequests().empty());
}

TEST_F(Framing, theForwardedAddressIsLeftOutWhileTheEchoFails)
{
    // The look-up fails, but the request must not: it goes out without X-Forwarded-For.
    server().setEcho({{"fail", true}});
    Calls<RawOutcome> calls;
    client->postRequestTo(url("auth/local"), Origin::background, {}, recordInto(calls));
    ASSERT_TRUE(calls.waitForOne());
    EXPECT_FALSE(headerOf(journal("^/auth/local$").at(0), "X-Forwarded-For").has_value());
}

TEST_F(Framing, theCountryLookUpHandsOverAnObjectOrNothing)
{
    struct Case {
        const char* name;
        json behaviour;
        std::optional<std::string> country;
    };
    // An answer that is text and not an object, and a failed look-up, both reach the caller as
    // nothing, so callers need one check for the two.
    const Case cases[] = {
        {"default answer", {{"answer", "default"}}, std::string("DE")},
        {"no object", {{"answer", "just text"}}, std::nullopt},
        {"failure", {{"fail", true}}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server().reset();
        server().setGeo(c.behaviour);
        Calls<std::optional<QJsonObject>> calls;
        utilities->getCountry([&calls](std::optional<QJsonObject> answer) { calls.add(answer); });
        ASSERT_TRUE(calls.waitForOne());
        EXPECT_EQ(calls.last().has_value(), c.country.has_value());
        if (c.country)
            EXPECT_EQ(calls.last()->value("country_code").toString().toStdString(), *c.country);
        // The request is looked for in the journal in every row, the failing one included, so an
        // empty result cannot come from a look-up that was never made.
        const json entry = server().waitForRequests({"geo"}, 1, std::chrono::seconds(10)).at(0);
        EXPECT_EQ(entry.at("path"), "/v1");
        EXPECT_EQ(entry.at("query").at("api_key"), testsupport::fixture::geoKey);
    }
}

TEST_F(Framing, aStoppedNetworkThreadRunsNoCompletionOfTheRequestsItAborts)
{
    server().addFault({{"match", {{"service", "base"}, {"path", "^/auth/local$"}}}, {"hang", true}, {"times", 1}});
    // Declared outside the block so that it outlives the thread, the client and the utilities, any
    // of which might still run the recorder.
    Calls<RawOutcome> calls;
    {
        // The test uses a thread of its own because it stops it, which would disable the
        // fixture's. Declared first, the thread is destroyed last, after the services that hold a
        // reference to it.
        auto thread = std::make_unique<NetworkThread>();
        auto ownUtilities = std::make_unique<ServerUtilities>(*thread, *defaults);
        auto ownClient = std::make_unique<RestClient>(*thread, *defaults, tokens, *ownUtilities, RestClientOptions{});
        ownClient->postRequestTo(url(QStringLiteral("auth/local")), Origin::background, {}, recordInto(calls));
        // The request must have reached the server before the thread stops. Otherwise there would
        // be nothing to abort and the final count of 0 would prove nothing.
        ASSERT_EQ(journal("^/auth/local$").size(), 1u);
        // The thread stops first, as owners tear down; then the services go.
        thread->stop();
        ownClient.reset();
        ownUtilities.reset();
    }
    // The condition never holds, so the event loop runs for the full 300 ms and would deliver a
    // completion that had been queued.
    spinUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(calls.count(), 0);
}

TEST_F(Framing, aRequestStillWaitingForTheNetworkThreadGoesOutAfterItsClientAndUtilitiesAreGone)
{
    Calls<RawOutcome> calls;
    auto thread = std::make_unique<NetworkThread>();
    std::promise<void> gate;
    // Queued first, this task keeps the network thread busy, so the request posted below cannot
    // start before the gate opens.
    thread->async([opened = gate.get_future().share()] { opened.wait(); });
    auto ownUtilities = std::make_unique<ServerUtilities>(*thread, *defaults);
    auto ownClient = std::make_unique<RestClient>(*thread, *defaults, tokens, *ownUtilities, RestClientOptions{});
    ownClient->postRequestTo(url(QStringLiteral("auth/local")), Origin::background, {}, recordInto(calls));
    // The client goes before the utilities because it holds a reference to them. At this point the
    // request exists just as a task queued on the thread.
    ownClient.reset();
    ownUtilities.reset();

    // The request now runs with both objects gone, so it must own what it needs. The checks below
    // expect it to arrive once and its answer to reach the recorder.
    gate.set_value();
    EXPECT_EQ(journal("^/auth/local$").size(), 1u);
    ASSERT_TRUE(calls.waitForOne());
    EXPECT_TRUE(calls.last().body.has_value());
}

TEST_F(Framing, aRedirectIsFollowedOnlyWithinTheOriginSoTheTokenGoesNowhereElse)
{
    // A stored token gives the request something that must not travel to another origin.
    tokens.set(QString("jwt-ada-0001"));
    const auto& urls = server().urls();
    // The cases are built from the double's own base address and from its collect address, a
    // second origin that records whatever reaches it.
    for (const auto& c : velmora::testing::redirectCases(urls.base, urls.collect, "/users/me")) {
        SCOPED_TRACE(c.name());
        server().reset();
        // The fault stays armed until the next reset, so a followed redirect to the same path
        // meets it again. That is why the count below is at least two and not exactly two.
        armFault(server(), {{"status", c.status}, {"headers", {{"Location", c.location}}}}, "base", "^/users/me$");
        Calls<RawOutcome> calls;
        client->executeHTTPCall(url("users/me"), Origin::background, false, {}, std::nullopt, recordInto(calls));
        ASSERT_TRUE(calls.waitForOne());
        // Checked for every case before the branches part, the same-origin ones included.
        EXPECT_EQ(allRequests("collect").size(), 0u);
        if (c.sameOrigin) {
            EXPECT_GE(journal("^/users/me$", 2).size(), 2u);
            continue;
        }
        ASSERT_TRUE(calls.last().error);
        EXPECT_EQ(calls.last().error->description, kRedirectRefusedMessage);
        // A refused redirect ends the call after the first request, with no second attempt at the
        // original address.
        EXPECT_EQ(allRequests().size(), 1u);
    }
}
