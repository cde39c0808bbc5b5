#pragma once
#include <functional>

class QObject;

namespace velmora {

// Work for the thread of `context`, through Qt's event queue: these are the only ways our work reaches
// another thread's event loop (see queuedcall.cpp for why).

// Runs the work there after what is already posted (a queued call); work for a context that is gone
// before it runs is dropped.
void postQueuedCall(QObject* context, std::function<void()> work);

// Runs the work there and returns when it has run (a blocking queued call). Never call it from the
// context's own thread.
void runBlockingQueuedCall(QObject* context, std::function<void()> work);

}  // namespace velmora
