// Own-server sign-in and registration against the product-server double.
#include "../server/wiresupport.h"

#include "account/apploginprovider.h"
#include "foundation/redact.h"
#include "support/logcapture.h"

#include <QJsonDocument>

using namespace velmora;
using namespace velmora::server;
using namespace velmora::server::testing;
namespace fixture = testsupport::fixture;

namespace {

// A copy of what the callback received, so a test can examine it after the provider is gone. The
// default, a failure with an empty message, is also what signIn returns when no answer came.
struct LoginOutcome {
    bool success = false;
    QString message;
    std::optional<UserJsonResponseObject> reply;
};

// The registration counterpart. A result kind other than success or failure leaves both message
// and reply unset, so a test has to look at kind first.
struct RegisterOutcome {
    RegisterResult::Kind kind = RegisterResult::Kind::failure;
    QString message;
    std::optional<UserJsonResponseObject> reply;
};

}  // namespace

class OwnAccounts : public ServerWire {
protected:
    // Turns the callback interface into a blocking call: it starts the login, waits for one result
    // and returns it. Each call uses its own provider, so no email or password carries over from
    // an earlier sign-in.
    LoginOutcome signIn(const QString& email, const QString& password)
    {
        AppLoginProvider provider(*client);
        provider.email = email;
        provider.password = password;
        Calls<LoginOutcome> calls;
        provider.login([&calls](LoginResult result) {
            // The reply is read on success and the message otherwise; the other field of the
            // outcome keeps its empty value.
            LoginOutcome outcome{result.isSuccess(), {}, {}};
            if (result.isSuccess())
                outcome.reply = result.reply();
            else
                outcome.message = result.message();
            calls.add(outcome);
        });
        // This has to be EXPECT, since the ASSERT macros return without a value and do not compile
        // in a function that returns one. The test therefore runs on after a timeout, and the
        // count check below keeps last() from being called with nothing recorded.
        EXPECT_TRUE(calls.waitForOne());
        return calls.count() ? calls.last() : LoginOutcome{};
    }

    // Works like signIn, but takes the whole user record. The pointer is shared, so the caller
    // still holds the record it passed in unless it gave it up.
    RegisterOutcome registerUser(std::shared_ptr<UserInfo> info)
    {
        AppLoginProvider provider(*client);
        provider.userInfo = std::move(info);
        Calls<RegisterOutcome> calls;
        provider.registerUser([&calls](RegisterResult result) {
            RegisterOutcome outcome{result.kind(), {}, {}};
            if (result.kind() == RegisterResult::Kind::success)
                outcome.reply = result.reply();
            else if (result.kind() == RegisterResult::Kind::failure)
                outcome.message = result.message();
            calls.add(outcome);
        });
        EXPECT_TRUE(calls.waitForOne());
        return calls.count() ? calls.last() : RegisterOutcome{};
    }

    // Fills in just the name and the password. The name is sent as both email and username, and
    // the absent full name and picture stay out of the request.
    static std::shared_ptr<UserInfo> newUser(const QString& password)
    {
        auto info = std::make_shared<UserInfo>();
        info->userName = QStringLiteral("new@example.test");
        info->password = password;
        return info;
    }
};

TEST_F(OwnAccounts, signInReadsTheBodyWhateverTheStatus)
{
    const LoginOutcome ada = signIn(fixture::adaEmail, fixture::adaPassword);
    ASSERT_TRUE(ada.success);
    // The recorded answer to this first sign-in becomes the body of the HTTP 500 row below, so
    // this sign-in has to come before the table is built.
    const std::string userReply = journal("^/auth/local$").at(0).at("answer").at("body").dump();

    struct Case {
        const char* name;
        json fault;  // installed before the sign-in; null: none
        QString email;
        QString password;
        bool success;
        std::optional<QString> message;  // nothing: any non-empty text
    };
    // The body decides, not the status: a user reply under HTTP 500 still signs in. An unconfirmed
    // user gets in as well, while a blocked one is refused with the server's text.
    const Case cases[] = {
        {"wrong password", nullptr, fixture::adaEmail, "wrong", false, "Identifier or password invalid."},
        {"unconfirmed user", nullptr, "cleo@example.test", "Cleo!Secret3", true, {}},
        {"blocked user", nullptr, "dan@example.test", "Dan!Secret4", false,
         "Your account has been blocked by an administrator."},
        {"HTTP 500 with a user reply", {{"status", 500}, {"body", json::parse(userReply)}}, fixture::adaEmail,
         fixture::adaPassword, true, {}},
        {"an HTML error page", {{"status", 502}, {"body", "<html>Bad gateway</html>"}}, fixture::adaEmail,
         fixture::adaPassword, false, ""},
        {"a dropped connection", {{"drop", "reset"}}, fixture::adaEmail, fixture::adaPassword, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.fault.is_null())
            armFault(server(), c.fault, "base", "^/auth/local$");
        const LoginOutcome outcome = signIn(c.email, c.password);
        EXPECT_EQ(outcome.success, c.success);
        // An expected empty text is still a value and is compared exactly, as for the HTML page.
        // The dropped connection has no value, so there any non-empty message passes.
        if (c.message) {
            EXPECT_EQ(outcome.message, *c.message);
        } else if (!c.success) {
            EXPECT_FALSE(outcome.message.isEmpty());
        }
    }
    EXPECT_EQ(ada.reply->jwt, QString::fromLatin1(fixture::adaJwt));
    EXPECT_EQ(ada.reply->user.id, QString::fromLatin1(fixture::adaId));
}

TEST_F(OwnAccounts, signInSendsIdentifierAndPasswordOnlyWithoutAuthorization)
{
    // The quote, the backslash and the emoji show that the password survives JSON escaping. The
    // sign-in's outcome is ignored because the test looks at the request alone.
    const QString password = QString::fromUtf8("A\"b\\c😀d");
    signIn(fixture::adaEmail, password);
    const json entry = journal("^/auth/local$").at(0);
    // Comparing the whole object also catches an extra key in the body.
    EXPECT_EQ(entry.at("body").at("json"), json({{"identifier", fixture::adaEmail}, {"password", password.toStdString()}}));
    EXPECT_FALSE(headerOf(entry, "Authorization").has_value());
}

TEST_F(OwnAccounts, registrationSendsSortedFieldsAndTheOptionalPicture)
{
    const QString password = QString::fromUtf8("Pa\"ss\\w0rd😀");
    auto plain = newUser(password);
    const RegisterOutcome created = registerUser(plain);
    ASSERT_EQ(created.kind, RegisterResult::Kind::success) << created.message.toStdString();
    EXPECT_FALSE(created.reply->user.confirmed);

    json entry = journal("^/auth/local/register$").at(0);
    const json& parts = entry.at("body").at("parts");
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts.at(0).at("name"), "data");
    // The text is compared byte for byte, so the alphabetical key order counts as well as the
    // values. dump() adds the quotes and escapes around the password, and no fullname key appears
    // because none was set.
    const std::string expected = R"({"email":"new@example.test","password":)" + json(password.toStdString()).dump() +
                                 R"(,"sendoffers":false,"username":"new@example.test","velmoraauthtype":"velmora"})";
    EXPECT_EQ(parts.at(0).at("text"), expected);
    for (const char* header : {"Authorization", "RequesterTimeZone", "X-Forwarded-For"})
        EXPECT_FALSE(headerOf(entry, header).has_value()) << header;

    // Without the reset, entry 0 of the journal would still be the first registration, and the
    // same address would be registered twice.
    server().reset();
    auto full = newUser(password);
    full->fullName = QString::fromUtf8("Zoë Example");
    full->sendNewsletter = true;
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    full->profileImage = picture;
    // The directories, one with a space in its name, must not reach the server: the upload's
    // filename is just the last part, "me.png".
    full->profileImageURL = QStringLiteral("/home/some one/Pictures/me.png");
    EXPECT_EQ(registerUser(full).kind, RegisterResult::Kind::success);
    entry = journal("^/auth/local/register$").at(0);
    const json& withPicture = entry.at("body").at("parts");
    ASSERT_EQ(withPicture.size(), 2u);
    const json data = json::parse(withPicture.at(0).at("text").get<std::string>());
    EXPECT_EQ(data.at("fullname"), "Zoë Example");
    EXPECT_EQ(data.at("sendoffers"), true);
    EXPECT_EQ(withPicture.at(1).at("name"), "files.profileimage");
    EXPECT_EQ(withPicture.at(1).at("filename"), "me.png");
    EXPECT_GT(withPicture.at(1).at("size").get<int>(), 0);
}

TEST_F(OwnAccounts, theLogKeepsTheNewUsersRecordInOutlineAndNoTypedPasswordInAnEcho)
{
    auto zoe = newUser(QStringLiteral("Typed!Pass42"));
    zoe->fullName = QString::fromUtf8("Zoë Example");
    // Capturing starts right before the registration and ends right after it, so the log searched
    // below belongs to this one exchange.
    testsupport::LogCapture created;
    const RegisterOutcome outcome = registerUser(zoe);
    const std::string createdLog = created.stop();
    ASSERT_EQ(outcome.kind, RegisterResult::Kind::success) << outcome.message.toStdString();
    // The log may name the keys of the answer but none of the values checked next: the full name,
    // the token and the password.
    EXPECT_NE(createdLog.find("Output is: a JSON object with the keys [jwt, user]"), std::string::npos) << createdLog;
    for (const std::string& value : {std::string("Zoë Example"), outcome.reply->jwt.value_or(QString()).toStdString(),
                                     std::string("Typed!Pass42")})
        EXPECT_EQ(createdLog.find(value), std::string::npos) << value << "\n" << createdLog;

    auto typed = newUser(QStringLiteral("Echoed!Pass7"));
    armFault(server(),
             {{"status", 400}, {"body", "Rejected: new@example.test (Zoe), password Echoed!Pass7 is not allowed"}},
             "base", "^/auth/local/register$");
    testsupport::LogCapture refused;
    EXPECT_EQ(registerUser(typed).kind, RegisterResult::Kind::failure);
    const std::string refusedLog = refused.stop();
    // Only the password gives way to a marker with its length, 12 for "Echoed!Pass7"; the address
    // and the rest of the server's text stay readable.
    EXPECT_NE(refusedLog.find("Rejected: new@example.test (Zoe), password <redacted, 12 chars>"), std::string::npos)
        << refusedLog;
    EXPECT_EQ(refusedLog.find("Echoed!Pass7"), std::string::npos) << refusedLog;

    // A password typed at sign-in is as known: the refusal the screens show and log loses it too.
    EXPECT_FALSE(signIn(QString::fromLatin1(fixture::adaEmail), QStringLiteral("Signin!Pass9")).success);
    // The provider that took this password was destroyed when signIn returned, so the redaction
    // has to remember it independently of the provider.
    EXPECT_EQ(redact::redactedText(QStringLiteral("password Signin!Pass9 refused")),
              QStringLiteral("password <redacted, 12 chars> refused"));
}

TEST_F(OwnAccounts, registrationFailuresCarryTheServersMessage)
{
    auto taken = newUser("Ada!Secret1");
    taken->userName = QString::fromLatin1(fixture::adaEmail);
    const RegisterOutcome refused = registerUser(taken);
    EXPECT_EQ(refused.kind, RegisterResult::Kind::failure);
    EXPECT_EQ(refused.message, "Email is already taken.");

    // A status of 200 does not make a registration succeed: a body that cannot be read is a
    // failure, here with an empty message.
    server().addFault({{"match", {{"service", "base"}, {"path", "^/auth/local/register$"}}},
                       {"status", 200},
                       {"body", "not json"},
                       {"times", 1}});
    const RegisterOutcome garbled = registerUser(newUser("Abcdefg1!"));
    EXPECT_EQ(garbled.kind, RegisterResult::Kind::failure);
    EXPECT_EQ(garbled.message, "");

    AppLoginProvider provider(*client);
    Calls<QString> calls;
    provider.registerUser([&calls](RegisterResult result) { calls.add(result.message()); });
    // With no userInfo set the callback runs before registerUser returns, so the count is checked
    // without waiting. The check has to be fatal because last() needs a recorded call.
    ASSERT_EQ(calls.count(), 1);
    EXPECT_EQ(calls.last(), kMissingUserInfoMessage);
}

TEST_F(OwnAccounts, aRegistrationWhoseAnswerIsLostIsSentOnceAndReportedUnconfirmed)
{
    for (const char* drop : {"close", "reset"}) {
        SCOPED_TRACE(drop);
        // Each way of dropping starts with a fresh server, so the count of one request below
        // covers this pass alone.
        server().reset();
        armFault(server(), {{"drop", drop}}, "base", "^/auth/local/register$");
        const RegisterOutcome outcome = registerUser(newUser("Abcdefg1!"));
        EXPECT_EQ(outcome.kind, RegisterResult::Kind::failure);
        EXPECT_EQ(outcome.message, RestError::unconfirmed(0).description);
        // The pause gives a repeated request time to arrive before the count. A repeat would
        // matter because the server may have created the account although its answer was lost.
        QThread::msleep(300);
        EXPECT_EQ(allRequests().size(), 1u) << allRequests().dump();
    }
}

TEST_F(OwnAccounts, withoutAServerNothingIsSent)
{
    // Clearing the base URL has to make both calls report the missing setup through their
    // callbacks; a call that stayed silent would fail the wait in the helpers.
    defaults->setValues({{settingkeys::kServerBaseUrl, QString()}});
    EXPECT_EQ(signIn(fixture::adaEmail, fixture::adaPassword).message, serverNotSetUpMessage());
    EXPECT_EQ(registerUser(newUser("Abcdefg1!")).message, serverNotSetUpMessage());
    EXPECT_TRUE(allRequests().empty());
}
