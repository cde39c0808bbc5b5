#pragma once
// What reaches the log while a capture runs, in the program's line layout; the console keeps getting it too.
#include "foundation/log.h"
#include "foundation/private/logbackend.h"

#include <spdlog/sinks/base_sink.h>

#include <memory>
#include <mutex>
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
        return m_sink->text();
    }

    // Whether the lines handed over so far hold `text`; the capture goes on.
    bool holds(const std::string& text)
    {
        if (m_running)
            logging::flush();
        return m_sink->text().find(text) != std::string::npos;
    }

private:
    // The lines caught, read under the sink's own lock: the log writes them from a thread of its own.
    class TextSink final : public spdlog::sinks::base_sink<std::mutex> {
    public:
        std::string text()
        {
            std::lock_guard lock(mutex_);
            return m_text;
        }

    protected:
        void sink_it_(const spdlog::details::log_msg& message) override
        {
            spdlog::memory_buf_t line;
            formatter_->format(message, line);
            m_text.append(line.data(), line.size());
        }
        void flush_() override {}

    private:
        std::string m_text;
    };

    std::shared_ptr<TextSink> m_sink = std::make_shared<TextSink>();
    bool m_running = true;
};

}  // namespace velmora::testsupport
