/*
 * Checks how the bytes of an HTTP reply become a classified SesAnswer: sent, refused by the
 * service, unreadable or not delivered, each with its retry flag. The helpers build replies as a
 * peer would send them, plain, chunked or gzip-compressed, and a table feeds them whole to
 * readSesAnswer. The last two tests drive HttpResponseReader directly, for its size limit and for
 * input that arrives in tiny pieces.
 */
#include "mail/sesanswer.h"

#include <zlib.h>

#include <gtest/gtest.h>

namespace velmora::mail {
namespace {

const std::string kSuccessXml =
    "<SendRawEmailResponse xmlns=\"http://ses.amazonaws.com/doc/2010-12-01/\">\n"
    "  <SendRawEmailResult>\n    <MessageId>0102018c-abc-000000</MessageId>\n  </SendRawEmailResult>\n"
    "  <ResponseMetadata>\n    <RequestId>e0abcdfa-1234</RequestId>\n  </ResponseMetadata>\n"
    "</SendRawEmailResponse>\n";

// The arguments go into the XML unescaped, so they must not contain characters such as & or <.
std::string errorXml(const std::string& type, const std::string& code, const std::string& message)
{
    return "<ErrorResponse xmlns=\"http://ses.amazonaws.com/doc/2010-12-01/\">\n  <Error>\n    <Type>" + type +
           "</Type>\n    <Code>" + code + "</Code>\n    <Message>" + message +
           "</Message>\n  </Error>\n  <RequestId>req-42</RequestId>\n</ErrorResponse>\n";
}

// Content-Length is taken from the body, so a case that needs a short body must cut the finished
// reply instead. Extra headers must each end in CRLF, because the blank line that closes the
// header block follows them directly.
std::string reply(int status, const std::string& body, const std::string& headers = {})
{
    return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Type: text/xml\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n" + headers + "\r\n" + body;
}

std::string chunked(const std::string& body)
{
    std::string out = "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nTransfer-Encoding: chunked\r\n\r\n";
    // Chunk sizes are written in hexadecimal: the 274 bytes of kSuccessXml become five chunks
    // marked 32 (50 bytes) and one marked 18 (24 bytes). The zero chunk after the loop ends the
    // body.
    for (size_t at = 0; at < body.size(); at += 50) {
        const std::string piece = body.substr(at, 50);
        char size[16];
        std::snprintf(size, sizeof size, "%zx", piece.size());
        out += std::string(size) + "\r\n" + piece + "\r\n";
    }
    return out + "0\r\n\r\n";
}

std::string gzip(const std::string& data)
{
    z_stream stream{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own
    // format.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // Room for the worst case, so that the single deflate call with Z_FINISH can write the whole
    // stream. The string is cut to the real length afterwards.
    std::string out(deflateBound(&stream, uLong(data.size())) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

struct AnswerCase {
    const char* name;
    std::string bytes;
    SesAnswer::Kind kind;
    bool retryable;
    const char* code = "";
};

void PrintTo(const AnswerCase& c, std::ostream* out) { *out << c.name; }

class SesAnswers : public testing::TestWithParam<AnswerCase> {};

TEST_P(SesAnswers, areClassified)
{
    const auto& c = GetParam();
    const SesAnswer answer = readSesAnswer(c.bytes);
    EXPECT_EQ(answer.kind, c.kind) << answer.errorMessage;
    EXPECT_EQ(answer.retryable, c.retryable) << answer.errorMessage;
    EXPECT_EQ(answer.errorCode, c.code);
    // Rows that expect Sent must carry kSuccessXml, since its two ids are fixed here.
    if (answer.kind == SesAnswer::Kind::Sent) {
        EXPECT_EQ(answer.messageId, "0102018c-abc-000000");
        EXPECT_EQ(answer.requestId, "e0abcdfa-1234");
    } else {
        EXPECT_FALSE(answer.errorMessage.empty());
    }
}

// Entity b expands to six times a, 48 characters. The row using it expects the document to be
// unreadable, not expanded.
const std::string kBillionLaughs = "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaaaaaa\"><!ENTITY b "
                                   "\"&a;&a;&a;&a;&a;&a;\">]><SendRawEmailResponse>&b;</SendRawEmailResponse>";

// Two cut answers differ in where they are cut. truncatedXml is a complete HTTP reply whose XML
// stops early: unreadable, and not retryable. closedMidAnswer keeps 120 bytes of the reply, 63 of
// headers and 57 of the 274 promised in Content-Length, so it counts as not delivered and may be
// retried.
INSTANTIATE_TEST_SUITE_P(
    Answers, SesAnswers,
    testing::Values(
        AnswerCase{"success", reply(200, kSuccessXml), SesAnswer::Kind::Sent, false},
        AnswerCase{"chunked", chunked(kSuccessXml), SesAnswer::Kind::Sent, false},
        AnswerCase{"gzip", reply(200, gzip(kSuccessXml), "Content-Encoding: gzip\r\n"), SesAnswer::Kind::Sent, false},
        AnswerCase{"interimContinue", "HTTP/1.1 100 Continue\r\n\r\n" + reply(200, kSuccessXml), SesAnswer::Kind::Sent, false},
        AnswerCase{"bodyUntilClose", "HTTP/1.1 200 OK\r\n\r\n" + kSuccessXml, SesAnswer::Kind::Sent, false},
        AnswerCase{"rejected", reply(400, errorXml("Sender", "MessageRejected", "Email address is not verified.")),
                   SesAnswer::Kind::ServiceError, false, "MessageRejected"},
        AnswerCase{"throttled", reply(400, errorXml("Sender", "Throttling", "Maximum sending rate exceeded.")),
                   SesAnswer::Kind::ServiceError, true, "Throttling"},
        AnswerCase{"serverError", reply(500, errorXml("Receiver", "InternalFailure", "Oops")),
                   SesAnswer::Kind::ServiceError, true, "InternalFailure"},
        AnswerCase{"unavailableHtml", reply(503, "<html><body>Service Unavailable"), SesAnswer::Kind::Unreadable, true},
        AnswerCase{"nonXml", reply(200, "{\"MessageId\":\"x\"}"), SesAnswer::Kind::Unreadable, false},
        AnswerCase{"truncatedXml", reply(200, kSuccessXml.substr(0, 80)), SesAnswer::Kind::Unreadable, false},
        AnswerCase{"noMessageId", reply(200, "<SendRawEmailResponse/>"), SesAnswer::Kind::Unreadable, false},
        AnswerCase{"brokenGzip", reply(200, "not gzip", "Content-Encoding: gzip\r\n"), SesAnswer::Kind::Unreadable, false},
        AnswerCase{"doctypeRefused", reply(200, kBillionLaughs), SesAnswer::Kind::Unreadable, false},
        AnswerCase{"closedMidAnswer", reply(200, kSuccessXml).substr(0, 120), SesAnswer::Kind::NotDelivered, true},
        AnswerCase{"nothingAtAll", "", SesAnswer::Kind::NotDelivered, true},
        AnswerCase{"noHttp", "SSH-2.0-OpenSSH_9.2\r\n", SesAnswer::Kind::Unreadable, false}),
    [](const testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

TEST(HttpResponseReaderLimits, refusesABodyOverTheLimit)
{
    HttpResponseReader reader(1000);
    EXPECT_FALSE(reader.feed(reply(200, std::string(2000, 'x'))));
    EXPECT_NE(reader.error().find("larger"), std::string::npos);
}

TEST(HttpResponseReaderLimits, readsAnAnswerFedOneByteAtATime)
{
    const std::string bytes = chunked(kSuccessXml);
    HttpResponseReader reader;
    // Single bytes split each CRLF, chunk size and header name across calls, so the reader has to
    // keep its state between them.
    for (char c : bytes)
        ASSERT_TRUE(reader.feed(std::string_view(&c, 1)));
    ASSERT_TRUE(reader.isComplete());
    EXPECT_EQ(reader.response().body, kSuccessXml);
    // Sent as Content-Type and looked up in lower case: header names match regardless of case.
    EXPECT_EQ(reader.response().header("content-type"), "text/xml");
}

}  // namespace
}  // namespace velmora::mail
