/*
 * Runs a program with its standard output on a pipe and reads that output against a deadline. Both
 * reading methods fill the same buffer, so whatever waitForLine leaves behind is returned by a
 * later waitForLine or readAll.
 */
#include "childprocess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <utility>

namespace velmora::mailtest {

ChildProcess::ChildProcess(const std::vector<std::string>& argv)
{
    int pipeFds[2];
    // Close-on-exec keeps both pipe ends out of other programs. The copy made by dup2 lacks the
    // flag, so the child's standard output survives its exec.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    std::vector<char*> args;
    for (const auto& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    // In the child, execvp returns only on failure; _exit then skips the exit handlers inherited
    // from the parent. A program that can't be started therefore shows up as ended output, not as
    // an exception.
    m_pid = ::fork();
    if (m_pid == 0) {
        ::dup2(pipeFds[1], STDOUT_FILENO);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    m_stdout = pipeFds[0];
}

ChildProcess::~ChildProcess()
{
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
    }
    if (m_stdout >= 0)
        ::close(m_stdout);
}

std::string ChildProcess::waitForLine(const std::string& marker, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        size_t lineStart = 0;
        // Only complete lines are examined. With "a\nready 80\nb" buffered and the marker "ready",
        // the result is "ready 80" and just "b" stays; the skipped "a" is dropped too.
        for (size_t end; (end = m_buffer.find('\n', lineStart)) != std::string::npos; lineStart = end + 1) {
            const std::string line = m_buffer.substr(lineStart, end - lineStart);
            if (line.find(marker) != std::string::npos) {
                m_buffer.erase(0, end + 1);
                return line;
            }
        }
        // Recomputed on each pass, so a chatty program can't stretch the deadline.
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
    return std::exchange(m_buffer, {});
}

std::string peersDir()
{
    const char* source = std::getenv("VELMORA_SOURCE_DIR");
    return std::string(source ? source : ".") + "/tests/peers";
}

}  // namespace velmora::mailtest
