#pragma once
// Hands spdlog's formatted lines to the program's daily log files.
#include "foundation/rollinglogfiles.h"

#include <spdlog/sinks/base_sink.h>

#include <cstdio>
#include <memory>
#include <mutex>

namespace velmora::logging {

class RollingFileSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    explicit RollingFileSink(std::shared_ptr<RollingLogFiles> files) : m_files(std::move(files)) {}

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override
    {
        spdlog::memory_buf_t line;
        formatter_->format(msg, line);
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(msg.time.time_since_epoch()).count();
        if (!m_files->append(QDateTime::fromMSecsSinceEpoch(ms), QByteArray(line.data(), qsizetype(line.size())))
            && !m_reportedFailure) {
            // Said once, on the console only: the log file cannot carry news of its own failure.
            m_reportedFailure = true;
            std::fprintf(stderr, "Logging: cannot write to the log files in %s\n", qPrintable(m_files->logsDir()));
        }
    }
    void flush_() override {}

private:
    std::shared_ptr<RollingLogFiles> m_files;
    bool m_reportedFailure = false;
};

}  // namespace velmora::logging
