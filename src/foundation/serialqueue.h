#pragma once
#include "foundation/executor.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace velmora {

// A named executor with one worker thread: blocks run one at a time, in the order they were given.
class SerialQueue final : public Executor {
public:
    explicit SerialQueue(std::string name);
    ~SerialQueue() override;  // runs what is queued, then stops the worker
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    const std::string& name() const { return m_name; }

    void async(std::function<void()> work) override;
    // Runs the block on the queue and returns when it has run. Called from the queue's own thread it
    // runs the block in place (a queue never waits for itself).
    void sync(const std::function<void()>& work);
    bool isCurrent() const;

private:
    void run();

    std::string m_name;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_pending;
    bool m_stopping = false;
    std::thread m_worker;
};

}  // namespace velmora
