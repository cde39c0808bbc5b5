#pragma once
#include <functional>

class QObject;

namespace velmora {

// Runs the work on the thread of `context` through Qt's event queue, after what is already posted there
// (a queued call). The only way work reaches another thread's event loop: see queuedcall.cpp.
void postQueuedCall(QObject* context, std::function<void()> work);

}  // namespace velmora
