#pragma once
// The redirects a credential-carrying client is tried with: each redirect status to the same origin, to
// another port (a second listener that records what reaches it) and to another host name of this machine.
#include <QUrl>

#include <string>
#include <vector>

namespace velmora::testing {

struct RedirectCase {
    int status;
    std::string target;  // "same origin", "other port" or "other host"
    std::string location;
    bool sameOrigin;
    std::string name() const { return std::to_string(status) + " to " + target; }
};

// `origin` and `otherListener` are "http://127.0.0.1:<port>"; `path` starts with "/".
inline std::vector<RedirectCase> redirectCases(const std::string& origin, const std::string& otherListener,
                                               const std::string& path)
{
    const std::string otherHost = "http://localhost:" + std::to_string(QUrl(QString::fromStdString(origin)).port());
    std::vector<RedirectCase> cases;
    for (int status : {301, 302, 307, 308}) {
        cases.push_back({status, "same origin", origin + path, true});
        cases.push_back({status, "other port", otherListener + path, false});
        cases.push_back({status, "other host", otherHost + path, false});
    }
    return cases;
}

}  // namespace velmora::testing
