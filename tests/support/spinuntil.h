#pragma once
// Waiting in tests: runs the main thread's events until a condition holds or a generous limit passes.
#include <QCoreApplication>
#include <QElapsedTimer>

#include <chrono>
#include <functional>

namespace velmora::testsupport {

inline bool spinUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(20))
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > limit.count())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

}  // namespace velmora::testsupport
