#include "foundation/executor.h"

#include "foundation/log.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace velmora {

namespace {
class MainQueue final : public Executor {
public:
    void async(std::function<void()> work) override
    {
        auto* app = QCoreApplication::instance();
        if (!app) {
            LOG_ERROR("MainQueue: no application object, work dropped....");
            return;
        }
        QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
    }
};
}  // namespace

Executor& mainQueue()
{
    static MainQueue queue;
    return queue;
}

}  // namespace velmora
