/*
 * Starts a Node server as a child process and steers it over HTTP. The constructor checks the
 * prerequisites, waits for a JSON line on the child's output and takes the URLs and the control
 * port from it. After that the steering methods build a path and a JSON body and go through
 * control(), which blocks for the answer and throws on failure, so even methods that return
 * nothing report a refused command. The server lives as long as m_process, which owns its input
 * pipe.
 */
#include "productserverdouble.h"

#include "controlclient.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace velmora::testsupport {
namespace {

bool exists(const std::string& path)
{
    struct stat info{};
    return ::stat(path.c_str(), &info) == 0;
}

// Looks for an executable "node" in each folder of PATH, skipping empty entries; an unset PATH
// counts as empty and gives false.
bool nodeOnPath()
{
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && ::access((dir + "/node").c_str(), X_OK) == 0)
            return true;
    return false;
}

// Encodes each byte outside the unreserved set, so a value can't end its parameter or path segment
// early: '/' is 0x2F, whose halves 2 and 15 give "%2F". The unsigned char keeps the shift and the
// table index within 0 to 15 for bytes above 127.
std::string percentEncoded(const std::string& text)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Skips an empty value, so an unset filter doesn't appear in the query at all. The first parameter
// added to "/requests" gets '?', later ones '&'. Only the value is encoded; keys must be plain
// names.
void appendParameter(std::string& target, const std::string& key, const std::string& value)
{
    if (value.empty())
        return;
    target += (target.find('?') == std::string::npos ? '?' : '&') + key + "=" + percentEncoded(value);
}

}  // namespace

ProductServerDouble::ProductServerDouble(const std::vector<std::string>& extraArguments)
{
    const std::string peers = peersDir();
    // Checked before the start because a failed exec happens in the child and would show here only
    // as a missing ready line, without the cause.
    if (!nodeOnPath())
        throw std::runtime_error("The product-server double needs node on PATH; install it, then run `make peers`.");
    if (!exists(peers + "/node_modules/express") || !exists(peers + "/node_modules/socket.io"))
        throw std::runtime_error("The product-server double's npm packages are missing in " + peers +
                                 "/node_modules: run `make peers`.");
    std::vector<std::string> argv{"node", peers + "/server-double/double.js", "--exit-with-stdin"};
    argv.insert(argv.end(), extraArguments.begin(), extraArguments.end());
    m_process = std::make_unique<ChildProcess>(argv, true);
    // The marker is compared as plain text, so the server must print the pair without blanks.
    // Lines printed before the match are discarded.
    const std::string line = m_process->waitForLine("\"ready\":true");
    if (line.empty())
        throw std::runtime_error("The product-server double printed no ready line (its stderr is above).");
    m_ready = nlohmann::json::parse(line);
    // The values are passed by position, so their order must stay in step with the members of
    // m_urls.
    m_urls = {m_ready["base"], m_ready["graphql"], m_ready["echo"], m_ready["geo"], m_ready["probe"],
              m_ready["collect"], m_ready["liWww"], m_ready["liApi"], m_ready["admin"], m_ready["control"]};
    m_controlPort = portOf(m_urls.control);
}

// Releasing m_process runs the ChildProcess destructor, which closes the input pipe, sends SIGTERM
// and waits for the process to end.
ProductServerDouble::~ProductServerDouble() = default;

int ProductServerDouble::pid() const
{
    return m_process ? int(m_process->pid()) : -1;
}

// A null body is sent as no body at all, while an empty object is sent as "{}". Status 0 means
// that no usable HTTP answer came, so the client's error text is thrown; a status other than 200
// throws with the answer's body.
nlohmann::json ProductServerDouble::control(const std::string& method, const std::string& path,
                                            const nlohmann::json& body, std::chrono::milliseconds timeout)
{
    const std::string text = body.is_null() ? std::string() : body.dump();
    const HttpAnswer answer = httpRequest(m_controlPort, method, "/__test" + path, text, timeout);
    if (answer.status == 0)
        throw std::runtime_error("double control " + method + " " + path + ": " + answer.error);
    if (answer.status != 200)
        throw std::runtime_error("double control " + method + " " + path + " answered " +
                                 std::to_string(answer.status) + ": " + answer.body);
    // With exceptions switched off, a body that isn't JSON yields a discarded value instead of
    // throwing here.
    return nlohmann::json::parse(answer.body, nullptr, false);
}

nlohmann::json ProductServerDouble::reset(const std::string& fixture)
{
    // The nested braces make a JSON object with one key, {"fixture": ...}; the other bodies built
    // in this way follow the same rule.
    return control("POST", "/reset", {{"fixture", fixture}});
}

nlohmann::json ProductServerDouble::state()
{
    return control("GET", "/state");
}

nlohmann::json ProductServerDouble::requests(const JournalQuery& query, int count, std::chrono::milliseconds wait)
{
    std::string target = "/requests";
    appendParameter(target, "service", query.service);
    appendParameter(target, "method", query.method);
    appendParameter(target, "path", query.path);
    appendParameter(target, "operationName", query.operationName);
    if (query.since > 0)
        appendParameter(target, "since", std::to_string(query.since));
    // The count and the wait travel together; without a positive count neither is sent.
    if (count > 0) {
        appendParameter(target, "count", std::to_string(count));
        appendParameter(target, "waitMs", std::to_string(wait.count()));
    }
    // The client waits 30 seconds longer than the wait given to the server, so with a wait of 5 s
    // it gives up after 35 s and the server's own limit can run out first.
    return control("GET", target, nullptr, wait + std::chrono::seconds(30))["requests"];
}

// Doesn't check how many entries came back; a caller that needs the full count must compare the
// size itself.
nlohmann::json ProductServerDouble::waitForRequests(const JournalQuery& query, int count, std::chrono::milliseconds wait)
{
    return requests(query, count, wait);
}

nlohmann::json ProductServerDouble::addFault(const nlohmann::json& fault)
{
    return control("POST", "/faults", fault)["fault"];
}

void ProductServerDouble::clearFaults()
{
    control("DELETE", "/faults");
}

void ProductServerDouble::setStrict(const nlohmann::json& switches)
{
    control("POST", "/strict", switches);
}

// Shares its route with pinClock; the key in the body, "offsetSeconds" or "now", tells the two
// apart.
void ProductServerDouble::setClockOffset(double seconds)
{
    control("POST", "/clock", {{"offsetSeconds", seconds}});
}

void ProductServerDouble::pinClock(const std::string& isoTime)
{
    control("POST", "/clock", {{"now", isoTime}});
}

void ProductServerDouble::setListenerUp(const std::string& name, bool up)
{
    control("POST", "/listeners/" + name, {{"up", up}});
}

void ProductServerDouble::setEcho(const nlohmann::json& behaviour)
{
    control("POST", "/echo", behaviour);
}

void ProductServerDouble::setGeo(const nlohmann::json& behaviour)
{
    control("POST", "/geo", behaviour);
}

void ProductServerDouble::setProbe(const nlohmann::json& behaviour)
{
    control("POST", "/probe", behaviour);
}

void ProductServerDouble::setOAuth(const nlohmann::json& behaviour)
{
    control("POST", "/oauth", behaviour);
}

void ProductServerDouble::setGraphqlRaw(const nlohmann::json& answer)
{
    control("POST", "/graphql/raw", answer);
}

// The id is encoded to stay one path segment, while the action goes into the path as given.
nlohmann::json ProductServerDouble::userHook(const std::string& userId, const std::string& action, const nlohmann::json& body)
{
    return control("POST", "/users/" + percentEncoded(userId) + "/" + action, body);
}

nlohmann::json ProductServerDouble::setTeamStats(const std::string& teamId, const nlohmann::json& fields)
{
    return control("POST", "/teams/" + percentEncoded(teamId) + "/stats", fields);
}

nlohmann::json ProductServerDouble::socketClients()
{
    return control("GET", "/socket/clients")["clients"];
}

// Builds its query as requests() does, but returns the whole answer and not one member of it.
nlohmann::json ProductServerDouble::socketReceived(const std::string& event, int count, std::chrono::milliseconds wait,
                                                   long since)
{
    std::string target = "/socket/received";
    appendParameter(target, "event", event);
    if (since > 0)
        appendParameter(target, "since", std::to_string(since));
    if (count > 0) {
        appendParameter(target, "count", std::to_string(count));
        appendParameter(target, "waitMs", std::to_string(wait.count()));
    }
    return control("GET", target, nullptr, wait + std::chrono::seconds(30));
}

int ProductServerDouble::socketEmit(const nlohmann::json& message)
{
    // An answer object without "delivered" counts as 0 deliveries.
    return control("POST", "/socket/emit", message).value("delivered", 0);
}

void ProductServerDouble::socketPolicy(const nlohmann::json& policy)
{
    control("POST", "/socket/policy", policy);
}

void ProductServerDouble::socketAuth(const std::string& next, int times)
{
    control("POST", "/socket/auth", {{"next", next}, {"times", times}});
}

void ProductServerDouble::socketPing(const nlohmann::json& settings)
{
    control("POST", "/socket/ping", settings);
}

void ProductServerDouble::socketDisconnect(const std::string& socketId)
{
    // The id is sent in the body even when it is empty, unlike an empty query parameter, which is
    // left out.
    control("POST", "/socket/disconnect", {{"socketId", socketId}});
}

}  // namespace velmora::testsupport
