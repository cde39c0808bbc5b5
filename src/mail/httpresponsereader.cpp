/*
 * Collects one HTTP answer through the callbacks of http_parser. feed() drives the parser, the
 * callbacks fill the response, and the end of the message pauses the parser. Completion and
 * failure are both final: later input changes nothing. A caller feeds bytes as they arrive and
 * calls finish() when the connection ends.
 */
#include "mail/httpresponsereader.h"

#include <http_parser.h>

#include <strings.h>

namespace velmora::mail {

std::string HttpResponse::header(std::string_view name) const
{
    for (const auto& [field, value] : headers) {
        if (field.size() == name.size() && strncasecmp(field.data(), name.data(), name.size()) == 0)
            return value;
    }
    return {};
}

struct HttpResponseReader::Parser {
    http_parser parser{};
    http_parser_settings settings{};

    static HttpResponseReader& reader(http_parser* p) { return *static_cast<HttpResponseReader*>(p->data); }

    // Files the collected name and value as one header; without a name there is nothing to file.
    // The explicit clear is needed because a moved-from string has no specified content, and the
    // next piece is appended to it.
    static void storeHeader(HttpResponseReader& r)
    {
        if (!r.m_field.empty())
            r.m_response.headers.emplace_back(std::move(r.m_field), std::move(r.m_value));
        r.m_field.clear();
        r.m_value.clear();
    }

    // A name or value may arrive in several pieces when it spans two feeds, so pieces are
    // appended. A name piece after a value piece means that the previous header is finished.
    static int onHeaderField(http_parser* p, const char* at, size_t length)
    {
        auto& r = reader(p);
        if (r.m_lastWasValue)
            storeHeader(r);
        r.m_lastWasValue = false;
        r.m_field.append(at, length);
        return 0;
    }

    static int onHeaderValue(http_parser* p, const char* at, size_t length)
    {
        auto& r = reader(p);
        r.m_lastWasValue = true;
        r.m_value.append(at, length);
        return 0;
    }

    static int onHeadersComplete(http_parser* p)
    {
        auto& r = reader(p);
        // No further name follows the last header, so it has to be filed here.
        storeHeader(r);
        r.m_lastWasValue = false;
        r.m_response.status = int(p->status_code);
        return 0;
    }

    static int onBody(http_parser* p, const char* at, size_t length)
    {
        auto& r = reader(p);
        // Checked before appending, so the stored body never exceeds the limit. The nonzero return
        // stops the parser, and feed() keeps this message instead of the parser's general one.
        if (r.m_response.body.size() + length > r.m_bodyLimit) {
            r.m_error = "The answer is larger than " + std::to_string(r.m_bodyLimit) + " bytes.";
            return -1;
        }
        r.m_response.body.append(at, length);
        return 0;
    }

    static int onMessageComplete(http_parser* p)
    {
        auto& r = reader(p);
        if (p->status_code >= 100 && p->status_code < 200) {
            r.m_response = HttpResponse{};  // an interim answer: the final one follows
            return 0;
        }
        r.m_complete = true;
        // Stops the parser at the end of this answer, so bytes behind it are not read as another
        // one.
        http_parser_pause(p, 1);
        return 0;
    }
};

HttpResponseReader::HttpResponseReader(std::size_t bodyLimit) : m_parser(std::make_unique<Parser>()), m_bodyLimit(bodyLimit)
{
    http_parser_init(&m_parser->parser, HTTP_RESPONSE);
    // The callbacks find the reader through this pointer, so it must stay at its address while it
    // is fed.
    m_parser->parser.data = this;
    http_parser_settings_init(&m_parser->settings);
    m_parser->settings.on_header_field = &Parser::onHeaderField;
    m_parser->settings.on_header_value = &Parser::onHeaderValue;
    m_parser->settings.on_headers_complete = &Parser::onHeadersComplete;
    m_parser->settings.on_body = &Parser::onBody;
    m_parser->settings.on_message_complete = &Parser::onMessageComplete;
}

HttpResponseReader::~HttpResponseReader() = default;

bool HttpResponseReader::feed(std::string_view bytes)
{
    if (m_complete || hasFailed())
        return !hasFailed();
    const size_t used = http_parser_execute(&m_parser->parser, &m_parser->settings, bytes.data(), bytes.size());
    const auto code = http_errno(m_parser->parser.http_errno);
    // Must come before the error check: the deliberate pause also shows up as an error code and
    // may leave bytes unused.
    if (m_complete)
        return true;
    if (code != HPE_OK || used != bytes.size()) {
        if (m_error.empty())
            m_error = std::string("The answer is no valid HTTP: ") + http_errno_description(code);
        return false;
    }
    return true;
}

bool HttpResponseReader::finish()
{
    if (m_complete || hasFailed())
        return !hasFailed();
    // A call with zero bytes tells the parser that the input has ended, which completes a body
    // without a declared length.
    http_parser_execute(&m_parser->parser, &m_parser->settings, nullptr, 0);
    if (!m_complete && m_error.empty())
        m_error = "The connection closed before the answer was complete.";
    return m_complete;
}

}  // namespace velmora::mail
