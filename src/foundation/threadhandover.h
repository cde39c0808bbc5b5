#pragma once
#include <functional>

class QObject;
class QThreadPool;

namespace velmora {

// Work handed to another thread through Qt (its event queues and thread pools): these are the only ways
// our work takes, so that ThreadSanitizer sees every such hand-over (see threadhandover.cpp).

// Runs the work on the thread of `context` after what is already posted there (a queued call); work for
// a context that is gone before it runs is dropped.
void postQueuedCall(QObject* context, std::function<void()> work);

// Runs the work on the thread of `context` and returns when it has run (a blocking queued call). Never
// call it from the context's own thread.
void runBlockingQueuedCall(QObject* context, std::function<void()> work);

// Runs the work on one of the pool's threads.
void startOnPool(QThreadPool& pool, std::function<void()> work);

}  // namespace velmora
