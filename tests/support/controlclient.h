#pragma once
// A blocking HTTP/1.1 client for JSON requests to a peer on 127.0.0.1 (one connection per request).
#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace velmora::testsupport {

struct HttpAnswer {
    int status = 0;  // 0: no answer (connection refused, closed or timed out)
    std::string body;
    std::string error;
};

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// `target` is the path with its query; `body` is sent as application/json when not empty.
HttpAnswer httpRequest(int port, const std::string& method, const std::string& target, const std::string& body,
                       std::chrono::milliseconds timeout, const HeaderList& headers = {});

// The port of an `http://127.0.0.1:<port>` URL, or 0.
int portOf(const std::string& url);

}  // namespace velmora::testsupport
