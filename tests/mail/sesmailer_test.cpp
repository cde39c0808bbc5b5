// The sender as the program uses it: settings, keychain, one completion on a mail thread after the log line,
// and a whole message delivered to a local SES (aws-ses-v2-local).
#include "mail/sesmailer.h"

#include "foundation/log.h"
#include "foundation/private/logbackend.h"
#include "foundation/userdefaults.h"
#include "mail/mailsettings.h"
#include "mail/transport.h"
#include "platform/fake/fakesecretstore.h"
#include "support/childprocess.h"
#include "support/scriptedpeer.h"

#include <QTemporaryDir>
#include <QUrlQuery>

#include <nlohmann/json.hpp>
#include <spdlog/sinks/base_sink.h>

#include <condition_variable>
#include <thread>

#include <gtest/gtest.h>

namespace velmora {
namespace {

using namespace std::chrono_literals;

// The log test searches the collected lines for this value and for a phrase from kBody, so the two
// must stay distinctive.
const QString kSecret = QStringLiteral("wJalrXUtnFEMI/K7MDENG+bPxRfiCYVELMORAKEY");
const QString kBody = QStringLiteral("Hello,\n\n New feedback received: the charts are great\n");

// Keeps log messages in memory so that tests can search them. It stores the bare message without
// time or level, which lets a test compare the start of a line.
class CollectingSink : public spdlog::sinks::base_sink<std::mutex> {
public:
    std::vector<std::string> lines()
    {
        // base_sink holds its own mutex while it calls sink_it_, but this method is called from
        // outside, by the test and by the completion. Hence a second mutex for the list, and a
        // copy as the result.
        std::lock_guard lock(m_linesMutex);
        return m_lines;
    }

protected:
    void sink_it_(const spdlog::details::log_msg& message) override
    {
        std::lock_guard lock(m_linesMutex);
        // The payload is a view that is valid during this call, so the text has to be copied.
        m_lines.emplace_back(message.payload.data(), message.payload.size());
    }
    void flush_() override {}

private:
    std::mutex m_linesMutex;
    std::vector<std::string> m_lines;
};

// What one completion call brought, and the log as it stood at that moment.
struct Completion {
    std::mutex mutex;
    std::condition_variable done;
    int calls = 0;
    std::thread::id thread;
    std::optional<SendRawEmailResponse> response;
    std::optional<MailError> error;
    std::vector<std::string> logAtCompletion;

    // The returned function keeps a plain pointer to this object, which must therefore live until
    // the completion has run. send() sees to that by waiting. The sink is held as a shared pointer
    // instead.
    SendRawMailCompletion callback(std::shared_ptr<CollectingSink> sink)
    {
        return [this, sink](std::optional<SendRawEmailResponse> r, std::optional<MailError> e) {
            std::lock_guard lock(mutex);
            ++calls;
            thread = std::this_thread::get_id();
            response = std::move(r);
            error = std::move(e);
            // Taken inside the completion: a line logged afterwards is missing here, which is how
            // the tests can tell that the outcome was logged first.
            logAtCompletion = sink->lines();
            // Notified with the mutex still held, so the waiting thread cannot go on and destroy
            // the condition variable while notify_all is running.
            done.notify_all();
        };
    }
    bool wait(std::chrono::milliseconds timeout = 30s)
    {
        std::unique_lock lock(mutex);
        // The condition is tested before sleeping, so a completion that came before this call is
        // not missed. The result is false if none arrives in time.
        return done.wait_for(lock, timeout, [this] { return calls > 0; });
    }
};

class SesMailerTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Lines have to reach the sink before the logging call returns. Otherwise the copy taken
        // in the completion could lack a line that was already logged.
        logging::setAsyncLoggingEnabled(false);
        logging::backend().setSinks({m_sink});
        m_defaults = std::make_unique<UserDefaults>(m_dir.filePath(QStringLiteral("Velmora.conf")));
        m_options.retry.baseDelay = 1ms;
    }
    // The backend is not part of the fixture, so the sink is taken out again and later tests do
    // not write into it.
    void TearDown() override { logging::backend().setSinks({}); }

    // Sends one mail and blocks until its completion has run. Callers can then read the fields of
    // completion without locking, and may pass a temporary mailer, which lives until this call
    // returns.
    void send(const SesMailer& mailer, Completion& completion, QStringList recipients = {QStringLiteral("team@velmora.org")},
              std::optional<QByteArray> attachment = QByteArray("log line 1\nlog line 2\n"))
    {
        mailer.sendRawMail(QStringLiteral("Velmora Dev Support <support@velmora.org>"), recipients,
                           QStringLiteral("Velmora - Feedback macOS"), kBody, attachment, EmailDataType::text,
                           QStringLiteral("log"), completion.callback(m_sink));
        // A failed ASSERT leaves this helper but not the calling test, so callers still check the
        // response or the error themselves.
        ASSERT_TRUE(completion.wait());
    }

    std::string wholeLog()
    {
        std::string text;
        for (const auto& line : m_sink->lines())
            text += line + '\n';
        return text;
    }

    // Declared before m_defaults and so destroyed after it: the directory is still there when the
    // settings object goes away.
    QTemporaryDir m_dir;
    std::shared_ptr<CollectingSink> m_sink = std::make_shared<CollectingSink>();
    std::unique_ptr<UserDefaults> m_defaults;
    MailerOptions m_options;
};

const std::string kSuccessXml = "<SendRawEmailResponse><SendRawEmailResult><MessageId>m-7</MessageId>"
                                "</SendRawEmailResult></SendRawEmailResponse>";

// Neither the settings nor a keychain supply a key here. The peer has a success reply ready, so a
// request sent by mistake would show up both as a response and in the request count.
TEST_F(SesMailerTest, refusesAtOnceWithoutCredentialsAndSendsNothing)
{
    mailtest::ScriptedPeer peer({mailtest::httpReply(200, kSuccessXml)});
    m_defaults->setValue(mailsettings::kEndpoint, QStringLiteral("http://127.0.0.1:%1").arg(peer.port()));
    Completion completion;
    send(SesMailer(*m_defaults, nullptr, m_options), completion);

    ASSERT_TRUE(completion.error);
    EXPECT_EQ(completion.error->kind, MailError::Kind::NotConfigured);
    EXPECT_TRUE(completion.error->message.contains(QStringLiteral("SES_ACCESS_KEY_ID"))) << completion.error->message.toStdString();
    EXPECT_FALSE(completion.response);
    // Even a refusal that needs no network arrives on another thread, so callers can rely on one
    // rule for where the completion runs.
    EXPECT_NE(completion.thread, std::this_thread::get_id());
    EXPECT_EQ(peer.requestCount(), 0);
}

TEST_F(SesMailerTest, refusesAMessageItCannotBuild)
{
    m_defaults->setValue(mailsettings::kAccessKeyId, QStringLiteral("AKIAVELMORATEST00001"));
    m_defaults->setValue(mailsettings::kSecretAccessKey, kSecret);
    const SesMailer mailer(*m_defaults, nullptr, m_options);
    // An empty list leaves nobody to send to. In the second case the line break inside the address
    // would start a Bcc header of its own in the message.
    for (const QStringList& recipients : {QStringList{}, QStringList{QStringLiteral("a@x.org\r\nBcc: b@x.org")}}) {
        // A new object for each round: calls never goes back to 0, so a reused one would let
        // wait() return at once with the old result.
        Completion completion;
        send(mailer, completion, recipients);
        ASSERT_TRUE(completion.error);
        EXPECT_EQ(completion.error->kind, MailError::Kind::InvalidMessage);
    }
}

TEST_F(SesMailerTest, logsTheOutcomeBeforeCompletingAndNeverTheSecretSignatureOrBody)
{
    // The refusal echoes the secret and a signature, as a careless service might; the log must still not show them.
    const std::string rejection = "<ErrorResponse><Error><Type>Sender</Type><Code>MessageRejected</Code><Message>"
                                  "Rejected for key " + kSecret.toStdString() +
                                  " with Signature=4dfb6bfa0994dfea541180654abbf5ba</Message></Error></ErrorResponse>";
    // The replies are used in this order: the first mail succeeds and the second is rejected.
    mailtest::ScriptedPeer peer({mailtest::httpReply(200, kSuccessXml), mailtest::httpReply(400, rejection)});
    m_defaults->setValue(mailsettings::kEndpoint, QStringLiteral("http://127.0.0.1:%1").arg(peer.port()));
    m_defaults->setValue(mailsettings::kAccessKeyId, QStringLiteral("AKIAVELMORATEST00001"));
    platform::FakeSecretStore keychain;
    // The secret is in the keychain alone and not in the settings, so the signed request below
    // shows that the keychain was read.
    keychain.secrets.insert(mailsettings::kSecretAccessKey, kSecret.toUtf8());
    const SesMailer mailer(*m_defaults, &keychain, m_options);

    Completion sent;
    send(mailer, sent);
    // The text after << is evaluated on failure only, when error holds a value.
    ASSERT_TRUE(sent.response) << sent.error->description().toStdString();
    EXPECT_EQ(sent.response->messageId, QStringLiteral("m-7"));
    ASSERT_FALSE(sent.logAtCompletion.empty());
    // The outcome has to be the last line logged before the completion ran, and the line must
    // begin with this text.
    EXPECT_EQ(sent.logAtCompletion.back().rfind("send raw email and response :SendRawEmailResponse(messageId: \"m-7\"", 0), 0u)
        << sent.logAtCompletion.back();
    EXPECT_NE(peer.requests().at(0).find("Authorization: AWS4-HMAC-SHA256"), std::string::npos);

    Completion rejected;
    send(mailer, rejected);
    ASSERT_TRUE(rejected.error);
    EXPECT_EQ(rejected.error->kind, MailError::Kind::Rejected);
    EXPECT_EQ(rejected.error->code, QStringLiteral("MessageRejected"));
    EXPECT_EQ(peer.requestCount(), 2) << "a rejected message is not sent again";
    EXPECT_EQ(rejected.logAtCompletion.back().rfind("send raw email and response :MailError.rejected(", 0), 0u);

    const std::string log = wholeLog();
    EXPECT_EQ(log.find(kSecret.toStdString()), std::string::npos) << log;
    // Half of the signature is enough for a match, so a log that merely shortens it would fail as
    // well.
    EXPECT_EQ(log.find("4dfb6bfa0994dfea"), std::string::npos) << log;
    EXPECT_EQ(log.find("the charts are great"), std::string::npos) << log;
}

// Both places are set up, but the keychain reports a failure. A response together with one request
// shows that the secret from the settings was used, and that the failure did not end the sending.
TEST_F(SesMailerTest, fallsBackToTheSettingsSecretWhenTheKeychainFails)
{
    mailtest::ScriptedPeer peer({mailtest::httpReply(200, kSuccessXml)});
    m_defaults->setValue(mailsettings::kEndpoint, QStringLiteral("http://127.0.0.1:%1").arg(peer.port()));
    m_defaults->setValue(mailsettings::kAccessKeyId, QStringLiteral("AKIAVELMORATEST00001"));
    m_defaults->setValue(mailsettings::kSecretAccessKey, kSecret);
    platform::FakeSecretStore keychain;
    keychain.failWith = QStringLiteral("The keyring is locked");
    Completion completion;
    send(SesMailer(*m_defaults, &keychain, m_options), completion);
    EXPECT_TRUE(completion.response);
    EXPECT_EQ(peer.requestCount(), 1);
}

TEST_F(SesMailerTest, sendsAnEmptyAttachmentWhenNoneIsGivenSoTheFeedbackIsNotLost)
{
    mailtest::ScriptedPeer peer({mailtest::httpReply(200, kSuccessXml)});
    m_defaults->setValue(mailsettings::kEndpoint, QStringLiteral("http://127.0.0.1:%1").arg(peer.port()));
    m_defaults->setValue(mailsettings::kAccessKeyId, QStringLiteral("AKIAVELMORATEST00001"));
    m_defaults->setValue(mailsettings::kSecretAccessKey, kSecret);
    Completion completion;
    send(SesMailer(*m_defaults, nullptr, m_options), completion, {QStringLiteral("team@velmora.org")}, std::nullopt);
    ASSERT_TRUE(completion.response);

    const std::string request = peer.requests().at(0);
    const QUrlQuery form(QString::fromStdString(request.substr(request.find("\r\n\r\n") + 4)));
    const QByteArray raw = QByteArray::fromBase64(form.queryItemValue("RawMessage.Data", QUrl::FullyDecoded).toLatin1());
    // Four line ends in a row: the first closes the filename line, the second ends the headers of
    // this part, and just empty lines remain where base64 text would stand. The message ends with
    // the closing boundary.
    EXPECT_TRUE(raw.endsWith("filename=\"log.text\"\n\n\n\n--XXXXboundary text--")) << raw.toStdString();
}

TEST_F(SesMailerTest, deliversTheMessageAndItsAttachmentToTheLocalSes)
{
    // Port 0 lets the system pick a free port, so parallel runs do not collide. The server names
    // the chosen port in its ready line.
    testsupport::ChildProcess ses({"node", testsupport::peersDir() + "/node_modules/aws-ses-v2-local/dist/cli.js",
                                "--host", "127.0.0.1", "--port", "0"});
    const std::string ready = ses.waitForLine("server running at");
    ASSERT_FALSE(ready.empty()) << "aws-ses-v2-local did not start (run scripts/install-peers.sh)";
    // The port follows the last colon of the line, and stoi stops at the first character that is
    // not a digit.
    const auto port = std::uint16_t(std::stoi(ready.substr(ready.rfind(':') + 1)));

    m_defaults->setValue(mailsettings::kEndpoint, QStringLiteral("http://127.0.0.1:%1").arg(port));
    m_defaults->setValue(mailsettings::kAccessKeyId, QStringLiteral("AKIAVELMORATEST00001"));
    m_defaults->setValue(mailsettings::kSecretAccessKey, kSecret);
    QByteArray attachment;
    // 7 and 256 share no factor, so each run of 256 bytes contains all byte values once. The 5000
    // bytes become 6668 base64 characters, 104 full lines and a rest of 12, which tests the line
    // breaks as well as the content.
    for (int i = 0; i < 5000; ++i)
        attachment.append(char(i * 7 % 256));
    Completion completion;
    send(SesMailer(*m_defaults, nullptr, m_options), completion,
         {QStringLiteral("team@velmora.org"), QStringLiteral("second@velmora.org")}, attachment);
    ASSERT_TRUE(completion.response) << completion.error->description().toStdString();

    // Reads back what the server stored, through the same transport code the mailer uses.
    // Connection: close asks the server to end the connection after its answer.
    const mail::TransportResult store = mail::exchange(
        mail::Endpoint{false, "127.0.0.1", port},
        "GET /store HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\nConnection: close\r\n\r\n", {});
    ASSERT_TRUE(store.response) << store.error;
    const auto emails = nlohmann::json::parse(store.response->body).at("emails");
    // The server was started for this test, so exactly one mail is expected, and a repeated
    // request would show up here.
    ASSERT_EQ(emails.size(), 1u);
    const auto& email = emails[0];
    EXPECT_EQ(email.at("messageId").get<std::string>(), completion.response->messageId.toStdString());
    EXPECT_EQ(email.at("from").get<std::string>(), "\"Velmora Dev Support\" <support@velmora.org>");
    // The stored list comes from the To line of the message, which names the first recipient only,
    // although the mail was sent to two.
    EXPECT_EQ(email.at("destination").at("to"), nlohmann::json::array({"team@velmora.org"}));
    EXPECT_EQ(email.at("subject").get<std::string>(), "Velmora - Feedback macOS");
    // Compared without the surrounding white space, so a difference in the final line end does not
    // matter.
    EXPECT_NE(email.at("body").at("text").get<std::string>().find(kBody.trimmed().toStdString()), std::string::npos);
    ASSERT_EQ(email.at("attachments").size(), 1u);
    const auto& file = email.at("attachments")[0];
    EXPECT_EQ(file.at("filename").get<std::string>(), "log.text");
    // The type the message builder writes for text attachments, as the raw message tests also
    // expect.
    EXPECT_EQ(file.at("contentType").get<std::string>(), "html/text");
    EXPECT_EQ(QByteArray::fromBase64(QByteArray::fromStdString(file.at("content").get<std::string>())), attachment);
}

}  // namespace
}  // namespace velmora
