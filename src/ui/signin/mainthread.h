#pragma once
// Answers of the network thread reach the screens here: the work runs on the main thread, and only while the
// screen still exists. The guard is taken on the main thread, before the request starts.
#include "foundation/threadhandover.h"

#include <QCoreApplication>
#include <QPointer>

#include <functional>

namespace velmora {

inline void onMainWhileAlive(const QPointer<QObject>& guard, std::function<void()> work)
{
    postQueuedCall(QCoreApplication::instance(), [guard, work = std::move(work)] {
        if (guard)
            work();
    });
}

}  // namespace velmora
