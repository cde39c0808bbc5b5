#pragma once
// A main queue for tests: work waits until the test thread drains it.
#include "foundation/executor.h"

#include <deque>
#include <functional>
#include <mutex>

namespace velmora {

class ManualExecutor final : public Executor {
public:
    void async(std::function<void()> work) override
    {
        std::lock_guard lock(m_mutex);
        m_pending.push_back(std::move(work));
    }
    // Runs everything queued, including what the work queues meanwhile; the number of blocks run.
    int drain()
    {
        int ran = 0;
        for (;;) {
            std::function<void()> work;
            {
                std::lock_guard lock(m_mutex);
                if (m_pending.empty())
                    return ran;
                work = std::move(m_pending.front());
                m_pending.pop_front();
            }
            work();
            ++ran;
        }
    }

private:
    std::mutex m_mutex;
    std::deque<std::function<void()>> m_pending;
};

}  // namespace velmora
