#pragma once
#include <functional>
#include <utility>

class QObject;
class QThreadPool;

#if defined(__SANITIZE_THREAD__)
#define VELMORA_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VELMORA_THREAD_SANITIZER 1
#endif
#endif

namespace velmora {

// Work handed to another thread through Qt (its event queues, thread pools and signal connections): our
// work takes only these ways, so that ThreadSanitizer sees every such hand-over.

// Runs the work on the thread of `context` after what is already posted there (a queued call); work for
// a context that is gone before it runs is dropped.
void postQueuedCall(QObject* context, std::function<void()> work);

// Runs the work on the thread of `context` and returns when it has run (a blocking queued call). Never
// call it from the context's own thread.
void runBlockingQueuedCall(QObject* context, std::function<void()> work);

// Runs the work on one of the pool's threads.
void startOnPool(QThreadPool& pool, std::function<void()> work);

#ifdef VELMORA_THREAD_SANITIZER
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);

namespace detail {
// Qt hands work to another thread under locks of its own, which ThreadSanitizer cannot see in a Qt not
// built for it: it would take the work, written on one thread and run or destroyed on another, for a
// race. The work says so itself. The copy Qt keeps is the last one made, so it releases when it is made
// (after everything the poster wrote), and acquires before it runs or goes; having run, it releases again
// for whichever thread drops Qt's last reference to it, and for a poster that waits (`ranToken`).
template <class Functor>
class HandedOver {
public:
    explicit HandedOver(Functor functor, void* ranToken = nullptr)
        : m_functor(std::move(functor)), m_ranToken(ranToken)
    {
    }
    HandedOver(HandedOver&& other) noexcept : m_functor(std::move(other.m_functor)), m_ranToken(other.m_ranToken)
    {
        __tsan_release(this);
    }
    HandedOver(const HandedOver& other) : m_functor(other.m_functor), m_ranToken(other.m_ranToken)
    {
        __tsan_release(this);
    }
    HandedOver& operator=(const HandedOver&) = delete;
    HandedOver& operator=(HandedOver&&) = delete;
    ~HandedOver() { __tsan_acquire(this); }

    template <class... Args>
    void operator()(Args&&... args)
    {
        __tsan_acquire(this);
        void* const ranToken = m_ranToken;
        m_functor(std::forward<Args>(args)...);
        __tsan_release(this);  // the last touch of this copy: another thread may destroy it from here on
        if (ranToken)
            __tsan_release(ranToken);
    }

private:
    Functor m_functor;
    void* m_ranToken;
};
}  // namespace detail

// A functor to connect to a signal when Qt may destroy it on another thread than the one that connected
// it: Qt frees a dropped connection on whichever thread next touches the sender's connections (its
// network module's own thread, for a network reply).
template <class Functor>
auto slotForAnyThread(Functor functor)
{
    return detail::HandedOver<Functor>(std::move(functor));
}
#else
template <class Functor>
Functor slotForAnyThread(Functor functor)
{
    return functor;
}
#endif

}  // namespace velmora
