// The SES client against peers on 127.0.0.1: the scripted answers, retries and a broken-off connection.
#include "mail/sesclient.h"

#include "support/childprocess.h"
#include "support/scriptedpeer.h"

#include <QByteArray>
#include <QUrlQuery>

#include <csignal>

#include <gtest/gtest.h>

namespace velmora::mail {
namespace {

using mailtest::httpReply;
using mailtest::ScriptedPeer;

const std::string kSuccessXml =
    "<SendRawEmailResponse xmlns=\"http://ses.amazonaws.com/doc/2010-12-01/\"><SendRawEmailResult>"
    "<MessageId>m-1</MessageId></SendRawEmailResult><ResponseMetadata><RequestId>r-1</RequestId>"
    "</ResponseMetadata></SendRawEmailResponse>";

// The type is Sender even for the server error row below, so the retry expected there cannot come
// from the type.
std::string errorXml(const std::string& code)
{
    return "<ErrorResponse><Error><Type>Sender</Type><Code>" + code + "</Code><Message>" + code +
           " happened</Message></Error><RequestId>r-2</RequestId></ErrorResponse>";
}

// The message text names just the first recipient in its To line, while the request lists both.
// The second one is therefore reached through the request's destinations alone.
SendRawEmailRequest sampleRequest()
{
    return {"Velmora Dev Support <support@velmora.org>", {"team@velmora.org", "second@velmora.org"},
            "To: team@velmora.org\nSubject: hi\n\nbody"};
}

// Plain HTTP to this computer, which the client accepts for loopback addresses. The delay of one
// millisecond keeps the cases with five attempts quick.
SesClientConfig configFor(std::uint16_t port)
{
    SesClientConfig config;
    config.credentials = {"AKIAVELMORATEST00001", "secretsecretsecretsecretsecretsecret0001"};
    config.region = "eu-west-2";
    config.endpoint = Endpoint{false, "127.0.0.1", port};
    config.retry.baseDelay = std::chrono::milliseconds(1);
    config.transport.ioTimeout = std::chrono::seconds(10);
    return config;
}

class SesClientTest : public testing::Test {
protected:
    // By default SIGPIPE ends the process when it writes to a socket the other side has closed.
    // Ignored, such a write returns an error that the client can report. The setting holds for the
    // whole process, and the derived fixtures inherit it.
    static void SetUpTestSuite() { std::signal(SIGPIPE, SIG_IGN); }
};

TEST_F(SesClientTest, sendsASignedFormRequestTheServiceUnderstands)
{
    ScriptedPeer peer({httpReply(200, kSuccessXml)});
    int attempts = 0;
    const SesAnswer answer = SesClient(configFor(peer.port())).sendRawEmail(sampleRequest(), &attempts);
    ASSERT_EQ(answer.kind, SesAnswer::Kind::Sent) << answer.errorMessage;
    EXPECT_EQ(answer.messageId, "m-1");
    EXPECT_EQ(attempts, 1);

    const std::string request = peer.requests().at(0);
    // With a start position of 0, rfind can match at the very beginning only, so this tests for a
    // prefix.
    EXPECT_EQ(request.rfind("POST / HTTP/1.1\r\n", 0), 0u);
    EXPECT_NE(request.find("\r\nHost: 127.0.0.1:" + std::to_string(peer.port()) + "\r\n"), std::string::npos);
    EXPECT_NE(request.find("\r\nAuthorization: AWS4-HMAC-SHA256 Credential=AKIAVELMORATEST00001/"), std::string::npos);
    // The scope must name the configured region and the service ses, and the signed headers must
    // be listed in this sorted order.
    EXPECT_NE(request.find("/eu-west-2/ses/aws4_request, SignedHeaders=content-type;host;x-amz-date, Signature="),
              std::string::npos);
    // The body begins four characters after the start of the blank line, CRLF CRLF.
    const QUrlQuery form(QString::fromStdString(request.substr(request.find("\r\n\r\n") + 4)));
    EXPECT_EQ(form.queryItemValue("Action"), "SendRawEmail");
    EXPECT_EQ(form.queryItemValue("Version"), "2010-12-01");
    // FullyDecoded turns all percent escapes back into characters, which the default mode does
    // not. QUrlQuery leaves a plus sign as it is, so the spaces must have been sent as %20.
    EXPECT_EQ(form.queryItemValue("Source", QUrl::FullyDecoded), "Velmora Dev Support <support@velmora.org>");
    EXPECT_EQ(form.queryItemValue("Destinations.member.1", QUrl::FullyDecoded), "team@velmora.org");
    EXPECT_EQ(form.queryItemValue("Destinations.member.2", QUrl::FullyDecoded), "second@velmora.org");
    EXPECT_EQ(QByteArray::fromBase64(form.queryItemValue("RawMessage.Data", QUrl::FullyDecoded).toLatin1()).toStdString(),
              sampleRequest().rawMessage);
}

// One script for the peer and the outcome expected from it. The number of requests is checked
// twice: as the attempts the client reports and as the requests the peer saw. Rows with one reply
// and five requests count on the peer giving that reply again.
struct RetryCase {
    const char* name;
    std::vector<std::string> replies;
    SesAnswer::Kind kind;
    int requests;
    const char* code;
};

void PrintTo(const RetryCase& c, std::ostream* out) { *out << c.name; }

class SesClientRetries : public SesClientTest, public testing::WithParamInterface<RetryCase> {};

TEST_P(SesClientRetries, retryOnlyWhatMaySucceedLater)
{
    const auto& c = GetParam();
    ScriptedPeer peer(c.replies);
    int attempts = 0;
    const SesAnswer answer = SesClient(configFor(peer.port())).sendRawEmail(sampleRequest(), &attempts);
    EXPECT_EQ(answer.kind, c.kind) << answer.errorMessage;
    EXPECT_EQ(answer.errorCode, c.code);
    EXPECT_EQ(attempts, c.requests);
    EXPECT_EQ(peer.requestCount(), c.requests);
}

// Must stay below kSuccessXml: objects at namespace scope in one file are initialised in the order
// they are defined, and this one reads the other.
const std::string kCutShort = httpReply(200, kSuccessXml).substr(0, 90);

// Throttling, server errors and a connection closed in mid-answer are tried again, up to five
// attempts in total. A rejection is final. An unreadable answer with status 200 is not repeated
// either, because the service may have accepted the mail and a second request could deliver it
// twice.
INSTANTIATE_TEST_SUITE_P(
    Answers, SesClientRetries,
    testing::Values(
        RetryCase{"rejectedIsFinal", {httpReply(400, errorXml("MessageRejected"))}, SesAnswer::Kind::ServiceError, 1,
                  "MessageRejected"},
        RetryCase{"throttledThenSent", {httpReply(400, errorXml("Throttling")), httpReply(200, kSuccessXml)},
                  SesAnswer::Kind::Sent, 2, ""},
        RetryCase{"serverErrorsUntilGivingUp", {httpReply(500, errorXml("InternalFailure"))},
                  SesAnswer::Kind::ServiceError, 5, "InternalFailure"},
        RetryCase{"unreadableSuccessIsNotRepeated", {httpReply(200, "<html>")}, SesAnswer::Kind::Unreadable, 1, ""},
        RetryCase{"closedMidAnswerThenSent", {kCutShort, httpReply(200, kSuccessXml)}, SesAnswer::Kind::Sent, 2, ""},
        RetryCase{"closedMidAnswerUntilGivingUp", {kCutShort}, SesAnswer::Kind::NotDelivered, 5, ""},
        RetryCase{"chunkedAnswer",
                  {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n10\r\n" + kSuccessXml.substr(0, 16) + "\r\n" +
                   [] {
                       // The first chunk, marked 10 in hexadecimal, holds 16 characters and ends
                       // inside the name of the opening tag. The other 208 of the 224 characters
                       // follow in a chunk marked d0.
                       char size[16];
                       std::snprintf(size, sizeof size, "%zx", kSuccessXml.size() - 16);
                       return std::string(size);
                   }() + "\r\n" + kSuccessXml.substr(16) + "\r\n0\r\n\r\n"},
                  SesAnswer::Kind::Sent, 1, ""}),
    [](const testing::TestParamInfo<RetryCase>& info) { return std::string(info.param.name); });

TEST_F(SesClientTest, refusesPlainHttpBeyondThisComputerWithoutRetrying)
{
    SesClientConfig config = configFor(80);
    config.endpoint.host = "192.0.2.1";  // documentation range: nothing may be sent there
    int attempts = 0;
    const SesAnswer answer = SesClient(config).sendRawEmail(sampleRequest(), &attempts);
    EXPECT_EQ(answer.kind, SesAnswer::Kind::NotDelivered);
    EXPECT_NE(answer.errorMessage.find("loopback"), std::string::npos) << answer.errorMessage;
    // The refusal itself counts as one attempt, although no connection is wanted.
    EXPECT_EQ(attempts, 1);
}

// Compares the client's Authorization header with the one the aws4 package for Node computes from
// the same input. Host, region, content type, time, body and keys must agree on both sides, as a
// difference in one of them changes the signature or its scope.
TEST_F(SesClientTest, signsLikeTheAws4Package)
{
    SesClientConfig config = configFor(443);
    config.endpoint = Endpoint{true, "email.eu-west-2.amazonaws.com", 443};
    const SesClient client(config);
    const std::string body = SesClient::formBody(sampleRequest());
    // A fixed time instead of the clock, because the signature covers the x-amz-date header. The
    // same value goes to the script below.
    const std::string http = client.httpRequest(body, 1765625400);
    // 15 is the length of "Authorization: ", so the text taken starts at the value and runs to the
    // end of that line.
    const size_t at = http.find("Authorization: ") + 15;
    const std::string ours = http.substr(at, http.find("\r\n", at) - at);

    // The JSON is put together by hand and the body inserted as it is. That works as long as form
    // encoding leaves no quotes, backslashes or control characters in it. The two keys repeat
    // those in configFor and must change together with them.
    const std::string input = QByteArray(R"({"host":"email.eu-west-2.amazonaws.com","region":"eu-west-2","service":"ses",)"
                                         R"("method":"POST","path":"/","headers":{"Host":"email.eu-west-2.amazonaws.com",)"
                                         R"("Content-Type":"application/x-www-form-urlencoded; charset=utf-8",)"
                                         R"("X-Amz-Date":")" + QByteArray::fromStdString(SigV4Signer::amzDate(1765625400)) +
                                         R"("},"body":")" + QByteArray::fromStdString(body) + R"(",)"
                                         R"("accessKeyId":"AKIAVELMORATEST00001",)"
                                         R"("secretAccessKey":"secretsecretsecretsecretsecretsecret0001"})")
                                  .toStdString();
    testsupport::ChildProcess node({"node", testsupport::peersDir() + "/mail/aws4-sign.js", input});
    const std::string theirs = node.waitForLine("AWS4-HMAC-SHA256");
    ASSERT_FALSE(theirs.empty()) << "node or the aws4 package is missing (run scripts/install-peers.sh)";
    EXPECT_EQ(ours, theirs);
}

// TLS: the test CA is trusted on top of the system's store; the certificate and the host name are checked.
struct TlsCase {
    // The certificate is a file name without its ending: the test adds .pem for the certificate
    // and .key for the private key.
    const char* name;
    const char* certificate;
    SesAnswer::Kind kind;
};

void PrintTo(const TlsCase& c, std::ostream* out) { *out << c.name; }

class SesClientTls : public SesClientTest, public testing::WithParamInterface<TlsCase> {};

TEST_P(SesClientTls, sendsOnlyToAVerifiedPeer)
{
    const std::string fixtures = std::string(std::getenv("VELMORA_SOURCE_DIR")) + "/tests/mail/fixtures/tls/";
    const std::string name = GetParam().certificate;
    testsupport::ChildProcess peer(
        {"node", testsupport::peersDir() + "/mail/ses-tls-peer.js", fixtures + name + ".pem", fixtures + name + ".key"});
    // The peer prints this line once it accepts connections, so waiting for it also keeps the
    // client from connecting too early.
    const std::string ready = peer.waitForLine("listening ");
    ASSERT_FALSE(ready.empty()) << "the TLS peer did not start";

    // "listening " has ten characters, so the port number starts at index 10.
    SesClientConfig config = configFor(std::uint16_t(std::stoi(ready.substr(10))));
    config.endpoint = Endpoint{true, "localhost", config.endpoint.port};
    config.transport.extraCaFile = fixtures + "ca.pem";
    int attempts = 0;
    const SesAnswer answer = SesClient(config).sendRawEmail(sampleRequest(), &attempts);
    EXPECT_EQ(answer.kind, GetParam().kind) << answer.errorMessage;
    if (GetParam().kind != SesAnswer::Kind::Sent) {
        // Both refusals, for the signer and for the host name, must show up as a trust error.
        // Without this check, a peer that was merely unreachable would pass as NotDelivered too.
        EXPECT_NE(answer.errorMessage.find("not trusted"), std::string::npos) << answer.errorMessage;
        EXPECT_EQ(attempts, 1) << "a refused certificate is not retried";
    }
}

INSTANTIATE_TEST_SUITE_P(Peers, SesClientTls,
                         testing::Values(TlsCase{"signedByTheTestCa", "localhost", SesAnswer::Kind::Sent},
                                         TlsCase{"selfSigned", "selfsigned", SesAnswer::Kind::NotDelivered},
                                         TlsCase{"wrongHost", "otherhost", SesAnswer::Kind::NotDelivered}),
                         [](const testing::TestParamInfo<TlsCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora::mail
