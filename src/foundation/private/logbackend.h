#pragma once
// Where log records go: spdlog sinks, handed over synchronously or through one background thread.
#include "foundation/log.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace spdlog::sinks {
class sink;
}

namespace velmora::logging {

struct LogRecord {
    std::string message;
    LogFlag flag;
    const char* file;
    const char* function;
    int line;
};

class LogBackend {
public:
    LogBackend();
    ~LogBackend();
    void write(LogRecord record, bool async);
    void flush();
    // Replaces the outputs (the console until setupLogger() adds the rolling files).
    void setSinks(std::vector<std::shared_ptr<spdlog::sinks::sink>> sinks);

    // A console output on stderr, and the line layout every output uses.
    static std::shared_ptr<spdlog::sinks::sink> makeConsoleSink();
    static const char* const linePattern;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

LogBackend& backend();

}  // namespace velmora::logging
