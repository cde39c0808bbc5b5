/*
 * Hands work to the main thread's event loop by way of the application object.
 */
#include "foundation/executor.h"

#include "foundation/log.h"
#include "foundation/threadhandover.h"

#include <QCoreApplication>

namespace velmora {

namespace {
class MainQueue final : public Executor {
public:
    void async(std::function<void()> work) override
    {
        auto* app = QCoreApplication::instance();
        // Without an application object there is nothing to post to; the work is dropped, not run
        // in the caller's thread.
        if (!app) {
            LOG_ERROR("MainQueue: no application object, work dropped....");
            return;
        }
        postQueuedCall(app, std::move(work));
    }
};
}  // namespace

Executor& mainQueue()
{
    static MainQueue queue;
    return queue;
}

}  // namespace velmora
