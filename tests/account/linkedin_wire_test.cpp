// Sign-in with LinkedIn against the double's OAuth pages: the test plays the browser (no redirects followed:
// authorize, its 302 to the redirect page, the callback URL handed to the router).
#include "../server/redirectcases.h"
#include "../server/wiresupport.h"

#include "account/linkedinloginprovider.h"
#include "account/linkedinsettings.h"
#include "account/oauthcallbackrouter.h"
#include "signinpagedouble.h"
#include "foundation/manualclock.h"
#include "platform/fake/fakesecretstore.h"
#include "server/checksumkey.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QUrlQuery>

using namespace velmora;
using namespace velmora::server;
using namespace velmora::server::testing;
namespace fixture = testsupport::fixture;

namespace {
// An even number of characters is needed; the settings check at the end of the file refuses "a4e".
const QString pairs = QStringLiteral("a4e3");

// Records, for every write, how many e-mail reads the double had seen by then.
class WatchedSecrets final : public platform::FakeSecretStore {
public:
    // May be left unset, in which case each write records 0.
    std::function<size_t()> emailReads;
    std::vector<size_t> readsAtWrite;
    void write(const QString& key, const QByteArray& secret, WriteCompletion done) override
    {
        // The count is taken before the write is passed on, so it tells what the double had seen
        // when the write began, not when it completed.
        readsAtWrite.push_back(emailReads ? emailReads() : 0);
        FakeSecretStore::write(key, secret, std::move(done));
    }
};

// A flat copy of a RegisterResult that can be kept and compared. `info` is filled only after a
// successful social sign-in and `message` only otherwise.
struct Outcome {
    RegisterResult::Kind kind = RegisterResult::Kind::failure;
    QString message;
    UserInfo info;
};
}  // namespace

class LinkedInSignIn : public ServerWire {
protected:
    void SetUp() override
    {
        ServerWire::SetUp();
        const auto& urls = server().urls();
        defaults->setValues({{linkedinkeys::kAuthBaseUrl, QString::fromStdString(urls.liWww)},
                             {linkedinkeys::kApiBaseUrl, QString::fromStdString(urls.liApi)},
                             {linkedinkeys::kAdminWebBaseUrl, QString::fromStdString(urls.admin)},
                             {linkedinkeys::kClientId, QString::fromLatin1(fixture::linkedInClientId)}});
        // The client secret goes into the secret store and is absent from the settings file.
        // Inserting into the map directly bypasses write(), so `readsAtWrite` stays empty until
        // the provider stores its token.
        secrets.secrets.insert(linkedinkeys::kClientSecret, fixture::linkedInClientSecret);
        secrets.secrets.insert(linkedinkeys::kSocialPasswordSubstitutions, pairs.toUtf8());
        // The double is asked at the moment of each write, not now; the anchored pattern keeps
        // other LinkedIn requests out of the count.
        secrets.emailReads = [this] { return server().requests({"liApi", "", "^/v2/emailAddress$"}).size(); };
        checksumKey = std::make_unique<ChecksumKey>(*defaults, &secrets);
        settings = std::make_unique<LinkedInSettings>(*defaults, &secrets);
        // load() has to come before config(): the secret and the substitutions are only in the
        // store here, and a configuration without them is refused.
        settings->load();
        const auto config = settings->config();
        // The next statement dereferences the configuration, so a refused one must stop the set-up
        // here, with its error as the message.
        ASSERT_TRUE(config) << config.error.toStdString();
        provider = std::make_shared<LinkedinLoginProvider>(
            LinkedInServices{*client, *checksumKey, secrets, router, browser, clock}, *config);
    }

    void start()
    {
        // The browser double is kept across attempts, so the check compares with the count before
        // the call rather than with 1.
        const qsizetype before = browser.opened.size();
        // Outcomes are appended and never overwritten, so an attempt that reported its end twice
        // would show up as a second entry.
        provider->registerUser([this](RegisterResult result) {
            Outcome outcome{result.kind(), {}, {}};
            if (result.kind() == RegisterResult::Kind::socialLoginSuccess)
                outcome.info = *result.userInfo();
            else
                outcome.message = result.message();
            outcomes.push_back(outcome);
        });
        // No event loop runs between the call and this check: registerUser() must open the page
        // before it returns.
        ASSERT_EQ(browser.opened.size(), before + 1);
    }

    // True as soon as any outcome is there. A test that makes several attempts has to clear
    // `outcomes` before each one, or the previous result satisfies the wait at once.
    bool finished() { return spinUntil([this] { return !outcomes.empty(); }); }
    size_t tokenRequests() { return server().requests({"liWww", "", "^/uas/oauth2/accessToken$"}).size(); }

    // Members are destroyed in reverse order, so the fixture lets go of the provider before the
    // secrets, router, browser and clock it was built with.
    WatchedSecrets secrets;
    std::unique_ptr<ChecksumKey> checksumKey;
    std::unique_ptr<LinkedInSettings> settings;
    OAuthCallbackRouter router;
    velmora::testing::SignInPageDouble browser;
    ManualClock clock;
    std::shared_ptr<LinkedinLoginProvider> provider;
    std::vector<Outcome> outcomes;
};

// Follows one attempt through all its steps: the authorize page with its query, the callback with
// the code, the exchange of the code for a token, the storing of the token, and then the two reads
// made with it.
TEST_F(LinkedInSignIn, aGrantedSignInReadsTheAddressAndNameWithTheStoredToken)
{
    start();
    const QUrlQuery authorize(browser.opened.at(0));
    EXPECT_EQ(authorize.queryItemValue("response_type"), "code");
    EXPECT_EQ(authorize.queryItemValue("client_id"), fixture::linkedInClientId);
    // Fully decoded, because the address and the comma-separated scope may be percent-encoded
    // inside the query.
    EXPECT_EQ(authorize.queryItemValue("redirect_uri", QUrl::FullyDecoded),
              QString::fromStdString(server().urls().admin) + "/oauth-redirect.html");
    EXPECT_EQ(authorize.queryItemValue("scope", QUrl::FullyDecoded), "r_emailaddress,r_liteprofile");
    const QString state = authorize.queryItemValue("state");
    // The state ties a callback to the attempt that opened the page. The anchors demand exactly 20
    // letters or digits.
    EXPECT_TRUE(QRegularExpression("^[A-Za-z0-9]{20}$").match(state).hasMatch()) << state.toStdString();

    // The inner call fetches the authorize page and returns the callback address it leads to; the
    // outer one delivers that address as the sign-in window would.
    browser.callback(browser.callbackFromAuthorize());
    ASSERT_TRUE(finished());
    ASSERT_EQ(outcomes.at(0).kind, RegisterResult::Kind::socialLoginSuccess) << outcomes.at(0).message.toStdString();
    EXPECT_EQ(outcomes.at(0).info.userName, "fay@example.test");
    EXPECT_EQ(outcomes.at(0).info.fullName, "Fay Example");
    EXPECT_EQ(outcomes.at(0).info.token, "li-at-0001");
    EXPECT_GE(browser.closes, 1);
    EXPECT_FALSE(router.isWaiting());

    const json token = server().requests({"liWww", "", "^/uas/oauth2/accessToken$"}).at(0).at("body").at("form");
    EXPECT_EQ(token.at("grant_type"), "authorization_code");
    EXPECT_EQ(token.at("code"), "li-code-0001");
    EXPECT_EQ(token.at("client_id"), fixture::linkedInClientId);
    EXPECT_EQ(token.at("client_secret"), fixture::linkedInClientSecret);
    // The token request must repeat the redirect address of the authorize request; OAuth has the
    // server compare the two.
    EXPECT_EQ(token.at("redirect_uri"), server().urls().admin + "/oauth-redirect.html");

    const json email = server().requests({"liApi", "", "^/v2/emailAddress$"}).at(0);
    // The whole query object is compared, so an extra or missing parameter fails as well.
    EXPECT_EQ(email.at("query"), (json{{"q", "members"}, {"projection", "(elements*(handle~))"}}));
    for (const json& read : {email, server().requests({"liApi", "", "^/v2/me$"}).at(0)})
        EXPECT_EQ(headerOf(read, "Authorization"), "Bearer li-at-0001");
    EXPECT_EQ(secrets.secrets.value(kLinkedInTokenKey), "li-at-0001");
    // One entry means one write, and its value 0 means that no e-mail read had reached the double
    // by then: the token is stored before it is first used.
    EXPECT_EQ(secrets.readsAtWrite, std::vector<size_t>{0});
    EXPECT_FALSE(secrets.secrets.contains(QStringLiteral("linkedin_the_secret_token_key")));

    // The next attempt draws a new state.
    outcomes.clear();
    // `browser.opened` was not cleared, so the second attempt's page is at index 1.
    start();
    EXPECT_NE(QUrlQuery(browser.opened.at(1)).queryItemValue("state"), state);
}

// Each row changes one thing in the double, either its OAuth pages or the answer to one request,
// and names the expected end. `tokenStored` tells how far the attempt got: once the exchange has
// succeeded the token stays stored, even if the address is then missing.
TEST_F(LinkedInSignIn, eachWayAnAttemptEndsSaysWhy)
{
    struct Case {
        const char* name;
        json oauth;
        json fault;  // on the token request, or on the profile read when `onProfile`
        bool onProfile;
        RegisterResult::Kind kind;
        QString message;
        bool tokenStored;
    };
    // A null JSON value means that no fault is armed. An empty object would not do, since the
    // check below asks for null.
    const json noFault;
    const auto failure = RegisterResult::Kind::failure;
    // Only the address is essential. When the profile read fails the sign-in still succeeds, just
    // without a full name, while an empty list of e-mail elements ends it with a message of its
    // own.
    const Case cases[] = {
        {"denied", {{"deny", true}}, noFault, false, failure, kSomethingWentWrong, false},
        {"no address", {{"emailElements", json::array()}}, noFault, false, failure, kNoEmailAddressMessage, true},
        {"profile fails", json::object(), {{"status", 500}, {"body", json::object()}}, true,
         RegisterResult::Kind::socialLoginSuccess, QString(), true},
        {"code refused", json::object(), {{"status", 400}, {"body", {{"error", "invalid_grant"}}}}, false, failure,
         kSomethingWentWrong, false},
        {"token server error", json::object(), {{"status", 500}, {"body", json::object()}}, false, failure,
         kSomethingWentWrong, false},
        {"token without access_token", json::object(), {{"status", 200}, {"body", {{"expires_in", 60}}}}, false, failure,
         kSomethingWentWrong, false},
        {"token connection dropped", json::object(), {{"drop", "reset"}}, false, failure, kSomethingWentWrong, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one fixture, so the requests and faults of the double, the stored token,
        // the outcomes and the opened pages are reset. A token left by an earlier case would
        // falsify the `tokenStored` check.
        server().reset();
        secrets.secrets.remove(kLinkedInTokenKey);
        outcomes.clear();
        browser.opened.clear();
        if (!c.oauth.empty())
            server().setOAuth(c.oauth);
        // `onProfile` picks the request that fails: the profile read on the API host or the token
        // exchange on the sign-in host.
        if (!c.fault.is_null())
            armFault(server(), c.fault, c.onProfile ? "liApi" : "liWww",
                     c.onProfile ? "^/v2/me$" : "^/uas/oauth2/accessToken$");
        start();
        browser.callback(browser.callbackFromAuthorize());
        ASSERT_TRUE(finished());
        EXPECT_EQ(outcomes.at(0).kind, c.kind);
        EXPECT_EQ(outcomes.at(0).message, c.message);
        EXPECT_EQ(secrets.secrets.contains(kLinkedInTokenKey), c.tokenStored);
        EXPECT_FALSE(router.isWaiting());
        if (c.kind == RegisterResult::Kind::socialLoginSuccess)
            EXPECT_FALSE(outcomes.at(0).info.fullName.has_value());
        // Wrapped in a QByteArray so that the text is compared; two plain char pointers would be
        // compared by address. A denied sign-in brings no code, so nothing may be exchanged.
        if (QByteArray(c.name) == "denied")
            EXPECT_EQ(tokenRequests(), 0u);
    }
}

TEST_F(LinkedInSignIn, onlyTheRightCallbackCountsAndOnlyOnce)
{
    start();
    const QUrl callback = browser.callbackFromAuthorize();
    const QString state = QUrlQuery(callback).queryItemValue("state");
    const QString code = QUrlQuery(callback).queryItemValue("code");
    // Changes only the first character, to "B" if it was "A" and to "A" otherwise. The result is
    // certain to differ while keeping the length and alphabet of a real state.
    const QString otherState = (state.startsWith('A') ? "B" : "A") + state.mid(1);
    // Each address breaks one condition: the scheme, the host, a missing state, a wrong state, and
    // the length. The last has the right code and state and is refused only for its 9000 extra
    // characters.
    const QString ignored[] = {
        "https://oauth-velmora-callback/?code=" + code + "&state=" + state,
        "velmora://elsewhere/?code=" + code + "&state=" + state,
        "velmora://oauth-velmora-callback?code=" + code,
        "velmora://oauth-velmora-callback?code=" + code + "&state=" + otherState,
        "velmora://oauth-velmora-callback?code=" + code + "&state=" + state + "&pad=" + QString(9000, 'x'),
    };
    for (const QString& url : ignored)
        EXPECT_FALSE(router.handleCallbackURL(QUrl(url))) << url.left(120).toStdString();
    // A refused address must leave the attempt waiting. If it ended the attempt or used up the
    // state, the genuine callback below would no longer be accepted.
    EXPECT_TRUE(outcomes.empty());

    EXPECT_TRUE(router.handleCallbackURL(callback));
    // The repeat comes before the event loop has run, so the state must be used up when the
    // callback is accepted and not when the sign-in completes. The single token request at the end
    // confirms it.
    EXPECT_FALSE(router.handleCallbackURL(callback));
    ASSERT_TRUE(finished());
    EXPECT_EQ(outcomes.at(0).kind, RegisterResult::Kind::socialLoginSuccess);
    EXPECT_EQ(tokenRequests(), 1u);
}

TEST_F(LinkedInSignIn, aCallbackWithoutCodeOrNoneAtAllEndsTheAttempt)
{
    start();
    const QString state = QUrlQuery(browser.opened.at(0)).queryItemValue("state");
    // Accepted although there is no code: the state matches, so the callback belongs to this
    // attempt and ends it without a token request.
    EXPECT_TRUE(router.handleCallbackURL(QUrl("velmora://oauth-velmora-callback?state=" + state)));
    ASSERT_TRUE(finished());
    EXPECT_EQ(outcomes.at(0).message, kSomethingWentWrong);
    EXPECT_EQ(tokenRequests(), 0u);

    // A wrong state is ignored; ten minutes later the attempt ends.
    outcomes.clear();
    start();
    // This state has the right form, 20 letters and digits, so it is refused for its value and not
    // for its shape.
    EXPECT_FALSE(router.handleCallbackURL(QUrl("velmora://oauth-velmora-callback?code=x&state=0123456789abcdefghij")));
    // One second short of the limit nothing has ended; the next second ends the attempt. The
    // outcome is checked without spinning the loop, because the manual clock runs due timers
    // within advance().
    clock.advance(kSignInAttemptLimit - 1);
    EXPECT_TRUE(outcomes.empty());
    clock.advance(1);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes.at(0).message, kSomethingWentWrong);
    EXPECT_FALSE(router.isWaiting());

    // A closed window ends it at once.
    outcomes.clear();
    start();
    // Closing the window reports the failure before the call returns, so no wait is needed here
    // either.
    browser.abandoned();
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes.at(0).message, kSomethingWentWrong);
}

TEST_F(LinkedInSignIn, neitherTheClientSecretNorTheTokenFollowsARedirectToAnotherOrigin)
{
    const auto& urls = server().urls();
    // One request that carries something secret: the token request has the client secret in its
    // form, the e-mail read has the token in its header. `path` is used to build redirect targets,
    // `pathPattern` to find the requests in the double's log.
    struct Step {
        const char* name;
        std::string service, origin, path, pathPattern;
        QString failure;
    };
    const Step steps[] = {
        {"token request", "liWww", urls.liWww, "/uas/oauth2/accessToken", "^/uas/oauth2/accessToken$", kSomethingWentWrong},
        {"e-mail read", "liApi", urls.liApi, "/v2/emailAddress?q=members&projection=(elements*(handle~))",
         "^/v2/emailAddress$", kNoEmailAddressMessage},
    };
    for (const Step& step : steps) {
        // Every redirect case is tried on both requests. The collector plays the other origin and
        // records whatever reaches it.
        for (const auto& c : velmora::testing::redirectCases(step.origin, urls.collect, step.path)) {
            SCOPED_TRACE(std::string(step.name) + ", " + c.name());
            server().reset();
            secrets.secrets.remove(kLinkedInTokenKey);
            outcomes.clear();
            browser.opened.clear();
            // The request under test is answered with the redirect instead of its normal answer;
            // the rest of the sign-in runs as usual up to that point.
            armFault(server(), {{"status", c.status}, {"headers", {{"Location", c.location}}}}, step.service,
                     step.pathPattern);
            start();
            browser.callback(browser.callbackFromAuthorize());
            ASSERT_TRUE(finished());
            // Checked before the cases part ways, so the collector must stay empty for redirects
            // within the same origin too.
            EXPECT_EQ(server().requests({"collect"}).size(), 0u);
            const size_t reached = server().requests({step.service, "", step.pathPattern}).size();
            if (c.sameOrigin) {
                // A redirect within the origin is followed, so the double sees the first request
                // and at least one more on the same path. How such an attempt ends is not checked.
                EXPECT_GE(reached, 2u);
                continue;
            }
            // A redirect to another origin is not followed: the first request is the only one. It
            // then counts as a failed step, so the e-mail read reports a missing address and the
            // token request the general message.
            EXPECT_EQ(reached, 1u);
            EXPECT_EQ(outcomes.at(0).kind, RegisterResult::Kind::failure);
            EXPECT_EQ(outcomes.at(0).message, step.failure);
        }
    }
}

// Differs from handing an address straight to the router, where a refusal leaves the attempt
// waiting. Here it arrives through the sign-in window, which has nothing more to bring, so the
// refusal ends the attempt and closes the window.
TEST_F(LinkedInSignIn, aWindowCallbackTheRouterRefusesOrACancelEndsTheAttemptAtOnce)
{
    // The first address has the wrong state. The second ends in "state=" and gets the attempt's
    // real state appended below, so it is refused for its scheme alone.
    const QString refused[] = {
        "velmora://oauth-velmora-callback?code=x&state=0123456789abcdefghij",
        "https://oauth-velmora-callback/?code=x&state=",
    };
    for (const QString& url : refused) {
        SCOPED_TRACE(url.toStdString());
        outcomes.clear();
        // The count of closes runs on through all attempts, so each round checks that it has
        // grown.
        const int closes = browser.closes;
        start();
        const QString state = QUrlQuery(browser.opened.last()).queryItemValue("state");
        browser.callback(QUrl(url.endsWith('=') ? url + state : url));
        ASSERT_EQ(outcomes.size(), 1u);
        EXPECT_EQ(outcomes.at(0).message, kSomethingWentWrong);
        EXPECT_FALSE(router.isWaiting());
        EXPECT_GT(browser.closes, closes);
    }

    // The user's cancel (Escape in the master window) ends a waiting attempt the same way.
    outcomes.clear();
    start();
    provider->cancel();
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes.at(0).message, kSomethingWentWrong);
    EXPECT_FALSE(router.isWaiting());
    // With no attempt waiting a second cancel does nothing; in particular it must not report the
    // same end twice.
    provider->cancel();
    EXPECT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(tokenRequests(), 0u);
}

TEST(LinkedInProfile, theFullNameJoinsWhatIsThere)
{
    // Each part is trimmed and empty parts are left out before joining, so no stray space remains:
    // "" and " Example" give "Example". With neither name the result is empty.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"localizedFirstName":"Fay","localizedLastName":"Example"})", "Fay Example"},
        {R"({"localizedFirstName":" Fay "})", "Fay"},
        {R"({"localizedLastName":"Example"})", "Example"},
        {R"({"localizedFirstName":"","localizedLastName":" Example"})", "Example"},
        {R"({"id":"x"})", ""},
    };
    for (const auto& [body, expected] : cases)
        EXPECT_EQ(LinkedinLoginProvider::fullNameOf(body), QString::fromUtf8(expected)) << body;
}

TEST(LinkedInProfile, theAddressNeedsEveryKeyOfEveryElement)
{
    // The address is inside "handle~", yet an element without its plain "handle" is refused. The
    // fourth case shows that one incomplete element spoils the whole answer, even after a complete
    // one.
    const std::pair<const char*, std::optional<QString>> cases[] = {
        {R"({"elements":[{"handle":"h","handle~":{"emailAddress":"a@b.test"}}]})", QStringLiteral("a@b.test")},
        {R"({"elements":[]})", std::nullopt},
        {R"({"elements":[{"handle~":{"emailAddress":"a@b.test"}}]})", std::nullopt},
        {R"({"elements":[{"handle":"h","handle~":{"emailAddress":"a@b.test"}},{"handle":"h"}]})", std::nullopt},
        {"not json", std::nullopt},
    };
    for (const auto& [body, expected] : cases)
        EXPECT_EQ(LinkedinLoginProvider::emailAddressOf(body), expected) << body;
}

TEST(LinkedInSettingsCheck, aMissingOrUnsafeValueSwitchesSignInOff)
{
    QTemporaryDir dir;
    UserDefaults defaults(dir.filePath(QStringLiteral("Velmora.conf")));
    // A complete set with the secret values in the settings file as well, since the first checks
    // run without a secret store. The admin address may use plain http on the local host, while
    // the sign-in address is refused with http in the table below.
    const QVariantMap good{{linkedinkeys::kAuthBaseUrl, "https://www.linkedin.example"},
                           {linkedinkeys::kApiBaseUrl, "https://api.linkedin.example"},
                           {linkedinkeys::kAdminWebBaseUrl, "http://127.0.0.1:8080/"},
                           {linkedinkeys::kClientId, "abcdefgh012345"},
                           {linkedinkeys::kClientSecret, "ABCDEFGH01234567"},
                           {linkedinkeys::kSocialPasswordSubstitutions, "a4e3"}};
    // Each row replaces one good value: an address without TLS, an empty address, an ID and a
    // secret that are too short, and substitutions of odd length.
    const std::pair<QString, QString> broken[] = {
        {linkedinkeys::kAuthBaseUrl, "http://www.linkedin.example"},
        {linkedinkeys::kApiBaseUrl, ""},
        {linkedinkeys::kClientId, "abc"},
        {linkedinkeys::kClientSecret, "short"},
        {linkedinkeys::kSocialPasswordSubstitutions, "a4e"},
    };
    for (const auto& [key, value] : broken) {
        SCOPED_TRACE(key.toStdString());
        // Starts from the good set each time and writes all keys, so the broken value of the
        // previous round is overwritten and exactly one is wrong.
        QVariantMap values = good;
        values.insert(key, value);
        defaults.setValues(values);
        EXPECT_EQ(LinkedInSettings(defaults, nullptr).config().error, kLinkedInNotConfiguredMessage);
    }
    defaults.setValues(good);
    const auto config = LinkedInSettings(defaults, nullptr).config();
    ASSERT_TRUE(config);
    // The admin address ends in a slash and the path is still joined with a single one.
    EXPECT_EQ(config->redirectUri, QUrl("http://127.0.0.1:8080/oauth-redirect.html"));
    EXPECT_EQ(config->tokenUrl, QUrl("https://www.linkedin.example/uas/oauth2/accessToken"));

    // The keychain's entries win over the file's.
    platform::FakeSecretStore secrets;
    // Differs from the secret in the settings file, which is still there, so the value read back
    // shows which source was used. The store is read by load(), which therefore comes before
    // config().
    secrets.secrets.insert(linkedinkeys::kClientSecret, "ZZZZZZZZ01234567");
    LinkedInSettings fromKeychain(defaults, &secrets);
    fromKeychain.load();
    EXPECT_EQ(fromKeychain.config()->clientSecret, "ZZZZZZZZ01234567");
}
