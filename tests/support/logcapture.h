#pragma once
// What reaches the log while a capture runs, in the program's line layout; the console keeps getting it too.
#include "foundation/log.h"
#include "foundation/private/logbackend.h"

#include <spdlog/sinks/ostream_sink.h>

#include <memory>
#include <sstream>
#include <string>

namespace velmora::testsupport {

class LogCapture {
public:
    LogCapture()
    {
        m_sink->set_pattern(logging::LogBackend::linePattern);
        logging::backend().setSinks({logging::LogBackend::makeConsoleSink(), m_sink});
    }
    ~LogCapture() { stop(); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Waits for the lines handed over so far, ends the capture and returns what it caught.
    std::string stop()
    {
        if (m_running) {
            logging::flush();
            logging::backend().setSinks({logging::LogBackend::makeConsoleSink()});
            m_running = false;
        }
        return m_text.str();
    }

private:
    std::ostringstream m_text;
    std::shared_ptr<spdlog::sinks::ostream_sink_mt> m_sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(m_text);
    bool m_running = true;
};

}  // namespace velmora::testsupport
