#include "foundation/private/logbackend.h"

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
}  // namespace

struct LogBackend::Impl {
    std::mutex sinksMutex;
    std::vector<std::shared_ptr<spdlog::sinks::sink>> sinks;

    std::mutex queueMutex;
    std::condition_variable wake;
    std::condition_variable drained;
    std::deque<std::pair<LogRecord, spdlog::log_clock::time_point>> queue;
    bool stopping = false;
    bool busy = false;
    std::thread worker;

    void deliver(const LogRecord& record, spdlog::log_clock::time_point time)
    {
        const std::string function = functionName(record.function);
        spdlog::source_loc loc{record.file, record.line, function.c_str()};
        spdlog::details::log_msg msg(time, loc, "velmora", levelFor(record.flag), record.message);
        std::lock_guard lock(sinksMutex);
        for (auto& sink : sinks) {
            sink->log(msg);
            if (record.flag == LogFlag::Error)
                sink->flush();
        }
    }

    void run()
    {
        std::unique_lock lock(queueMutex);
        for (;;) {
            wake.wait(lock, [&] { return stopping || !queue.empty(); });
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
        m_impl->drained.wait(lock, [&] { return m_impl->queue.empty() && !m_impl->busy; });
    }
    std::lock_guard lock(m_impl->sinksMutex);
    for (auto& sink : m_impl->sinks)
        sink->flush();
}

void LogBackend::setSinks(std::vector<std::shared_ptr<spdlog::sinks::sink>> sinks)
{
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
