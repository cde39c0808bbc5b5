#pragma once
#include "foundation/executor.h"

#include <memory>
#include <utility>

namespace velmora {

// Another queue as one object's own: work handed to it that has not run by the time the object goes is
// dropped, so a block queued from a worker thread never reaches an object already destroyed. The owner ends
// on the thread that runs the queue (the main thread for the main queue), where the check is made.
class OwnedExecutor final : public Executor {
public:
    explicit OwnedExecutor(Executor& queue) : m_queue(queue) {}
    OwnedExecutor(const OwnedExecutor&) = delete;
    OwnedExecutor& operator=(const OwnedExecutor&) = delete;

    void async(std::function<void()> work) override
    {
        m_queue.async([owner = std::weak_ptr<const bool>(m_owner), work = std::move(work)] {
            if (!owner.expired())
                work();
        });
    }

private:
    Executor& m_queue;
    std::shared_ptr<const bool> m_owner = std::make_shared<const bool>(true);
};

}  // namespace velmora
