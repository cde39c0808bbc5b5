#pragma once
// A helper program (node with a peer script) started by a test and ended with it.
#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

namespace velmora::mailtest {

class ChildProcess {
public:
    explicit ChildProcess(const std::vector<std::string>& argv);
    ~ChildProcess();  // ends the process and reaps it
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The first line of its standard output that contains `marker`, or an empty text at the deadline.
    std::string waitForLine(const std::string& marker, std::chrono::milliseconds timeout = std::chrono::seconds(20));
    // Everything printed to standard output until the process ended (or the deadline).
    std::string readAll(std::chrono::milliseconds timeout = std::chrono::seconds(20));

private:
    pid_t m_pid = -1;
    int m_stdout = -1;
    std::string m_buffer;
};

// $VELMORA_SOURCE_DIR/tests/peers: the npm peers, installed with `npm ci`.
std::string peersDir();

}  // namespace velmora::mailtest
