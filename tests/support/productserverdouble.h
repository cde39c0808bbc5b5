#pragma once
// The product-server double (tests/peers/server-double) for one test program: started on construction,
// ended with the object (it also ends when this process dies, through its stdin). Every control call is
// synchronous and throws std::runtime_error when the double refuses it, so it fits GoogleTest and Qt Test.
#include "childprocess.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace velmora::testsupport {

struct DoubleUrls {
    std::string base, graphql, echo, geo, probe, collect, liWww, liApi, admin, control;
};

// Filters of GET /__test/requests; empty fields are left out.
struct JournalQuery {
    std::string service{};
    std::string method{};
    std::string path{};  // a regular expression
    std::string operationName{};
    long since = 0;
};

class ProductServerDouble {
public:
    // Throws std::runtime_error when node or the npm packages are missing (naming `make peers`) or the double
    // does not print its ready line in time.
    explicit ProductServerDouble(const std::vector<std::string>& extraArguments = {});
    ~ProductServerDouble();
    ProductServerDouble(const ProductServerDouble&) = delete;
    ProductServerDouble& operator=(const ProductServerDouble&) = delete;

    const DoubleUrls& urls() const { return m_urls; }
    const nlohmann::json& readyLine() const { return m_ready; }
    int pid() const;

    // Any control hook: `path` below /__test/ (e.g. "/faults"); answers the JSON or throws on a non-200 answer.
    nlohmann::json control(const std::string& method, const std::string& path, const nlohmann::json& body = nullptr,
                           std::chrono::milliseconds timeout = std::chrono::seconds(30));

    nlohmann::json reset(const std::string& fixture = "default");
    nlohmann::json state();
    // The journal entries matching `query`; with count > 0 waits up to `wait` until that many arrived.
    nlohmann::json requests(const JournalQuery& query = {}, int count = 0,
                            std::chrono::milliseconds wait = std::chrono::milliseconds(0));
    nlohmann::json waitForRequests(const JournalQuery& query, int count,
                                   std::chrono::milliseconds wait = std::chrono::seconds(15));

    nlohmann::json addFault(const nlohmann::json& fault);
    void clearFaults();
    void setStrict(const nlohmann::json& switches);
    void setClockOffset(double seconds);
    void pinClock(const std::string& isoTime);
    void setListenerUp(const std::string& name, bool up);
    void setEcho(const nlohmann::json& behaviour);
    void setGeo(const nlohmann::json& behaviour);
    void setProbe(const nlohmann::json& behaviour);
    void setOAuth(const nlohmann::json& behaviour);
    void setGraphqlRaw(const nlohmann::json& answer);
    // POST /__test/users/{id}/{action}: confirm, confirm-new-email, enterprise, password, block.
    nlohmann::json userHook(const std::string& userId, const std::string& action, const nlohmann::json& body = nlohmann::json::object());
    nlohmann::json setTeamStats(const std::string& teamId, const nlohmann::json& fields);

    nlohmann::json socketClients();
    nlohmann::json socketReceived(const std::string& event, int count = 0,
                                  std::chrono::milliseconds wait = std::chrono::milliseconds(0), long since = 0);
    int socketEmit(const nlohmann::json& message);  // answers how many connections got it
    void socketPolicy(const nlohmann::json& policy);
    // The next `times` handshakes: "unauthorized", "authorized" or "silent" (never answered).
    void socketAuth(const std::string& next, int times = 1);
    void socketPing(const nlohmann::json& settings);
    void socketDisconnect(const std::string& socketId);

private:
    std::unique_ptr<ChildProcess> m_process;
    nlohmann::json m_ready;
    DoubleUrls m_urls;
    int m_controlPort = 0;
};

// Fixture values the tests share with the double.
namespace fixture {
inline constexpr const char* adaId = "65f1a0000000000000000001";
inline constexpr const char* adaEmail = "ada@example.test";
inline constexpr const char* adaPassword = "Ada!Secret1";
inline constexpr const char* adaJwt = "jwt-ada-0001";
inline constexpr const char* publicIp = "203.0.113.7";
inline constexpr const char* checksumKey = "0123456789abcdefABCDEF0123456789";
inline constexpr const char* geoKey = "0123456789abcdef0123456789abcdef";
inline constexpr const char* linkedInClientId = "velmoratest001";
inline constexpr const char* linkedInClientSecret = "TestSecret000016";
}  // namespace fixture

}  // namespace velmora::testsupport
