#pragma once
#include <QCoreApplication>
#include <QDeadlineTimer>

// Runs the event loop until `condition` holds or the time is up; answers the condition.
template <typename Condition>
bool waitFor(Condition condition, int timeoutMs = 20000)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    return condition();
}
