/*
 * Turns log records into spdlog messages and hands them to a replaceable list of sinks. write()
 * either delivers on the caller's thread or queues the record for one worker thread; both ways
 * meet in Impl::deliver(), which shortens the function name and makes the text one line. The queue
 * and the sinks have a mutex each, so callers can go on queueing while a sink is writing.
 */
#include "foundation/private/logbackend.h"

#include "foundation/knownsecrets.h"
#include "foundation/private/functionname.h"

#include <spdlog/details/log_msg.h>
#include <spdlog/sinks/sink.h>
#include <spdlog/sinks/stdout_sinks.h>

#include <condition_variable>
#include <deque>
#include <thread>

namespace velmora::logging {

namespace {
spdlog::level::level_enum levelFor(LogFlag flag)
{
    switch (flag) {
    case LogFlag::Error: return spdlog::level::err;
    case LogFlag::Warning: return spdlog::level::warn;
    case LogFlag::Info: return spdlog::level::info;
    case LogFlag::Debug: return spdlog::level::debug;
    }
    return spdlog::level::info;
}

void appendEscape(std::string& out, const char* hexDigits, unsigned code)
{
    static const char digits[] = "0123456789abcdef";
    out += hexDigits;
    for (int shift = hexDigits[1] == 'x' ? 4 : 12; shift >= 0; shift -= 4)
        out += digits[(code >> shift) & 0xF];
}

// A message as one line: a peer's text with a line break would otherwise write a line of its own that reads
// like the program's. Line breaks and other control characters (C0, DEL, C1, the Unicode line and paragraph
// separators) are written as escapes; a tab stays.
std::string oneLine(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Past the end these read as 0, which matches none of the sequences below, so a cut-off
        // one is copied as it is.
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0u;
        const auto third = i + 2 < text.size() ? static_cast<unsigned char>(text[i + 2]) : 0u;
        if (byte == '\n')
            out += "\\n";
        else if (byte == '\r')
            out += "\\r";
        else if ((byte < 0x20 && byte != '\t') || byte == 0x7F)
            appendEscape(out, "\\x", byte);
        else if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {  // U+0080..U+009F
            // In this range the second UTF-8 byte equals the code point: C2 85 is U+0085.
            appendEscape(out, "\\u", next);
            ++i;
        } else if (byte == 0xE2 && next == 0x80 && (third == 0xA8 || third == 0xA9)) {  // U+2028, U+2029
            appendEscape(out, "\\u", 0x2000u | (third - 0x80u));
            i += 2;
        } else
            out += char(byte);
    }
    return out;
}
}  // namespace

struct LogBackend::Impl {
    std::mutex sinksMutex;
    std::vector<std::shared_ptr<spdlog::sinks::sink>> sinks;

    std::mutex queueMutex;
    std::condition_variable wake;
    std::condition_variable drained;
    std::deque<std::pair<LogRecord, spdlog::log_clock::time_point>> queue;
    bool stopping = false;
    // True while the worker delivers a record it has already taken off the queue; an empty queue
    // alone does not mean that everything is written.
    bool busy = false;
    std::thread worker;

    void deliver(const LogRecord& record, spdlog::log_clock::time_point time)
    {
        // The spdlog message only points into `function` and `text`, so both must live until the
        // last sink has returned.
        const std::string function = functionName(record.function);
        spdlog::source_loc loc{record.file, record.line, function.c_str()};
        // Every record passes here: the one place that keeps known secrets and forged lines out of the log.
        const std::string text = oneLine(redact::withoutKnownSecrets(record.message));
        spdlog::details::log_msg msg(time, loc, "velmora", levelFor(record.flag), text);
        std::lock_guard lock(sinksMutex);
        for (auto& sink : sinks) {
            sink->log(msg);
            // Flushed at once so that an error is not left in a sink's buffer if the program dies.
            if (record.flag == LogFlag::Error)
                sink->flush();
        }
    }

    void run()
    {
        std::unique_lock lock(queueMutex);
        for (;;) {
            wake.wait(lock, [&] { return stopping || !queue.empty(); });
            // Stops only once the queue is empty, so records queued before destruction are still
            // written.
            if (queue.empty() && stopping)
                return;
            auto item = std::move(queue.front());
            queue.pop_front();
            busy = true;
            lock.unlock();
            deliver(item.first, item.second);
            lock.lock();
            busy = false;
            if (queue.empty())
                drained.notify_all();
        }
    }
};

const char* const LogBackend::linePattern = "%Y-%m-%d %H:%M:%S.%e [%l] %s:%# %!: %v";

std::shared_ptr<spdlog::sinks::sink> LogBackend::makeConsoleSink()
{
    auto console = std::make_shared<spdlog::sinks::stderr_sink_mt>();
    console->set_pattern(linePattern);
    return console;
}

LogBackend::LogBackend() : m_impl(std::make_unique<Impl>())
{
    m_impl->sinks.push_back(makeConsoleSink());
    // Started last, when a sink is in place; the raw pointer stays valid because the destructor
    // joins the thread before m_impl goes.
    m_impl->worker = std::thread([impl = m_impl.get()] { impl->run(); });
}

LogBackend::~LogBackend()
{
    {
        std::lock_guard lock(m_impl->queueMutex);
        m_impl->stopping = true;
    }
    m_impl->wake.notify_all();
    m_impl->worker.join();
    flush();
}

void LogBackend::write(LogRecord record, bool async)
{
    // Taken here so that a queued record shows when it was logged, not when the worker reached it.
    // A direct record may be written ahead of older queued ones.
    const auto time = spdlog::log_clock::now();
    if (!async) {
        m_impl->deliver(record, time);
        return;
    }
    {
        std::lock_guard lock(m_impl->queueMutex);
        m_impl->queue.emplace_back(std::move(record), time);
    }
    m_impl->wake.notify_one();
}

void LogBackend::flush()
{
    {
        std::unique_lock lock(m_impl->queueMutex);
        // Called from a sink on the worker thread, this would wait for itself, as `busy` stays
        // true until that sink returns.
        m_impl->drained.wait(lock, [&] { return m_impl->queue.empty() && !m_impl->busy; });
    }
    std::lock_guard lock(m_impl->sinksMutex);
    for (auto& sink : m_impl->sinks)
        sink->flush();
}

void LogBackend::setSinks(std::vector<std::shared_ptr<spdlog::sinks::sink>> sinks)
{
    // Records queued so far go to the old sinks. The new list replaces the console sink too, so a
    // caller that wants one must include it.
    flush();
    std::lock_guard lock(m_impl->sinksMutex);
    m_impl->sinks = std::move(sinks);
}

LogBackend& backend()
{
    static LogBackend instance;  // lives until exit, so late log lines still have somewhere to go
    return instance;
}

}  // namespace velmora::logging
