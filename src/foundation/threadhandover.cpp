#include "foundation/threadhandover.h"

#include <QMetaObject>
#include <QObject>
#include <QThreadPool>

#if defined(__SANITIZE_THREAD__)
#define VELMORA_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VELMORA_THREAD_SANITIZER 1
#endif
#endif

#ifdef VELMORA_THREAD_SANITIZER
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
#endif

namespace velmora {

#ifdef VELMORA_THREAD_SANITIZER
namespace {
// Qt hands work to another thread under locks of its own, which ThreadSanitizer cannot see in a Qt not
// built for it: it would take the work, written on one thread and run on another, for a race. The work
// says so itself. The copy Qt keeps is the last one made, so it releases when it is made (after
// everything the poster wrote), and acquires before it runs or goes; having run, it releases again for
// whichever thread drops Qt's last reference to it, and for a poster that waits.
class AnnotatedCall {
public:
    explicit AnnotatedCall(std::function<void()> work, void* ranToken = nullptr)
        : m_work(std::move(work)), m_ranToken(ranToken)
    {
    }
    AnnotatedCall(AnnotatedCall&& other) noexcept : m_work(std::move(other.m_work)), m_ranToken(other.m_ranToken)
    {
        __tsan_release(this);
    }
    AnnotatedCall(const AnnotatedCall& other) : m_work(other.m_work), m_ranToken(other.m_ranToken)
    {
        __tsan_release(this);
    }
    AnnotatedCall& operator=(const AnnotatedCall&) = delete;
    AnnotatedCall& operator=(AnnotatedCall&&) = delete;
    ~AnnotatedCall() { __tsan_acquire(this); }

    void operator()()
    {
        __tsan_acquire(this);
        void* const ranToken = m_ranToken;
        m_work();
        __tsan_release(this);  // the last touch of this copy: another thread may delete it from here on
        if (ranToken)
            __tsan_release(ranToken);
    }

private:
    std::function<void()> m_work;
    void* m_ranToken;
};
}  // namespace

void postQueuedCall(QObject* context, std::function<void()> work)
{
    QMetaObject::invokeMethod(context, AnnotatedCall(std::move(work)), Qt::QueuedConnection);
}

void runBlockingQueuedCall(QObject* context, std::function<void()> work)
{
    char ran = 0;
    QMetaObject::invokeMethod(context, AnnotatedCall(std::move(work), &ran), Qt::BlockingQueuedConnection);
    __tsan_acquire(&ran);
}

void startOnPool(QThreadPool& pool, std::function<void()> work)
{
    // Too big for std::function's own storage: Qt moves only the pointer to it, the copy stays put.
    pool.start(std::function<void()>(AnnotatedCall(std::move(work))));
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
