/*
 * Runs queued blocks on one worker thread, which takes them from the front of a list guarded by a
 * mutex. The lock is released while a block runs, so that block may queue more work.
 */
#include "foundation/serialqueue.h"

#include <future>

namespace velmora {

namespace {
// Set once by each worker, so isCurrent() needs no lock.
thread_local const SerialQueue* t_currentQueue = nullptr;
}

SerialQueue::SerialQueue(std::string name) : m_name(std::move(name))
{
    m_worker = std::thread([this] { run(); });
}

SerialQueue::~SerialQueue()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_worker.join();
}

void SerialQueue::async(std::function<void()> work)
{
    {
        std::lock_guard lock(m_mutex);
        m_pending.push_back(std::move(work));
    }
    m_wake.notify_one();
}

void SerialQueue::sync(const std::function<void()>& work)
{
    // Waiting here on the worker's own thread would never end, as the worker could not reach the
    // new block.
    if (isCurrent()) {
        work();
        return;
    }
    std::promise<void> done;
    auto finished = done.get_future();
    // Capturing by reference works because this call waits until the block has finished.
    async([&] {
        work();
        done.set_value();
    });
    finished.wait();
}

bool SerialQueue::isCurrent() const { return t_currentQueue == this; }

void SerialQueue::run()
{
    t_currentQueue = this;
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [&] { return m_stopping || !m_pending.empty(); });
        if (m_pending.empty())
            return;  // stopping, and everything queued has run
        auto work = std::move(m_pending.front());
        m_pending.pop_front();
        lock.unlock();
        work();
        lock.lock();
    }
}

}  // namespace velmora
