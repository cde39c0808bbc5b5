#pragma once
#include <functional>

namespace velmora {

// Somewhere work can be handed to: a serial queue, or the main thread's event loop.
class Executor {
public:
    virtual ~Executor() = default;
    virtual void async(std::function<void()> work) = 0;
};

// The main thread's event loop (the "main queue"). Needs a QCoreApplication.
Executor& mainQueue();

}  // namespace velmora
