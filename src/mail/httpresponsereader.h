#pragma once
// Reads one HTTP/1.1 answer from the bytes a peer sends, as they arrive: status line, headers and a body
// framed by Content-Length, by chunks or by the end of the connection. Informational (1xx) answers are
// skipped. A body larger than the limit is an error, so a hostile peer cannot exhaust memory.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora::mail {

struct HttpResponse {
    int status = 0;
    std::vector<std::pair<std::string, std::string>> headers;  // in arrival order
    std::string body;  // as sent (still compressed when the peer compressed it)

    // The first header of that name (compared without case), or an empty text.
    std::string header(std::string_view name) const;
};

class HttpResponseReader {
public:
    static constexpr std::size_t kDefaultBodyLimit = 4 * 1024 * 1024;

    explicit HttpResponseReader(std::size_t bodyLimit = kDefaultBodyLimit);
    ~HttpResponseReader();
    HttpResponseReader(const HttpResponseReader&) = delete;
    HttpResponseReader& operator=(const HttpResponseReader&) = delete;

    // Gives the next bytes; false once the bytes are no valid answer (see error()). Bytes after a complete
    // answer are ignored.
    bool feed(std::string_view bytes);
    // The peer closed the connection: completes an answer whose body runs to the end of the connection.
    bool finish();

    bool isComplete() const { return m_complete; }
    bool hasFailed() const { return !m_error.empty(); }
    const std::string& error() const { return m_error; }
    const HttpResponse& response() const { return m_response; }

private:
    struct Parser;
    friend struct Parser;

    std::unique_ptr<Parser> m_parser;
    std::size_t m_bodyLimit;
    HttpResponse m_response;
    std::string m_field;
    std::string m_value;
    bool m_lastWasValue = false;
    bool m_complete = false;
    std::string m_error;
};

}  // namespace velmora::mail
