/*
 * Runs a program with its standard output, and on request its standard input, on pipes, and reads
 * that output against deadlines. The constructor forks and keeps the parent's pipe ends.
 * waitForLine and readAll share m_buffer, so text that one call read beyond its match is still
 * there for the next. waitForExit reaps the process and sets m_pid to -1, which tells the
 * destructor that nothing is left to signal or reap.
 */
#include "childprocess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <thread>
#include <utility>

namespace velmora::testsupport {

ChildProcess::ChildProcess(const std::vector<std::string>& argv, bool stdinPipe)
{
    int outFds[2];
    int inFds[2] = {-1, -1};
    // Close-on-exec drops these descriptors when the program starts; the dup2 copies made in the
    // child don't carry the flag, so they stay open as its standard streams.
    if (::pipe2(outFds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    if (stdinPipe && ::pipe2(inFds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    std::vector<char*> args;
    for (const auto& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    // execvp finds the end of the arguments by this null; the pointers before it borrow the
    // strings in argv.
    args.push_back(nullptr);
    m_pid = ::fork();
    if (m_pid == 0) {
        ::dup2(outFds[1], STDOUT_FILENO);
        if (stdinPipe)
            ::dup2(inFds[0], STDIN_FILENO);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    ::close(outFds[1]);
    // With the parent's copy of the write end closed, a read reports end of file once the child
    // side has closed its own.
    m_stdout = outFds[0];
    if (stdinPipe) {
        ::close(inFds[0]);
        m_stdin = inFds[1];
    }
}

ChildProcess::~ChildProcess()
{
    closeStdin();
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
    }
    if (m_stdout >= 0)
        ::close(m_stdout);
}

void ChildProcess::closeStdin()
{
    if (m_stdin >= 0)
        ::close(m_stdin);
    m_stdin = -1;
}

int ChildProcess::waitForExit(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (m_pid > 0) {
        int status = 0;
        const pid_t done = ::waitpid(m_pid, &status, WNOHANG);
        if (done == m_pid) {
            m_pid = -1;
            // Death by a signal is reported as 128 plus its number: SIGTERM, 15, gives 143.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
}

std::string ChildProcess::waitForLine(const std::string& marker, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        size_t lineStart = 0;
        // Looks at complete lines only; a last line without its newline stays in m_buffer until
        // more text arrives.
        for (size_t end; (end = m_buffer.find('\n', lineStart)) != std::string::npos; lineStart = end + 1) {
            const std::string line = m_buffer.substr(lineStart, end - lineStart);
            if (line.find(marker) != std::string::npos) {
                // Drops the match and all lines before it: "a\nready\nb" with the marker "ready"
                // leaves "b".
                m_buffer.erase(0, end + 1);
                return line;
            }
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd entry{m_stdout, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&entry, 1, int(left.count())) <= 0)
            return {};
        char chunk[4096];
        const long n = ::read(m_stdout, chunk, sizeof chunk);
        if (n <= 0)
            return {};
        m_buffer.append(chunk, size_t(n));
    }
}

std::string ChildProcess::readAll(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd entry{m_stdout, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&entry, 1, int(left.count())) <= 0)
            break;
        char chunk[4096];
        const long n = ::read(m_stdout, chunk, sizeof chunk);
        if (n <= 0)
            break;
        m_buffer.append(chunk, size_t(n));
    }
    // Hands over what has gathered, also after a deadline, and leaves the buffer empty.
    return std::exchange(m_buffer, {});
}

std::string sourceDir()
{
    const char* source = std::getenv("VELMORA_SOURCE_DIR");
    return source ? source : VELMORA_DEFAULT_SOURCE_DIR;
}

std::string peersDir() { return sourceDir() + "/tests/peers"; }

}  // namespace velmora::testsupport
