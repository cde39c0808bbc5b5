#include "foundation/executor.h"

#include "foundation/log.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>

#include <deque>
#include <mutex>

namespace velmora {

namespace {

// The work waits in a queue of ours, under our own lock; Qt's event queue carries only "run the next one",
// one call per piece of work, posted under that lock, so the work runs in the order it was given, in the
// same places among the other posted events as a queued call of its own would. The work itself never
// passes through Qt's queue, whose locks ThreadSanitizer cannot see: the hand-over stays checkable.
class MainThreadRunner final : public QObject {
    Q_OBJECT
public:
    explicit MainThreadRunner(QThread* mainThread) { moveToThread(mainThread); }

    void add(std::function<void()> work)
    {
        std::lock_guard lock(m_mutex);
        m_pending.push_back(std::move(work));
        QMetaObject::invokeMethod(this, "runNext", Qt::QueuedConnection);
    }

private:
    Q_INVOKABLE void runNext()
    {
        std::function<void()> work;
        {
            std::lock_guard lock(m_mutex);
            if (m_pending.empty())
                return;
            work = std::move(m_pending.front());
            m_pending.pop_front();
        }
        work();
    }

    std::mutex m_mutex;
    std::deque<std::function<void()>> m_pending;
};

class MainQueue final : public Executor {
public:
    void async(std::function<void()> work) override
    {
        auto* app = QCoreApplication::instance();
        if (!app) {
            LOG_ERROR("MainQueue: no application object, work dropped....");
            return;
        }
        // Made by the first caller, whichever thread that is, and handed to the main thread at once.
        static MainThreadRunner* const runner = new MainThreadRunner(app->thread());
        runner->add(std::move(work));
    }
};
}  // namespace

Executor& mainQueue()
{
    static MainQueue queue;
    return queue;
}

}  // namespace velmora

#include "executor.moc"
