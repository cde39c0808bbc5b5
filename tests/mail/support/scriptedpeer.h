#pragma once
// A loopback HTTP peer that answers each connection with the next scripted reply (raw bytes, so a reply
// can be chunked, compressed, cut short or no HTTP at all) and then closes the connection.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace velmora::mailtest {

class ScriptedPeer {
public:
    // The last reply is repeated once the script runs out.
    explicit ScriptedPeer(std::vector<std::string> replies);
    ~ScriptedPeer();

    std::uint16_t port() const { return m_port; }
    int requestCount() const { return m_requests.load(); }
    std::vector<std::string> requests() const;

private:
    void serve();
    std::string readRequest(int fd);

    std::vector<std::string> m_replies;
    int m_listener = -1;
    std::uint16_t m_port = 0;
    std::atomic<int> m_requests{0};
    std::atomic<bool> m_stopping{false};
    mutable std::mutex m_mutex;
    std::vector<std::string> m_received;
    std::thread m_thread;
};

// An HTTP answer with a Content-Length.
std::string httpReply(int status, const std::string& body, const std::string& extraHeaders = {});

}  // namespace velmora::mailtest
