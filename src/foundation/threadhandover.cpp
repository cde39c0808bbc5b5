/*
 * Hands work to the thread of a context or to a pool through Qt. With VELMORA_THREAD_SANITIZER
 * defined, the three functions wrap the work in HandedOver first; otherwise they move it straight
 * into Qt.
 */
#include "foundation/threadhandover.h"

#include <QMetaObject>
#include <QObject>
#include <QThreadPool>

namespace velmora {

#ifdef VELMORA_THREAD_SANITIZER
using Work = detail::HandedOver<std::function<void()>>;

void postQueuedCall(QObject* context, std::function<void()> work)
{
    QMetaObject::invokeMethod(context, Work(std::move(work)), Qt::QueuedConnection);
}

void runBlockingQueuedCall(QObject* context, std::function<void()> work)
{
    // Only the address matters: the work releases it after running, and the acquire below pairs
    // with that, so the waiting thread is seen to come after the work.
    char ran = 0;
    QMetaObject::invokeMethod(context, Work(std::move(work), &ran), Qt::BlockingQueuedConnection);
    __tsan_acquire(&ran);
}

void startOnPool(QThreadPool& pool, std::function<void()> work)
{
    // Too big for std::function's own storage: Qt moves only the pointer to it, the copy stays put.
    pool.start(std::function<void()>(Work(std::move(work))));
}
#else
void postQueuedCall(QObject* context, std::function<void()> work)
{
    QMetaObject::invokeMethod(context, std::move(work), Qt::QueuedConnection);
}

void runBlockingQueuedCall(QObject* context, std::function<void()> work)
{
    QMetaObject::invokeMethod(context, std::move(work), Qt::BlockingQueuedConnection);
}

void startOnPool(QThreadPool& pool, std::function<void()> work) { pool.start(std::move(work)); }
#endif

}  // namespace velmora
