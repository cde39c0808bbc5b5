#pragma once
// A helper program (node with a peer script) started by a test and ended with it.
#include "support/peerready.h"

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

namespace velmora::testsupport {

class ChildProcess {
public:
    // With `stdinPipe` the child reads from a pipe this object holds open; closing it (closeStdin or the
    // destructor) gives the child end of file, so a peer started with --exit-with-stdin ends with the test.
    explicit ChildProcess(const std::vector<std::string>& argv, bool stdinPipe = false);
    ~ChildProcess();  // closes stdin, ends the process and reaps it
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The first line of its standard output that contains `marker`, or an empty text at the deadline.
    std::string waitForLine(const std::string& marker, std::chrono::milliseconds timeout = peerReadyTime);
    // Everything printed to standard output until the process ended (or the deadline).
    std::string readAll(std::chrono::milliseconds timeout = std::chrono::seconds(60));
    void closeStdin();
    // Waits for the process to end on its own; its exit status, or -1 at the deadline.
    int waitForExit(std::chrono::milliseconds timeout);
    pid_t pid() const { return m_pid; }

private:
    pid_t m_pid = -1;
    int m_stdout = -1;
    int m_stdin = -1;
    std::string m_buffer;
};

// The source folder: ctest's environment names it; programs started by hand use the configured one.
std::string sourceDir();
// <source folder>/tests/peers: the npm peers, installed with `npm ci` (`make peers`).
std::string peersDir();

}  // namespace velmora::testsupport
